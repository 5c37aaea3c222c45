#!/usr/bin/env bash
# The Debian packages village and village-tools, checked as a packager and a player would:
#  - control fields: sections, the fonts and libraries the game depends on, no HTTP server library for the game;
#  - lintian: no error and no duplicated font; AppStream metainfo valid; desktop entry valid; icons at every size;
#  - the collector only in village-tools; the manual pages name every subcommand and option the program's own
#    --help lists (read from the program, not from a list here);
#  - the packaged game unpacked into a scratch root (dpkg -x) and started headless from there with the source
#    tree out of reach (hidden behind an empty folder in a private mount namespace where the system allows one,
#    and in any case no override, a clean environment, another working folder and no source path inside the
#    executable): --version, a run, --quiet, a screenshot drawn with the system's fonts, `village bench`;
#  - reproducible: a second build in another folder gives the same bytes.
#   package_test.sh BUILD_DIR    (SOURCE_DATE_EPOCH and JOBS from the environment; REPRODUCE=0 skips the rebuild)
set -u
build=$(cd "$1" && pwd)
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
stop() { echo "FAIL: $*"; exit 1; }

version=$(sed -n 's/^village (\([^)]*\)).*/\1/p' "$source_dir/packaging/changelog" | head -1)
game_deb="$build/village_${version}_amd64.deb"
tools_deb="$build/village-tools_${version}_amd64.deb"
for deb in "$game_deb" "$tools_deb"; do [ -f "$deb" ] || stop "no package at $deb (make package builds it)"; done

# Control fields.
[ "$(dpkg-deb -f "$game_deb" Section)" = games ] || fail "village's section: $(dpkg-deb -f "$game_deb" Section)"
depends=$(dpkg-deb -f "$game_deb" Depends)
for needed in libsdl2 libcurl libsqlite3 libbullet libc6 libavcodec fonts-dejavu-core fonts-vlgothic; do
  grep -q "$needed" <<<"$depends" || fail "village's Depends lacks $needed: $depends"
done
grep -q httplib <<<"$depends" && fail "the game depends on the HTTP server library: $depends"
grep -q httplib <<<"$(dpkg-deb -f "$tools_deb" Depends)" || fail "village-tools lacks the HTTP server library"

root="$scratch/root"
dpkg -x "$game_deb" "$root" || stop "dpkg -x failed"
dpkg -x "$tools_deb" "$scratch/tools" || stop "dpkg -x of village-tools failed"
listing=$(dpkg-deb -c "$game_deb")
grep -q village_collector <<<"$listing" && fail "the game package carries the collector"
[ -x "$scratch/tools/usr/bin/village_collector" ] || fail "village-tools lacks /usr/bin/village_collector"
[ -e "$scratch/tools/usr/share/man/man1/village_collector.1.gz" ] || fail "village-tools lacks the collector's page"
for file in usr/games/village usr/share/games/village/scenes/village.json \
  usr/share/applications/village.desktop usr/share/metainfo/org.example.village.metainfo.xml \
  usr/share/icons/hicolor/scalable/apps/village.svg usr/share/doc/village/copyright usr/share/doc/village/changelog.gz \
  usr/share/man/man6/village.6.gz; do
  [ -e "$root/$file" ] || fail "the package lacks /$file"
done
ls "$root"/usr/share/games/village/navcache/navmesh-*.bin >/dev/null 2>&1 || fail "the package has no baked navigation"
[ -e "$root/usr/share/village" ] && fail "the package has /usr/share/village (the assets belong in share/games)"
fonts=$(grep -E '\.(ttf|otf)$' <<<"$listing")
[ -z "$fonts" ] || fail "the package carries font files (Debian's font packages have them): $fonts"
head -1 "$root/usr/share/doc/village/copyright" | grep -q '^Format: .*copyright-format/1.0/' ||
  fail "the copyright file is not in the machine-readable format"
grep -q '^License: MIT' "$root/usr/share/doc/village/copyright" || fail "the copyright file names no MIT licence"
# The one shared library is the recorder's video encoder module, in the game's private library folder.
module=$(find "$root" -name libvillage_video.so -path '*/village/*' -print -quit)
[ -n "$module" ] || fail "the package lacks the video module libvillage_video.so"
others=$(find "$root" -name '*.so*' ! -name libvillage_video.so)
[ -z "$others" ] || fail "the package carries shared libraries: $others"
if grep -qF "$source_dir" <(strings "$root/usr/games/village"); then
  fail "the packaged executable names the source tree: $(strings "$root/usr/games/village" | grep -F "$source_dir" | head -3)"
fi

