#!/usr/bin/env bash
# Captures end to end: a window run (off-screen) captured and replayed headless ends with the same saves and
# key-value entries; a capture cut short by SIGKILL replays up to the cut; captures of another scene or build,
# and replays into a folder holding a game, are refused with exit 2.
set -u
village="$1"
assets="$2"
fixtures="$3"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
entries() { sqlite3 "$1/prefs.sqlite" "SELECT key, is_int, int_value, text_value FROM prefs
  WHERE key NOT IN ('engine.attribution.device_id', 'rr-date') ORDER BY key"; }

mkdir -p "$work/played"
echo '{"items": [{"cropType": 0, "amount": 25}]}' >"$work/played/inventoryData.txt"
out=$(ASAN_OPTIONS=detect_leaks=0 SDL_VIDEODRIVER=offscreen "$village" --capture "$work/play.json" --data-dir "$work/played" --seconds 4 \
  --input "$fixtures/village/demo_timeline.json" 2>&1) || fail "the captured window run exited $?: $out"
grep -q "capture: $work/play.json (240 frames)" <<<"$out" || fail "capture summary: $out"

out=$("$village" replay "$work/play.json" --data-dir "$work/replayed" 2>&1) || fail "replay exited $?: $out"
grep -q "replayed: 240 of 240 frames" <<<"$out" || fail "replay summary: $out"
grep -q "^state: level [0-9]*, exp [0-9]*, land chunks paid [0-9] of 8$" <<<"$out" || fail "replay state: $out"
grep -q "^inventory: Coin [0-9]*" <<<"$out" || fail "replay inventory: $out"
for file in worldData.txt inventoryData.txt; do
  cmp -s "$work/played/$file" "$work/replayed/$file" || fail "$file differs after the replay"
done
[ "$(entries "$work/played")" = "$(entries "$work/replayed")" ] || fail "key-value entries differ after the replay"
# The same file is a timeline for --input; a replay never writes into the player's own folder.
out=$("$village" --headless --input "$work/play.json" 2>&1) || fail "--input of a capture exited $?: $out"
folder=$(sed -n 's/^data folder: //p' <<<"$out")
[[ "$folder" == */village-replay-* ]] || fail "--input of a capture played in $folder"
cmp -s "$work/played/worldData.txt" "$folder/worldData.txt" || fail "--input of a capture ended elsewhere"
rm -rf "$folder"

out=$("$village" replay "$work/play.json" --data-dir "$work/played" 2>&1)
[ $? -eq 2 ] || fail "a replay into a folder holding a game must exit 2"
grep -q "holds a game (worldData.txt)" <<<"$out" || fail "message: $out"

cp "$assets/scenes/village.json" "$work/village.json"
echo " " >>"$work/village.json"
out=$("$village" replay "$work/play.json" --scene "$work/village.json" 2>&1)
[ $? -eq 2 ] || fail "a capture of another scene file must be refused with exit 2"
grep -q "captured with scene village.json (.*) of village .*; this run has scene village.json (" <<<"$out" ||
  fail "message: $out"
sed 's/"version":"[^"]*"/"version":"0.0.1"/' "$work/play.json" >"$work/old.json"
out=$("$village" replay "$work/old.json" 2>&1)
[ $? -eq 2 ] || fail "a capture of another version must be refused with exit 2"
grep -q "of village 0.0.1; this run has" <<<"$out" || fail "message: $out"

# Killed while it plays: what was flushed (at most half a second old) replays.
ASAN_OPTIONS=detect_leaks=0 SDL_VIDEODRIVER=offscreen "$village" --capture "$work/killed.json" --data-dir "$work/killed" --quiet \
  --input "$fixtures/village/demo_timeline.json" >/dev/null 2>&1 &
pid=$!
for _ in $(seq 100); do
  grep -q '"length": [1-9][0-9][0-9]' "$work/killed.json" 2>/dev/null && break
  sleep 0.1
done
kill -KILL $pid
wait $pid 2>/dev/null
out=$("$village" replay "$work/killed.json" 2>&1) || fail "replay of a killed capture exited $?: $out"
grep -Eq "replayed: ([0-9]+) of \1 frames" <<<"$out" || fail "killed capture replay: $out"
rm -rf "$(sed -n 's/^data folder: //p' <<<"$out")"

echo "capture ok"
