// What a phone downloads: every file of one or two built sites, raw, gzip -9 and brotli (quality 11,
// what the build's .br copies use), with the totals, and each total's ratio when two sites are given.
// PNG files are counted as they are (the server sends them so); the build's own .gz and .br copies
// are not files a phone fetches and are left out.
//   node bench/web/site-size.mjs SITE_A [SITE_B]       (bench/web/site-size.sh runs it)
import { readdirSync, readFileSync, statSync } from 'node:fs';
import { join } from 'node:path';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';

const sites = process.argv.slice(2);
if (sites.length < 1 || sites.length > 2) {
  console.error('usage: node bench/web/site-size.mjs SITE_A [SITE_B]');
  process.exit(2);
}

function measure(site) {
  const files = {};
  for (const name of readdirSync(site).sort()) {
    const path = join(site, name);
    if (!statSync(path).isFile() || name.endsWith('.gz') || name.endsWith('.br')) continue;
    const bytes = readFileSync(path);
    const png = name.endsWith('.png');
    files[name] = {
      raw: bytes.length,
      gzip: png ? bytes.length : gzipSync(bytes, { level: 9 }).length,
      brotli: png ? bytes.length : brotliCompressSync(bytes, {
        params: { [constants.BROTLI_PARAM_QUALITY]: 11, [constants.BROTLI_PARAM_SIZE_HINT]: bytes.length },
      }).length,
    };
  }
  const total = { raw: 0, gzip: 0, brotli: 0 };
  for (const f of Object.values(files)) for (const k of Object.keys(total)) total[k] += f[k];
  return { files, total };
}

const results = sites.map(measure);
const names = [...new Set(results.flatMap((r) => Object.keys(r.files)))].sort();
const pad = (s, n) => String(s).padStart(n);
const cell = (f) => (f ? `${pad(f.raw, 9)} ${pad(f.gzip, 8)} ${pad(f.brotli, 8)}` : `${pad('-', 9)} ${pad('-', 8)} ${pad('-', 8)}`);
const head = `${'raw'.padStart(9)} ${'gzip -9'.padStart(8)} ${'brotli'.padStart(8)}`;
console.log(`${'file'.padEnd(22)} ${results.map((_, i) => `${head}${sites.length > 1 ? ` (${'AB'[i]})` : ''}`).join('   ')}`);
for (const n of names) console.log(`${n.padEnd(22)} ${results.map((r) => cell(r.files[n]) + (sites.length > 1 ? '    ' : '')).join('   ')}`);
console.log(`${'total (bytes)'.padEnd(22)} ${results.map((r) => cell(r.total) + (sites.length > 1 ? '    ' : '')).join('   ')}`);
const kb = (n) => `${(n / 1000).toFixed(1)} kB = ${(n / 1024).toFixed(1)} KiB`;
results.forEach((r, i) => {
  const png = names.filter((n) => n.endsWith('.png') && r.files[n]).reduce((s, n) => s + r.files[n].raw, 0);
  console.log(`${sites.length > 1 ? `${'AB'[i]} ` : ''}${sites[i]}: gzip ${kb(r.total.gzip)}, brotli ${kb(r.total.brotli)}, ` +
              `raw ${kb(r.total.raw)} (of which the PNG icons ${kb(png)})`);
});
if (results.length === 2)
  for (const k of ['raw', 'gzip', 'brotli'])
    console.log(`A/B ${k}: ${(results[0].total[k] / results[1].total[k]).toFixed(3)}`);