# Icons: one per size a desktop asks for, each the size its folder says.
for size in 32 48 64 128 256; do
  icon="$root/usr/share/icons/hicolor/${size}x${size}/apps/village.png"
  if [ ! -e "$icon" ]; then
    fail "no ${size}x${size} icon"
  elif ! file "$icon" | grep -q "PNG image data, $size x $size,"; then
    fail "the ${size}x${size} icon is $(file -b "$icon")"
  fi
done
if command -v rsvg-convert >/dev/null && command -v compare >/dev/null; then
  # The SVG and the pictures come from one description: drawn at 256 pixels they agree.
  rsvg-convert -w 256 -h 256 "$root/usr/share/icons/hicolor/scalable/apps/village.svg" -o "$scratch/svg.png"
  difference=$(compare -metric RMSE "$scratch/svg.png" "$root/usr/share/icons/hicolor/256x256/apps/village.png" \
    null: 2>&1 | sed 's/.*(\(.*\))/\1/')
  awk -v d="$difference" 'BEGIN { exit !(d < 0.02) }' || fail "the SVG icon differs from the 256 px one (RMSE $difference)"
fi

# AppStream, the desktop entry, lintian.
metainfo="$root/usr/share/metainfo/org.example.village.metainfo.xml"
out=$(appstreamcli validate --no-net --pedantic "$metainfo" 2>&1) || fail "appstreamcli validate: $out"
grep -q "<release version=\"$version\"" "$metainfo" || fail "the metainfo has no release $version"
for shot in $(sed -n 's|.*<image[^>]*>.*/\([^/<]*\.png\)</image>.*|\1|p' "$metainfo"); do
  file "$root/usr/share/games/village/screenshots/$shot" | grep -q "PNG image data, 540 x 960" ||
    fail "the listing's screenshot $shot is not shipped as a 540 x 960 picture"
done
grep -q "<screenshot" "$metainfo" || fail "the metainfo has no screenshot"
out=$(desktop-file-validate "$root/usr/share/applications/village.desktop" 2>&1) || fail "desktop entry: $out"
lintian_out=$(lintian --pedantic -I --tag-display-limit 0 "$game_deb" "$tools_deb" 2>&1 | grep -v '^running with root')
grep -q '^E: ' <<<"$lintian_out" && fail "lintian reports errors"
grep -q 'duplicate-font-file' <<<"$lintian_out" && fail "lintian finds duplicated fonts"
echo "lintian (pedantic):"
sed 's/^/  /' <<<"$lintian_out"
echo "  summary: $(grep -c '^E: ' <<<"$lintian_out") errors, $(grep -c '^W: ' <<<"$lintian_out") warnings," \
  "$(grep -c '^I: ' <<<"$lintian_out") infos, $(grep -c '^P: ' <<<"$lintian_out") pedantic"

# The installed game, run as a player would.
game=(env -i "HOME=$scratch/home" "PATH=/usr/bin:/bin" "$root/usr/games/village")
hidden() {  # the command with the source tree hidden where the system allows it
  if unshare -rm true 2>/dev/null; then
    unshare -rm sh -c 'mount --bind "$1" "$2" && [ ! -e "$2/CMakeLists.txt" ] && cd "$3" && shift 3 && exec "$@"' sh \
      "$scratch/empty" "$source_dir" "$scratch" "$@"
  else
    (cd "$scratch" && "$@")
  fi
}
mkdir -p "$scratch/empty"
unshare -rm true 2>/dev/null || echo "note: no private mount namespace here; the source tree stays visible"
out=$(hidden "${game[@]}" --version 2>&1) || fail "--version exited $?: $out"
[ "$out" = "village $version" ] || fail "--version printed: $out"
out=$(hidden "${game[@]}" --headless --frames 60 --data-dir "$scratch/data" 2>&1) ||
  fail "the packaged game exited $? with the source tree hidden: $out"
grep -q "frames: 60, game time: 1.00 s, wall time: " <<<"$out" || fail "unexpected summary: $out"
out=$(hidden "${game[@]}" --headless --frames 10 --quiet --data-dir "$scratch/data" 2>&1) || fail "--quiet run: $out"
[ -z "$out" ] || fail "--quiet printed: $out"
out=$(hidden "${game[@]}" --headless --frames 10 --data-dir "$scratch/data" autoplay 2>&1)
[ $? -eq 2 ] && grep -q "does not go with" <<<"$out" || fail "a run option after a subcommand: $out"
out=$(hidden env -i "HOME=$scratch/home" SDL_VIDEODRIVER=offscreen "$root/usr/games/village" --headless --frames 2 \
  --lang ja --data-dir "$scratch/data" --screenshot "$scratch/shot.png" 2>&1) || fail "a screenshot: $out"
