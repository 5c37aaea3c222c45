#!/usr/bin/env bash
# `cmake --install` of this build into a scratch prefix: the layout, and the installed game starting headless from
# there with the source tree out of reach (no override in the environment, another working folder), finding its
# assets through its own path; a broken install names every folder it tried.
#   install_test.sh BUILD_DIR
set -u
build="$1"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
prefix="$scratch/prefix"

cmake --install "$build" --prefix "$prefix" >"$scratch/install.log" 2>&1 || fail "cmake --install: $(cat "$scratch/install.log")"
# A plain install keeps the bundled fonts (and their licences); the assets never share the saves' folder.
for file in bin/village bin/village_collector share/games/village/scenes/village.json \
  share/games/village/fonts/VL-Gothic-Regular.ttf share/games/village/fonts/DejaVuSans-Bold.ttf \
  share/applications/village.desktop share/icons/hicolor/128x128/apps/village.png \
  share/icons/hicolor/scalable/apps/village.svg share/metainfo/org.example.village.metainfo.xml \
  share/doc/village/copyright share/doc/village/DejaVu-LICENSE.txt share/doc/village/VL-Gothic-LICENSE.txt; do
  [ -e "$prefix/$file" ] || fail "the install lacks $file"
done
[ ! -e "$prefix/share/village" ] || fail "the install wrote share/village, the default data folder under ~/.local"

# The installed game, run as a player would: from elsewhere, with nothing pointing at the source tree.
run() { (cd "$scratch" && env -u VILLAGE_ASSETS_DIR -u VILLAGE_ASSETS -u VILLAGE_DATA_DIR "$@" 2>&1); }
out=$(run "$prefix/bin/village" --version) || fail "--version exited $?"
[[ "$out" =~ ^village\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "--version printed: $out"
out=$(run "$prefix/bin/village" --headless --frames 60 --data-dir "$scratch/data") ||
  fail "the installed game exited $?: $out"
grep -q "frames: 60" <<<"$out" || fail "unexpected summary: $out"

# `village record` loads its video encoder module from the install's library folder; without it, record alone
# refuses (exit 2, naming the files it tried) while the game still plays.
module=$(find "$prefix" -name libvillage_video.so -print -quit)
[ -n "$module" ] || fail "the install lacks libvillage_video.so"
# (The software GL driver leaks a little at exit; that is not ours to report under the sanitizers.)
out=$(ASAN_OPTIONS=detect_leaks=0 run "$prefix/bin/village" record --out "$scratch/clip.mp4" --frames 2 --size 64x64 --quiet)
code=$?
if [ $code -eq 2 ] && grep -q "lacks the H.264 encoder" <<<"$out"; then
  echo "no H.264 encoder here: the installed recording is not checked"
else
  [ $code -eq 0 ] && [ -s "$scratch/clip.mp4" ] || fail "the installed record exited $code: $out"
fi
mv "$module" "$module.moved"
out=$(run "$prefix/bin/village" record --out "$scratch/clip2.mp4" --frames 2 --size 64x64 --quiet)
code=$?
[ $code -eq 2 ] && grep -qF "$module: no such file" <<<"$out" && [ ! -e "$scratch/clip2.mp4" ] ||
  fail "record without its module exited $code: $out"
out=$(run "$prefix/bin/village" --headless --frames 1 --data-dir "$scratch/data") ||
  fail "the game without its video module exited $?: $out"
mv "$module.moved" "$module"

# Without its assets the install is broken: a failed run that names the folders it looked in.
mv "$prefix/share/games/village" "$prefix/share/games/village.moved"
out=$(run "$prefix/bin/village" --headless --frames 1 --data-dir "$scratch/data")
code=$?
[ $code -eq 1 ] || fail "a missing install exited $code, want 1: $out"
grep -q "cannot find the game's assets" <<<"$out" && grep -qF "$prefix/share/games/village" <<<"$out" &&
  grep -qF "$prefix/bin/assets" <<<"$out" || fail "the message does not name the folders tried: $out"

# The override finds assets anywhere, and names itself when it points at nothing.
out=$(run env VILLAGE_ASSETS_DIR="$prefix/share/games/village.moved" "$prefix/bin/village" --headless --frames 1 \
  --data-dir "$scratch/data") || fail "VILLAGE_ASSETS_DIR was not followed: $out"
out=$(run env VILLAGE_ASSETS_DIR="$scratch/nowhere" "$prefix/bin/village" --headless --frames 1 --data-dir "$scratch/data")
code=$?
[ $code -eq 1 ] && grep -qF "VILLAGE_ASSETS_DIR names \"$scratch/nowhere\"" <<<"$out" ||
  fail "a wrong VILLAGE_ASSETS_DIR exited $code: $out"
echo "install ok"
