#!/usr/bin/env bash
# Runs every fuzz target for SECONDS each, at most 4 at a time, seeded from the source tree's files
# (targets.txt) into corpus folders under the build folder. Strict: a crash, an uncaught exception, a
# sanitizer report, a leak or an input slower than 10 s is a finding, kept under findings/ and failing the run.
#   tools/fuzz/run.sh SECONDS BUILD_DIR [TARGET...]
set -u
seconds="${1:?seconds}"
build="${2:?build folder}"
shift 2
source_dir="$(cd "$(dirname "$0")/../.." && pwd)"
build="$(cd "$build" && pwd)"
parallel="${FUZZ_PARALLEL:-4}"
work="$build/fuzz-runs"
mkdir -p "$work/findings"

run_target() {
  local name="$1" max_len="$2" extension="$3"
  shift 3
  local seeds="$work/seeds/$name" corpus="$work/corpus/$name"
  rm -rf "$seeds"
  mkdir -p "$seeds" "$corpus"
  local folder file
  for folder in "$@"; do
    [ -d "$source_dir/$folder" ] || continue
    while IFS= read -r -d '' file; do
      cp "$file" "$seeds/$(echo "${file#"$source_dir"/}" | tr '/' '_')"
    done < <(find "$source_dir/$folder" -type f -name "*$extension" -print0)
  done
  local dict=()
  [ "$extension" = ".json" ] && dict=(-dict="$source_dir/tools/fuzz/json.dict")
  (cd "$work" && "$build/${name}_fuzz" -max_total_time="$seconds" -max_len="$max_len" -timeout=10 \
    -rss_limit_mb=2048 -print_final_stats=1 "${dict[@]}" -artifact_prefix="$work/findings/$name-" \
    "$corpus" "$seeds" >"$work/$name.log" 2>&1)
  local code=$?
  local runs speed
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$work/$name.log" | grep -o '[0-9]*$' | tail -1)
  speed=$(grep -o 'stat::average_exec_per_sec: *[0-9]*' "$work/$name.log" | grep -o '[0-9]*$' | tail -1)
  if [ $code -eq 0 ]; then
    printf '%-16s ok       %10s runs  %7s runs/s\n' "$name" "${runs:-?}" "${speed:-?}"
  else
    printf '%-16s FINDING  (exit %d) see %s and %s/findings/\n' "$name" "$code" "$work/$name.log" "$work"
  fi
  return $code
}
export -f run_target
export seconds build source_dir work

lines=$(grep -v '^#' "$source_dir/tools/fuzz/targets.txt" | grep -v '^\s*$')
if [ $# -gt 0 ]; then
  wanted=$(printf '%s\n' "$@")
  lines=$(grep -wFf <(echo "$wanted") <<<"$lines")
fi
echo "$lines" | xargs -P "$parallel" -L 1 bash -c 'run_target "$@"' _
status=$?
[ $status -eq 0 ] && echo "fuzz: no findings" || echo "fuzz: FINDINGS (exit $status)"
exit $status
