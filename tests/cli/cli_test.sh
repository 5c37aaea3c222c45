#!/usr/bin/env bash
# End-to-end checks of the village executable: a sample run, a broken scene, bad flags.
set -u
village="$1"
assets="$2"
fixtures="$3"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

out=$("$village" --headless --seconds 10 --scene "$assets/scenes/sample.json" --data-dir "$data" 2>&1) ||
  fail "sample run exited $?: $out"
grep -q "frames: 600, game time: 10.00 s" <<<"$out" || fail "unexpected summary: $out"
grep -q "^blinks 1[78]" "$data/sample-beacon.txt" || fail "the beacon's game-clock routine did not run: $(cat "$data/sample-beacon.txt")"
grep -q "^pulses [45]" "$data/sample-beacon.txt" || fail "the beacon's real-clock routine did not run"
grep -q "^breaths 1[01]" "$data/sample-beacon.txt" || fail "the lamp's tween did not loop"
grep -q "sample beacon" "$data/village.log" && grep -q "run started" "$data/village.log" ||
  fail "the run's log lines are not in village.log"

out=$("$village" --headless --seconds 1 --scene "$fixtures/app/broken_scene.json" --data-dir "$data" 2>&1)
code=$?
[ $code -eq 2 ] || fail "broken scene exited $code, want 2"
grep -q 'broken_scene.json: Beacon/Lamp: SampleBeacon: unknown field "blinkSecs"' <<<"$out" || fail "message: $out"

"$village" --headless --seconds 1 --scene "$assets/scenes/sample.json" --data-dir "$data" >/dev/null 2>&1
[ -f "$data/village.previous.log" ] || fail "the previous run's log was not kept"

blocked="$data/not-a-folder"
touch "$blocked"
out=$("$village" --headless --seconds 1 --scene "$assets/scenes/sample.json" --data-dir "$blocked/data" 2>&1)
code=$?
[ $code -eq 1 ] || fail "an unwritable data folder exited $code, want 1"
grep -q "cannot create the data folder $blocked/data: Not a directory; choose a folder that can be written with --data-dir" <<<"$out" || fail "message: $out"
[ "$(wc -l <<<"$out")" -eq 1 ] || fail "more than one line for an unwritable data folder: $out"

"$village" --no-such-flag >/dev/null 2>&1
[ $? -eq 2 ] || fail "an unknown flag must exit 2"
"$village" validate "$assets/scenes/sample.json" >/dev/null || fail "validate refused the sample"
saved="$data/saved"
mkdir -p "$saved" && echo '{"level": 3}' >"$saved/worldData.txt"
out=$("$village" autoplay --minutes 0.1 --data-dir "$saved" 2>&1)
code=$?
[ $code -eq 2 ] || fail "autoplay on a folder with a save exited $code, want 2"
grep -q "holds a save (worldData.txt)" <<<"$out" || fail "message: $out"
[ "$(cat "$saved/worldData.txt")" = '{"level": 3}' ] || fail "autoplay touched the save it refused"
out=$("$village" autoplay --minutes 0.1 --data-dir "$data/fresh" --report "$data/report.json" 2>&1)
code=$?
[ $code -eq 1 ] || fail "an autoplay run cut short exited $code, want 1 (not complete)"
grep -q '"completed": false' "$data/report.json" || fail "report: $(cat "$data/report.json")"
grep -q "village NOT complete after 0:06" <<<"$out" || fail "autoplay summary: $out"
"$village" autoplay --minutes 0.05 --quiet --data-dir "$data/traced" --trace "$data/autoplay.json" >/dev/null 2>&1
frames=$(grep -c '"name":"frame","cat":"frame"' "$data/autoplay.json")
[ "$frames" -ge 180 ] || fail "autoplay --trace holds $frames frames, want the run's 180"
grep -q '"name":"NavigationSystem","cat":"system"' "$data/autoplay.json" || fail "autoplay --trace has no system spans"

# The bench on a village of two copies, drawn when matplotlib is there (exit 1 and a reason when not).
out=$("$village" bench --frames 30 --copies 2 --plot "$data/bench" 2>&1)
code=$?
grep -q "^2x  *frames 30" <<<"$out" || fail "bench --copies 2: $out"
[ "$(grep -c '"label"' "$data/bench/bench.json")" -eq 2 ] || fail "bench.json: $(head -c 300 "$data/bench/bench.json")"
if /usr/bin/python3 -c "import matplotlib" 2>/dev/null; then
  [ $code -eq 0 ] && [ -s "$data/bench/frame_times.png" ] && [ -s "$data/bench/systems.png" ] ||
    fail "bench --plot exited $code without its pictures: $out"
else
  [ $code -eq 1 ] && grep -q "matplotlib" <<<"$out" || fail "bench --plot without matplotlib: $out"
fi

for bad in "--seeds 5-2" "--seeds x" "--seeds 1-2 --window 30-20"; do
  # shellcheck disable=SC2086
  "$village" balance $bad --out "$data/balance" >/dev/null 2>&1
  [ $? -eq 2 ] || fail "balance $bad must exit 2"
done
[ ! -e "$data/balance" ] || fail "a refused balance made its output folder"
# --quiet prints nothing but problems; the summary tells game time from wall time.
out=$("$village" --headless --seconds 1 --quiet --scene "$assets/scenes/sample.json" --data-dir "$data" 2>&1) ||
  fail "quiet run exited $?: $out"
[ -z "$out" ] || fail "--quiet printed: $out"
out=$("$village" --headless --frames 6 --scene "$assets/scenes/sample.json" --data-dir "$data" 2>&1)
grep -qE "^frames: 6, game time: 0.10 s, wall time: [0-9.]+ s$" <<<"$out" || fail "summary: $out"
# Global options go after a subcommand too; a game run's options there are refused, saying where they go.
"$village" validate "$assets/scenes/sample.json" --lang en --quiet >/dev/null || fail "validate FILE --lang en"
"$village" --lang en validate "$assets/scenes/sample.json" >/dev/null || fail "--lang en validate FILE"
for misplaced in "validate $assets/scenes/sample.json --headless" "bench --seed 3" "--frames 5 events"; do
  out=$("$village" $misplaced 2>&1)
  code=$?
  [ $code -eq 2 ] && grep -q "is an option of a game run" <<<"$out" || fail "village $misplaced exited $code: $out"
done

# A headless run loads neither the window's libraries nor the collector's HTTP client (and all they bring along);
# they are loaded when a window opens or a collector is set.
loads=$(LD_DEBUG=files "$village" --headless --frames 1 --quiet --data-dir "$data/headless" 2>&1) ||
  fail "headless village run failed: $loads"
for library in libSDL2 libcurl libX11 libpulse libssl; do
  ! grep -q "file=[^ ]*$library" <<<"$loads" || fail "a headless run loaded $library"
done

echo "cli ok"
