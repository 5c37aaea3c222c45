#!/usr/bin/env bash
# `village autoplay --continue`: the bot plays on from a mid-game save to the end, on a copy of it. A whole
# play-through: run in the dev suite only (under the sanitizers it takes minutes).
set -u
village="$1"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# Playing on from a mid-game save (a copy of it: the folder stays as it was) to the end.
"$village" autoplay --seed 7 --minutes 12 --quiet --data-dir "$data/midgame" >/dev/null 2>&1
before=$(md5sum <"$data/midgame/worldData.txt")
out=$("$village" autoplay --continue --seed 7 --data-dir "$data/midgame" --report "$data/continued.json" 2>&1) ||
  fail "autoplay --continue from a mid-game save exited $?: $out"
grep -q '"completed": true' "$data/continued.json" || fail "continued report: $(cat "$data/continued.json")"
[ "$(md5sum <"$data/midgame/worldData.txt")" = "$before" ] || fail "autoplay --continue changed the save it started from"
"$village" autoplay --continue --data-dir "$data/no-save-here" >/dev/null 2>&1
[ $? -eq 2 ] || fail "autoplay --continue without a save must exit 2"

echo "continue ok"
