#!/usr/bin/env bash
# The manual pages, made with help2man from the programs' own --help so that they always match the program:
# village(6) from `village --help`, village-SUBCOMMAND(6) from each subcommand's --help (the subcommands are
# read from the program's help, so a new one gets its page without a change here), village_collector(1).
# Compressed as Debian keeps them (gzip -n: no name or time stamp). help2man takes the date from
# SOURCE_DATE_EPOCH when it is set.
#   make_man_pages.sh VILLAGE COLLECTOR VERSION OUT_DIR
set -euo pipefail
village="$1" collector="$2" version="$3" out="$4"
rm -rf "$out" && mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# help2man runs a program by name and names the page after it: one small wrapper per page. The wrapper turns
# the help's own headings into man page sections (help2man knows Options, Environment and Files itself).
wrapper() {  # wrapper NAME ARGUMENTS...
  local name="$1"
  shift
  {
    echo '#!/bin/sh'
    printf 'exec "%s"' "$village"
    printf ' %q' "$@"
    echo ' "$@" | sed -e "s/^Subcommands:\$/*Subcommands*/" -e "s/^Controls:\$/*Controls*/" \'
    echo '  -e "s/^Exit status:\$/*Exit status*/" -e "s/^Positionals:\$/Arguments:/"'
  } >"$work/$name"
  chmod +x "$work/$name"
}

help=$("$village" --help)
subcommands=$(awk '/^Subcommands:$/ {inside = 1; next} inside && /^$/ {exit} inside && /^  [a-z]/ {print $1}' <<<"$help")
[ -n "$subcommands" ] || { echo "make_man_pages: no subcommands in $village --help" >&2; exit 1; }
describe() { awk -v name="$1" '$1 == name {sub(/^ *[^ ]+ +/, ""); print; exit}' <<<"$help"; }

see_also=""
for sub in $subcommands; do see_also+="${see_also:+, }"$'\n'".BR village\\-$sub (6)"; done
printf '[SEE ALSO]\n%s\n' "$see_also" >"$work/village.h2m"
wrapper village
help2man --no-info --section 6 --manual "Games" --name "a village-building casual game" \
  --version-string "$version" --include "$work/village.h2m" --output "$out/village.6" "$work/village"

printf '[SEE ALSO]\n.BR village (6)\n' >"$work/sub.h2m"
for sub in $subcommands; do
  wrapper "village-$sub" "$sub"
  help2man --no-info --section 6 --manual "Games" --name "$(describe "$sub")" --version-string "$version" \
    --include "$work/sub.h2m" --output "$out/village-$sub.6" "$work/village-$sub"
done

help2man --no-info --section 1 --manual "Village tools" \
  --name "a loopback collector for the village game's attribution items (for tests)" \
  --version-string "$version" --output "$out/village_collector.1" "$collector"

for page in "$out"/*.[16]; do gzip -9n "$page"; done