grep -qi "font" <<<"$out" && fail "the fonts were not found: $out"
[ -s "$scratch/shot.png" ] || fail "no screenshot from the packaged game: $out"
out=$(hidden "${game[@]}" bench --frames 30 --lang en 2>&1) || fail "village bench from the package exited $?: $out"
grep -q "^10x " <<<"$out" || fail "village bench ran no 10x village: $out"

# The manual pages: every subcommand and every option of the installed program's help.
man_dir="$root/usr/share/man/man6"
page_text() { zcat "$1" | sed 's/\\-/-/g; s/\\f[BIRP]//g; s/\\fI\\,//g; s/\\\/\\fR//g'; }
options_in() { grep -oE '(^|[ ,])--[a-z][a-z0-9-]*' | sed 's/^[ ,]*//' | sort -u; }
help=$("${game[@]}" --help)
subcommands=$(awk '/^Subcommands:$/ {inside = 1; next} inside && /^$/ {exit} inside && /^  [a-z]/ {print $1}' <<<"$help")
[ -n "$subcommands" ] || fail "no subcommands in village --help"
main_page=$(page_text "$man_dir/village.6.gz")
for option in $(options_in <<<"$help"); do
  grep -q -- "$option" <<<"$main_page" || fail "village(6) lacks $option"
done
for sub in $subcommands; do
  grep -q "^$sub\$\|^\.B $sub\|^$sub " <<<"$main_page" || grep -qw "$sub" <<<"$main_page" || fail "village(6) lacks $sub"
  page="$man_dir/village-$sub.6.gz"
  [ -e "$page" ] || { fail "no manual page village-$sub(6)"; continue; }
  sub_page=$(page_text "$page")
  for option in $(options_in <<<"$("${game[@]}" "$sub" --help)"); do
    grep -q -- "$option" <<<"$sub_page" || fail "village-$sub(6) lacks $option"
  done
done
for section in CONTROLS FILES ENVIRONMENT "EXIT STATUS"; do
  grep -q "^\.SH \"\?$section" <<<"$main_page" || fail "village(6) has no $section section"
done
for control in "mouse drag" touch "W A S D" "arrow keys"; do
  grep -q "$control" <<<"$main_page" || fail "village(6) does not mention $control"
done
echo "manual pages: village(6) and $(wc -w <<<"$subcommands") subcommand pages ($(tr '\n' ' ' <<<"$subcommands"))"

# Reproducible: the same sources built again in another folder give the same bytes.
if [ "${REPRODUCE:-1}" != 0 ]; then
  again="$source_dir/build/package-again"
  rm -rf "$again"
  echo "building the packages a second time in $again (no compiler cache) ..."
  (cd "$source_dir" && cmake --preset package -B "$again" >/dev/null &&
    CCACHE_DISABLE=1 cmake --build "$again" -j "${JOBS:-4}" --target village village_collector village_video \
      village_icons village_man_pages village_screenshots prebaked_navigation >"$scratch/again.log" 2>&1 &&
    cd "$again" && cpack -G DEB >>"$scratch/again.log" 2>&1) || stop "the second build failed: $(tail -20 "$scratch/again.log")"
  for deb in "$game_deb" "$tools_deb"; do
    second="$again/$(basename "$deb")"
    first_sum=$(sha256sum <"$deb" | cut -d' ' -f1)
    second_sum=$(sha256sum <"$second" | cut -d' ' -f1)
    if [ "$first_sum" = "$second_sum" ]; then
      echo "reproducible: $(basename "$deb") $first_sum"
    else
      fail "$(basename "$deb") differs between two builds: $first_sum / $second_sum"
      mkdir -p "$scratch/first" "$scratch/second"
      dpkg -x "$deb" "$scratch/first/$(basename "$deb")" && dpkg -x "$second" "$scratch/second/$(basename "$deb")"
      diff -rq "$scratch/first/$(basename "$deb")" "$scratch/second/$(basename "$deb")" | sed 's/^/  /' | head -20
      diff <(dpkg-deb -c "$deb") <(dpkg-deb -c "$second") | head -10 | sed 's/^/  listing: /'
      kept=1
    fi
  done
  [ -n "${kept:-}" ] && echo "the second build stays in $again for a look" || rm -rf "$again"
fi

[ $failures -eq 0 ] || { echo "$failures failures"; exit 1; }
echo "packages ok: $(basename "$game_deb"), $(basename "$tools_deb"); Depends: $depends"
