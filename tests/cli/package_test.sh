#!/usr/bin/env bash
# The Debian package, unpacked into a scratch root (dpkg -x): its control fields, layout and desktop entry, and the
# packaged game starting headless from there with the source tree out of reach (hidden behind an empty folder in a
# private mount namespace where the system allows one, and in any case no override, a clean environment, another
# working folder and no source path inside the executable).
#   package_test.sh PACKAGE.deb
set -u
deb="$1"
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
[ -f "$deb" ] || fail "no package at $deb (make package builds it)"

[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "section: $(dpkg-deb -f "$deb" Section)"
depends=$(dpkg-deb -f "$deb" Depends)
for library in libsdl2 libcurl libsqlite3 libbullet libc6; do
  grep -q "$library" <<<"$depends" || fail "Depends lacks $library: $depends"
done
root="$scratch/root"
dpkg -x "$deb" "$root" || fail "dpkg -x failed"
for file in usr/games/village usr/games/village_collector usr/share/village/scenes/village.json \
  usr/share/applications/village.desktop usr/share/icons/hicolor/128x128/apps/village.png \
  usr/share/doc/village/copyright usr/share/doc/village/DejaVu-LICENSE.txt usr/share/doc/village/VL-Gothic-LICENSE.txt; do
  [ -e "$root/$file" ] || fail "the package lacks /$file"
done
# The one shared library is the recorder's video encoder module, in the game's private library folder.
module=$(find "$root" -name libvillage_video.so -path '*/village/*' -print -quit)
[ -n "$module" ] || fail "the package lacks the video module libvillage_video.so"
others=$(find "$root" -name '*.so*' ! -name libvillage_video.so)
[ -z "$others" ] || fail "the package carries shared libraries: $others"
grep -q libavcodec <<<"$depends" || fail "Depends lacks libavcodec (the video module's): $depends"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$root/usr/share/applications/village.desktop" || fail "the desktop entry is not valid"
fi
if grep -qF "$source_dir" <(strings "$root/usr/games/village"); then
  fail "the packaged executable names the source tree: $(strings "$root/usr/games/village" | grep -F "$source_dir" | head -3)"
fi

game=(env -i "HOME=$scratch/home" "PATH=/usr/bin:/bin" "$root/usr/games/village")
out=$(cd "$scratch" && "${game[@]}" --version 2>&1) || fail "--version exited $?: $out"
[[ "$out" =~ ^village\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "--version printed: $out"
play=("${game[@]}" --headless --frames 60 --data-dir "$scratch/data")
mkdir -p "$scratch/empty"
if unshare -rm true 2>/dev/null; then
  out=$(unshare -rm sh -c 'mount --bind "$1" "$2" && [ ! -e "$2/CMakeLists.txt" ] && cd "$3" && shift 3 && exec "$@"' sh \
    "$scratch/empty" "$source_dir" "$scratch" "${play[@]}" 2>&1) ||
    fail "the packaged game exited $? with the source tree hidden: $out"
else
  echo "note: no private mount namespace here; the source tree stays visible"
  out=$(cd "$scratch" && "${play[@]}" 2>&1) || fail "the packaged game exited $?: $out"
fi
grep -q "frames: 60" <<<"$out" || fail "unexpected summary: $out"
if command -v lintian >/dev/null; then
  echo "lintian:"
  lintian --tag-display-limit 0 "$deb" 2>/dev/null | sed 's/^/  /'
fi
echo "package ok: $(basename "$deb"), Depends: $depends"
