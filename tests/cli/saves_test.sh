#!/usr/bin/env bash
# End-to-end checks of the saves: a pause runs no frames, every stop saves the live state, unreadable
# saves are kept aside and the game starts, one game per data folder, stale temporaries go.
set -u
village="$1"
work=$(mktemp -d)
trap '[ "$holder" -gt 0 ] && kill -9 "$holder" 2>/dev/null; rm -rf "$work"' EXIT
holder=0
fail() { echo "FAIL: $*"; exit 1; }
coins_and_price() {  # "<coins> <first chunk price>" as saved in data folder $1
  local coins price
  coins=$(tr -d ' \n' <"$1/inventoryData.txt" | grep -o '"cropType":0,"amount":[0-9-]*' | grep -o '[0-9-]*$')
  price=$(tr -d ' \n' <"$1/worldData.txt" | grep -o '"chunkPrices":\[[0-9-]*' | grep -o '[0-9-]*$')
  echo "$coins $price"
}
summary_of() { grep -E '^(frames|objects):' <<<"$1" | sed 's/, wall time: .*//'; }  # the wall time varies

# Payments just before the end of a run are all saved: 9 coins paid, price 10 -> 1.
walk='{"events": [{"time": 1.0, "joystick": [0, 1]}, {"time": 1.8, "joystick": [0, 0]}]}'
echo "$walk" >"$work/walk.json"
mkdir -p "$work/pay"
echo '{"items":[{"cropType":0,"amount":25}]}' >"$work/pay/inventoryData.txt"
out=$("$village" --headless --seconds 2.6 --input "$work/walk.json" --data-dir "$work/pay" 2>&1) || fail "paying run: $out"
read -r coins price <<<"$(coins_and_price "$work/pay")"
[ "$((coins + 10 - price))" -eq 25 ] && [ "$price" -lt 10 ] || fail "paid coins lost: $coins coins left, price $price"

# A 60 s pause runs no frames: the same run with and without it ends alike, play time included.
play_time() { sqlite3 "$1/prefs.sqlite" "select text_value from prefs where key like '%CpiTestKit.SaveData'" |
  grep -o '"totalPlayTime":[0-9.]*' | cut -d: -f2; }
echo '{"events": []}' >"$work/none.json"
echo '{"events": [{"time": 1.0, "pause": true}, {"time": 61.0, "pause": false}]}' >"$work/pause.json"
for run in none pause; do
  mkdir -p "$work/$run"
  out=$("$village" --headless --seconds 5 --input "$work/$run.json" --data-dir "$work/$run" 2>&1) || fail "$run: $out"
  summary_of "$out" >"$work/$run.summary"
  "$village" events --data-dir "$work/$run" | grep -c . >"$work/$run.events"
done
diff "$work/none.summary" "$work/pause.summary" >/dev/null || fail "a pause changed the run: $(cat "$work"/*.summary)"
diff "$work/none.events" "$work/pause.events" >/dev/null || fail "a pause changed the tracked events"
cmp -s "$work/none/worldData.txt" "$work/pause/worldData.txt" || fail "a pause changed the world record"
none=$(play_time "$work/none") pause=$(play_time "$work/pause")
[ -n "$none" ] && [ "$none" = "$pause" ] || fail "play time $pause with the pause, $none without"

# Unreadable saves are kept aside with a warning naming the file, and the game starts.
mkdir -p "$work/bad"
echo '{"chunkPrices":[1e999]}' >"$work/bad/worldData.txt"
echo '{"items":[{"cropType":0,"amount":1e999}]}' >"$work/bad/inventoryData.txt"
out=$("$village" --headless --seconds 1 --data-dir "$work/bad" 2>&1) || fail "a run on bad saves exited $?: $out"
for file in worldData.txt inventoryData.txt; do
  ls "$work/bad/$file".bad-* >/dev/null 2>&1 || fail "$file was not kept aside"
  grep -q "$work/bad/$file: .*kept the old file as" <<<"$out" || fail "no warning naming $file: $out"
done

# One game per data folder: a second one names the holder and exits 1; SIGTERM ends the first one
# the ordinary way, with its payments saved. Its stale temporary files were removed at start.
mkdir -p "$work/held"
echo '{"items":[{"cropType":0,"amount":25}]}' >"$work/held/inventoryData.txt"
sleep 60 & dead=$!; kill -9 $dead; wait $dead 2>/dev/null
echo torn >"$work/held/worldData.txt.tmp-$dead"
"$village" --headless --seconds 100000 --input "$work/walk.json" --data-dir "$work/held" >"$work/held.out" 2>&1 &
holder=$!
for _ in $(seq 100); do grep -q "^$holder$" "$work/held/village.lock" 2>/dev/null && break; sleep 0.1; done
out=$("$village" --headless --seconds 1 --data-dir "$work/held" 2>&1)
code=$?
[ $code -eq 1 ] || fail "a second game exited $code, want 1"
grep -q "is in use by process $holder" <<<"$out" || fail "message: $out"
sleep 1  # let it walk into the board and pay
kill -TERM $holder
wait $holder
code=$?
[ $code -eq 0 ] || fail "SIGTERM: exit $code: $(cat "$work/held.out")"
[ ! -e "$work/held/worldData.txt.tmp-$dead" ] || fail "the dead writer's temporary file is still there"
read -r coins price <<<"$(coins_and_price "$work/held")"
[ "$((coins + 10 - price))" -eq 25 ] || fail "SIGTERM lost payments: $coins coins left, price $price"

# An empty inventory file is left as it is by a run that changes nothing in it.
mkdir -p "$work/empty"
: >"$work/empty/inventoryData.txt"
out=$("$village" --headless --seconds 2 --data-dir "$work/empty" 2>&1) || fail "idle run on an empty inventory: $out"
[ ! -s "$work/empty/inventoryData.txt" ] || fail "an idle run rewrote the empty inventory: $(cat "$work/empty/inventoryData.txt")"
echo "saves ok"
