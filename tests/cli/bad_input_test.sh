#!/usr/bin/env bash
# The executable's answer to malformed files and command-line values: exit 2 and one line naming the
# file or the flag, never an abort (134) or a silent success.
set -u
village="$1"
assets="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# A few small files to load.
printf '%s' '{"roots": [{"name": 2}]}' >"$work/name_number.json"
printf '%s' '{"roots": [{"name": "A", "transform": {"position": [1e999, 0, 0]}}]}' >"$work/overflow.json"
printf '%s' "{\"name\": \"Loop\", \"children\": [{\"template\": \"$work/self.json\"}]}" >"$work/self.json"
printf '{"roots": []}\n\0{"roots": 5}' >"$work/nul.json"
printf '%s' '{"roots": [{"name": "WM", "components": [{"type": "WorldManager", "gridSize": 2000000000}]}]}' >"$work/grid.json"
printf '%s' '{"roots": [{"name": "WM", "components": [{"type": "WorldManager", "stage": "Stage", "gridSize": 2}]},
  {"name": "Stage", "children": [{"name": "Far", "transform": {"position": [50, 0, 0]}, "components": [{"type": "Area"}]}]}]}' \
  >"$work/far_area.json"
printf '%s' '{"events": [{"time": 1e999, "tap": [1, 2]}]}' >"$work/timeline_overflow.json"
printf '%s' '{"events": [{"time": 1, "tap": "here"}]}' >"$work/timeline_bad.json"
printf '%s' '{"_list": [{"_sound": "SE_TakeItem", "_audioClip": "sounds/se_take_item.wav", "_volume": 1e999}]}' \
  >"$work/sounds.json"
touch "$work/a_file"
scene="$assets/scenes/sample.json"
data="$work/data"

# expected exit | fragment of the output | arguments
cases=(
  "2|name_number.json: \"name\" must be a text|validate $work/name_number.json"
  "2|name_number.json: \"name\" must be a text|--headless --scene $work/name_number.json --data-dir $data"
  "2|overflow.json: invalid JSON at line 1|validate $work/overflow.json"
  "2|pulls in itself|validate $work/self.json"
  "2|nul.json: invalid JSON: a NUL byte at line 2, column 1|validate $work/nul.json"
  "2|WM: WorldManager.gridSize: must be an integer from 1 to 1000|validate $work/grid.json"
  "2|outside the 2 x 2 grid|validate $work/far_area.json"
  "2|timeline_overflow.json: invalid JSON|--headless --scene $scene --data-dir $data --input $work/timeline_overflow.json"
  "2|timeline_bad.json: events[0].tap|--headless --scene $scene --data-dir $data --input $work/timeline_bad.json"
  "2|sounds.json: invalid JSON|sound SE_TakeItem --table $work/sounds.json --out $work/out.wav"
  "2|--seconds|--headless --scene $scene --data-dir $data --seconds 1e12"
  "2|--seconds|--headless --scene $scene --data-dir $data --seconds nan"
  "2|--seconds|--headless --scene $scene --data-dir $data --seconds inf"
  "2|--seconds|--headless --scene $scene --data-dir $data --seconds -1"
  "2|--frames|--headless --scene $scene --data-dir $data --frames 0"
  "2|--frames|--headless --scene $scene --data-dir $data --frames 3000000000"
  "2|--data-dir|--headless --scene $scene --data-dir="
  "2|no data folder at $work/missing|events --data-dir $work/missing"
  "2|$work/a_file is a file, not a data folder|events --data-dir $work/a_file"
  "2|--collector-proxy: only http://|--headless --scene $scene --data-dir $data --collector-proxy ftp://proxy.invalid"
  "2|--collector: only https://|--headless --scene $scene --data-dir $data --collector ftp://x/"
  "2|--collector: plain http:// is allowed only to loopback|--headless --scene $scene --data-dir $data --collector http://example.org/"
  "2|--size wants WxH|--headless --scene $scene --data-dir $data --size 99999999x99999999"
  "2|--size wants WxH|--headless --scene $scene --data-dir $data --size 540x960x3"
  "2|--minutes|autoplay --scene $scene --minutes nan"
  "2|--speed requires --window|autoplay --scene $scene --speed 20"
  "2|--out|record --out="
  "2|--seconds|record --out $work/out.mp4 --seconds nan"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r want fragment arguments <<<"$entry"
  # shellcheck disable=SC2086
  out=$("$village" $arguments 2>&1)
  code=$?
  [ "$code" -eq "$want" ] || fail "village $arguments exited $code, want $want: $out"
  grep -qF -- "$fragment" <<<"$out" || fail "village $arguments: wanted \"$fragment\" in: $out"
done
# Bytes that are not UTF-8 reach the terminal escaped, never raw.
printf '{"roots": [{"name": "Bad\xff\xfe", "components": [{"type": "NoSuchThing"}]}]}' >"$work/bytes.json"
out=$("$village" validate "$work/bytes.json" 2>&1)
code=$?
[ "$code" -eq 2 ] || fail "validate of a file with bytes that are not UTF-8 exited $code: $out"
LC_ALL=C grep -q $'\xff' <<<"$out" && fail "validate quoted a raw byte that is not UTF-8: $out"
grep -qF 'Bad\xFF' <<<"$out" || fail "validate did not show the bytes escaped: $out"
[ -e "$work/missing" ] && fail "village events created the data folder it was asked to list"

# An empty path given as its own argument.
for command in "--headless --scene $scene" "events"; do
  # shellcheck disable=SC2086
  out=$("$village" $command --data-dir "" 2>&1)
  code=$?
  [ $code -eq 2 ] && grep -qF -- "--data-dir needs a folder path" <<<"$out" ||
    fail "village $command --data-dir \"\" exited $code: $out"
done

# A picture of a headless run, rendered off-screen.
# The software GL driver leaks a little at exit; that is not ours to report under the sanitizers.
out=$(ASAN_OPTIONS=detect_leaks=0 "$village" --headless --scene "$scene" --data-dir "$data" --frames 2 --screenshot "$work/shot.png" 2>&1)
code=$?
[ $code -eq 0 ] && [ -s "$work/shot.png" ] || fail "--headless --screenshot exited $code without a picture: $out"

out=$("$village" --headless --scene "$scene" --data-dir "$data" --frames 3 2>&1) || fail "a plain run failed: $out"
grep -q "frames: 3," <<<"$out" || fail "--frames 3 ran: $out"

[ $failures -eq 0 ] && echo "bad input ok"
exit $((failures > 0))
