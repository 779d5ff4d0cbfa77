// The last step of the browser build, run on the finished site folder:
//  - draws the home-screen icons (icon-192.png, icon-512.png) in code;
//  - stamps the service worker with a build id made from every file it caches, so a new build is a
//    new worker and replaces the old cache whole;
//  - writes site.json (the build id and each file's size, which the loader's progress bar needs
//    when the files come compressed);
//  - writes a .gz and a .br beside every file, for a server to send as they are.
// Usage: node pack-site.mjs SITE_FOLDER
import { createHash } from 'node:crypto';
import { readdirSync, readFileSync, statSync, unlinkSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { brotliCompressSync, constants, deflateSync, gzipSync } from 'node:zlib';

const site = process.argv[2];
if (!site) {
  console.error('usage: node pack-site.mjs SITE_FOLDER');
  process.exit(2);
}

// ---- icons: a pale moon over a black forest edge, a tall thin figure standing in the clearing ----

function crc32(bytes) {
  let c, crc = 0xffffffff;
  for (const b of bytes) {
    c = (crc ^ b) & 0xff;
    for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    crc = (crc >>> 8) ^ c;
  }
  return (crc ^ 0xffffffff) >>> 0;
}
function png(width, height, rgba) {
  const chunk = (type, data) => {
    const head = Buffer.alloc(8);
    head.writeUInt32BE(data.length, 0);
    head.write(type, 4, 'ascii');
    const crc = Buffer.alloc(4);
    crc.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), data])), 0);
    return Buffer.concat([head, data, crc]);
  };
  const ihdr = Buffer.alloc(13);
  ihdr.writeUInt32BE(width, 0);
  ihdr.writeUInt32BE(height, 4);
  ihdr[8] = 8; ihdr[9] = 6; ihdr[10] = 0; ihdr[11] = 0; ihdr[12] = 0;
  const rows = Buffer.alloc((width * 4 + 1) * height);
  for (let y = 0; y < height; ++y) {
    rows[y * (width * 4 + 1)] = 0;
    rgba.copy(rows, y * (width * 4 + 1) + 1, y * width * 4, (y + 1) * width * 4);
  }
  return Buffer.concat([Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]), chunk('IHDR', ihdr),
                        chunk('IDAT', deflateSync(rows, { level: 9 })), chunk('IEND', Buffer.alloc(0))]);
}
const smooth = (e0, e1, x) => { const t = Math.min(1, Math.max(0, (x - e0) / (e1 - e0))); return t * t * (3 - 2 * t); };
function icon(size) {
  const out = Buffer.alloc(size * size * 4);
  const aa = 1.5 / size;
  for (let py = 0; py < size; ++py) {
    for (let px = 0; px < size; ++px) {
      const x = (px + 0.5) / size, y = (py + 0.5) / size;
      // Night sky, lighter towards the horizon; the whole square is filled (a maskable icon).
      let r = 8 + 18 * y, g = 10 + 16 * y, b = 20 + 22 * y;
      // The moon, upper right, with a soft halo.
      const dm = Math.hypot(x - 0.66, y - 0.3);
      const halo = 0.35 * Math.exp(-((dm / 0.2) ** 2));
      r += 200 * halo; g += 200 * halo; b += 190 * halo;
      const moon = 1 - smooth(0.11 - aa, 0.11 + aa, dm);
      r = r * (1 - moon) + 236 * moon; g = g * (1 - moon) + 236 * moon; b = b * (1 - moon) + 224 * moon;
      // The tree line: a jagged band of pines along the bottom.
      const tooth = Math.abs(((x * 9) % 1) - 0.5) * 2;
      const treeTop = 0.72 - 0.12 * (1 - tooth) - 0.04 * Math.sin(x * 23);
      const trees = smooth(treeTop - aa, treeTop + aa, y);
      // The figure: a thin body and a small head, in the middle of the clearing.
      const body = (1 - smooth(0.018 - aa, 0.018 + aa, Math.abs(x - 0.42))) * smooth(0.5 - aa, 0.5 + aa, y);
      const head = 1 - smooth(0.034 - aa, 0.034 + aa, Math.hypot(x - 0.42, y - 0.47));
      const dark = Math.max(trees, body, head);
      r *= 1 - dark; g *= 1 - dark; b *= 1 - dark;
      const i = (py * size + px) * 4;
      out[i] = Math.round(Math.min(255, r));
      out[i + 1] = Math.round(Math.min(255, g));
      out[i + 2] = Math.round(Math.min(255, b));
      out[i + 3] = 255;
    }
  }
  return png(size, size, out);
}
for (const size of [192, 512]) writeFileSync(join(site, `icon-${size}.png`), icon(size));

// ---- build id, site.json, the worker's stamp ----

const packed = (name) => name.endsWith('.gz') || name.endsWith('.br');
for (const name of readdirSync(site)) if (packed(name)) unlinkSync(join(site, name));
const WORKER = 'sw.js', LIST = 'site.json';
const files = readdirSync(site).filter((n) => statSync(join(site, n)).isFile() && n !== WORKER && n !== LIST).sort();
const hash = createHash('sha256');
const sizes = {};
for (const name of files) {
  const bytes = readFileSync(join(site, name));
  hash.update(name).update('\0').update(bytes);
  sizes[name] = bytes.length;
}
const build = hash.digest('hex').slice(0, 16);
writeFileSync(join(site, LIST), JSON.stringify({ build, files: sizes }) + '\n');
const workerPath = join(site, WORKER);
try {
  const text = readFileSync(workerPath, 'utf8');
  writeFileSync(workerPath, text.replace(/const BUILD = '[^']*';/, `const BUILD = '${build}';`)
                                .replace(/const FILES = \[[^\]]*\];/, `const FILES = ${JSON.stringify(['./', ...files, LIST])};`));
} catch { /* a site without a worker */ }

// ---- compressed copies ----

let raw = 0, gz = 0, br = 0;
for (const name of readdirSync(site)) {
  const path = join(site, name);
  // PNG is compressed already.
  if (!statSync(path).isFile() || packed(name) || name.endsWith('.png')) continue;
  const bytes = readFileSync(path);
  const g = gzipSync(bytes, { level: 9 });
  const b = brotliCompressSync(bytes, {
    params: { [constants.BROTLI_PARAM_QUALITY]: 11, [constants.BROTLI_PARAM_SIZE_HINT]: bytes.length },
  });
  writeFileSync(path + '.gz', g);
  writeFileSync(path + '.br', b);
  raw += bytes.length; gz += g.length; br += b.length;
}
const kb = (n) => `${(n / 1024).toFixed(0)} KB`;
console.log(`pack-site: build ${build}, ${kb(raw)} raw, ${kb(gz)} gzip, ${kb(br)} brotli`);
