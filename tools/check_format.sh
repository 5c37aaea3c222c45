#!/usr/bin/env bash
# Checks the C++ formatting (.clang-format) of the lines changed since BASE, or of every file with --all, and
# prints what clang-format would change; exit 1 when something is off. `make format` formats the whole tree.
#   tools/check_format.sh [BASE]   lines changed since BASE (default: where this branch left main, or on main
#                                  the last commit), committed or not
#   tools/check_format.sh --all    every file under src, tests, bench and tools
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${1:-}" = "--all" ]; then
  bad=$(find src tests bench tools -name '*.cpp' -o -name '*.h' | sort |
        while read -r file; do clang-format --dry-run -Werror "$file" >/dev/null 2>&1 || echo "$file"; done)
  if [ -n "$bad" ]; then
    echo "not formatted (make format):"; echo "$bad" | sed 's/^/  /'
    exit 1
  fi
  exit 0
fi
base=${1:-}
given=$base
if [ -z "$base" ]; then
  if git rev-parse -q --verify main >/dev/null && [ "$(git merge-base HEAD main)" != "$(git rev-parse HEAD)" ]; then
    base=$(git merge-base HEAD main)
  else
    base=HEAD~1
  fi
fi
# A checkout without the history to compare with (a shallow clone's first commit) has no changed lines to check.
if ! git rev-parse -q --verify "$base^{commit}" >/dev/null; then
  [ -n "$given" ] && { echo "check_format: $base is not a commit here" >&2; exit 2; }
  echo "check_format: $base is not in this checkout's history; no changed lines to check (--all checks every file)" >&2
  exit 0
fi
out=$(git clang-format --diff --extensions cpp,h "$base" -- src tests bench tools 2>&1) || true
case "$out" in
  "" | *"no modified files to format"* | *"clang-format did not modify any files"*) exit 0 ;;
esac
echo "$out"
echo "the lines above are not formatted as .clang-format says (since $base); git clang-format $base fixes them" >&2
exit 1
