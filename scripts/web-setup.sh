#!/usr/bin/env bash
# Prepares the browser build on Debian 12: emscripten, node/npm, chromium (only what is missing),
# Bullet's collision libraries compiled for the browser (once, cached), and playwright-core for the
# browser tests. The system's apt configuration is never changed: Bullet's source comes through a
# private copy of this machine's own Debian sources entry.
#
# Prints the Bullet prefix as its last line (BULLET_WEB_PREFIX=...), which web-build.sh reads.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
jobs="${VANTOR_JOBS:-6}"

SUDO=""
if [[ $(id -u) -ne 0 ]]; then SUDO="sudo"; fi

# --- 1. Debian packages -------------------------------------------------------------------------
packages=(emscripten chromium dpkg-dev cmake ninja-build python3)
# Any node >= 12 runs emscripten and the tests; keep one that is already there.
command -v node >/dev/null || packages+=(nodejs)
command -v npm >/dev/null || packages+=(npm)
missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
# A python3 or cmake from elsewhere on PATH serves as well as Debian's.
filtered=()
for p in "${missing[@]}"; do
  case "$p" in
    python3|cmake) command -v "$p" >/dev/null || filtered+=("$p") ;;
    *) filtered+=("$p") ;;
  esac
done
missing=("${filtered[@]}")
if ((${#missing[@]})); then
  echo "web-setup: installing ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# --- 2. Bullet for the browser, built once ------------------------------------------------------
cache="${XDG_CACHE_HOME:-$HOME/.cache}/vantor"
apt_dir="$cache/apt"
mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial"
: >"$apt_dir/sources.list"

# Copy the machine's own Debian entry, turning on source packages in the copy only.
own_entry=""
for f in /etc/apt/sources.list.d/*.sources; do
  [[ -f "$f" ]] || continue
  if grep -qiE '^URIs:.*debian' "$f"; then own_entry="$f"; break; fi
done
if [[ -n "$own_entry" ]]; then
  sed -E 's/^Types:.*$/Types: deb deb-src/' "$own_entry" >"$apt_dir/sources.list.d/vantor-src.sources"
elif [[ -f /etc/apt/sources.list ]] && grep -qE '^deb ' /etc/apt/sources.list; then
  # Older one-line format: add a deb-src twin of every deb line.
  grep -E '^deb ' /etc/apt/sources.list | sed -E 'p; s/^deb /deb-src /' >"$apt_dir/sources.list"
else
  echo "web-setup: no Debian apt source entry found on this machine; cannot fetch Bullet's source" >&2
  exit 1
fi
apt_opts=(-o "Dir::Etc::SourceList=$apt_dir/sources.list"
          -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
          -o "Dir::State::Lists=$apt_dir/lists"
          -o "Dir::Cache=$apt_dir/cache"
          -o "Debug::NoLocking=1")
# As root apt would hand downloads to the _apt user, who cannot write into our private folders.
if [[ $(id -u) -eq 0 ]]; then apt_opts+=(-o "APT::Sandbox::User=root"); fi
mkdir -p "$apt_dir/cache/archives/partial"

bullet_version() {
  apt-cache "${apt_opts[@]}" showsrc bullet 2>/dev/null | awk '/^Version:/ {print $2; exit}'
}
version="$(bullet_version || true)"
if [[ -z "$version" ]]; then
  apt-get "${apt_opts[@]}" update -qq
  version="$(bullet_version)"
fi
[[ -n "$version" ]] || { echo "web-setup: no source package for bullet" >&2; exit 1; }
# Compiled for size: the game asks Bullet only for a trigger's pair tests and a few rays a frame, and
# built for speed its collision code is two fifths larger (about 36 KB more to download, compressed). The
# folder's name says so, so a cache built the other way is never taken for it.
prefix="$cache/bullet-web-${version//[^A-Za-z0-9.+-]/_}-size"

if [[ ! -f "$prefix/.built" ]]; then
  work="$cache/bullet-src-$version"
  rm -rf "$work"; mkdir -p "$work"
  (cd "$work" && apt-get "${apt_opts[@]}" source -qq bullet)
  src="$(find "$work" -mindepth 1 -maxdepth 1 -type d -name 'bullet*' | head -n1)"
  [[ -n "$src" ]] || { echo "web-setup: bullet source did not unpack" >&2; exit 1; }
  echo "web-setup: building Bullet $version for the browser"
  emcmake cmake -S "$src" -B "$work/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    "-DCMAKE_CXX_FLAGS_RELEASE=-Os -DNDEBUG" "-DCMAKE_C_FLAGS_RELEASE=-Os -DNDEBUG" -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF \
    -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_BULLET3=OFF -DBUILD_PYBULLET=OFF -DBUILD_SHARED_LIBS=OFF \
    -DINSTALL_LIBS=ON -DUSE_GRAPHICAL_BENCHMARK=OFF >"$work/configure.log"
  cmake --build "$work/build" -j "$jobs" --target BulletCollision LinearMath >"$work/build.log"
  rm -rf "$prefix"; mkdir -p "$prefix/lib" "$prefix/include/bullet"
  cp "$work/build/src/BulletCollision/libBulletCollision.a" "$work/build/src/LinearMath/libLinearMath.a" "$prefix/lib/"
  # Headers keep Bullet's own layout under include/bullet, as Debian's package does.
  (cd "$src/src" && find . -name '*.h' -print0 | cpio -0pdm --quiet "$prefix/include/bullet" 2>/dev/null) ||
    (cd "$src/src" && find . -name '*.h' -exec install -D -m644 {} "$prefix/include/bullet/{}" \;)
  echo "$version" >"$prefix/.built"
  rm -rf "$work"
fi

# --- 3. playwright-core for the browser tests (the browser itself is Debian's chromium) ---------
if [[ ! -d "$root/tests/web/node_modules/playwright-core" ]]; then
  echo "web-setup: installing playwright-core"
  (cd "$root/tests/web" && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm install --no-audit --no-fund --no-package-lock --silent)
fi

echo "BULLET_WEB_PREFIX=$prefix"
