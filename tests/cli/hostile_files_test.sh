#!/usr/bin/env bash
# Files of the data folder and of the caches that are not what they claim to be: a named pipe, a link
# (to a file of the user's and to /dev/zero), a folder, a huge file, a write-ahead log from another
# database. For each, in each place: the game starts and ends its run (exit 0) within its time limit,
# one warning names the file, the file is rebuilt, a linked file of the user's is never written, and
# the run's peak memory stays small (the files' sizes are checked before anything is read).
set -u
village="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
# Sanitizer builds reserve terabytes of address space and need more memory; the bound is then looser.
max_kb=200000
ldd "$village" | grep -q libasan && max_kb=1500000

# The game as installed elsewhere, so that its prebaked navigation folder can be spoiled too.
game="$work/game"
mkdir -p "$game"
cp "$village" "$game/village"
ln -s "$(cd "$(dirname "$village")" && pwd)/assets" "$game/assets"
# The first start's bake: what a game without prebaked meshes keeps in its data folder.
"$game/village" --headless --frames 2 --quiet --data-dir "$work/first" >/dev/null 2>&1
bake=$(basename "$(ls "$work"/first/navcache/navmesh-*.bin | head -1)")
[ -n "$bake" ] || fail "no first-start bake"

# A store with a write-ahead log that belongs to it, and another database's log.
foreign="$work/foreign"
mkdir -p "$foreign"
"$game/village" --headless --frames 2 --quiet --data-dir "$foreign" >/dev/null 2>&1
python3 - "$foreign/other.sqlite" "$work/foreign.wal" <<'PY'
import shutil, sqlite3, sys
db = sqlite3.connect(sys.argv[1])
db.execute("PRAGMA journal_mode=WAL")
db.execute("PRAGMA wal_autocheckpoint=0")
db.execute("CREATE TABLE prefs (key TEXT PRIMARY KEY, x BLOB)")
db.executemany("INSERT INTO prefs VALUES (?, randomblob(900))", [(str(i),) for i in range(40)])
db.commit()
shutil.copy(sys.argv[1] + "-wal", sys.argv[2])  # copied while open: the log still holds every page
PY
[ -s "$work/foreign.wal" ] || fail "no write-ahead log to plant"

echo "the user's own file" >"$work/users_file"

# place | attack
places=("village.lock" "worldData.txt" "inventoryData.txt" "prefs.sqlite" "attribution_outbox.sqlite"
        "navcache/$bake" "prebaked/$bake")
attacks=(fifo link_to_users_file link_to_dev_zero folder huge foreign_wal)

plant() {  # plant ATTACK at PATH
  local attack="$1" path="$2"
  mkdir -p "$(dirname "$path")"
  rm -rf "$path"
  case "$attack" in
    fifo) mkfifo "$path" ;;
    link_to_users_file) ln -s "$work/users_file" "$path" ;;
    link_to_dev_zero) ln -s /dev/zero "$path" ;;
    folder) mkdir -p "$path/inside" ;;
    huge) truncate -s 3G "$path" ;;
    foreign_wal) cp "$foreign/$(basename "$path")" "$path" 2>/dev/null; cp "$work/foreign.wal" "$path-wal" ;;
  esac
}

for place in "${places[@]}"; do
  for attack in "${attacks[@]}"; do
    # A write-ahead log only belongs to the SQLite stores.
    if [ "$attack" = foreign_wal ] && [[ "$place" != *.sqlite ]]; then continue; fi
    # The lock file is never read beyond its first bytes: a large one is simply truncated.
    if [ "$attack" = huge ] && [ "$place" = village.lock ]; then continue; fi
    data="$work/data-$attack-${place//\//_}"
    rm -rf "$data"
    cp -r "$foreign" "$data"  # a village to spoil
    rm -f "$data/other.sqlite" "$data/other.sqlite-wal"
    rm -rf "$game/navcache" && cp -r "$(dirname "$village")/navcache" "$game/navcache"
    [ -f "$game/navcache/$bake" ] || cp "$work/first/navcache/$bake" "$game/navcache/$bake"
    if [[ "$place" == prebaked/* ]]; then
      rm -rf "$data/navcache"
      target="$game/navcache/$bake"
    else
      target="$data/$place"
    fi
    plant "$attack" "$target"
    case_name="$attack in $place"
    out=$(timeout 60 /usr/bin/time -f "peak %M" "$game/village" --headless --frames 30 --data-dir "$data" 2>&1)
    code=$?
    peak=$(grep -o 'peak [0-9]*' <<<"$out" | tail -1 | cut -d' ' -f2)
    [ "$code" -eq 0 ] || { fail "$case_name: exit $code: $(tail -3 <<<"$out")"; continue; }
    [ -n "$peak" ] && [ "$peak" -lt "$max_kb" ] || fail "$case_name: peak memory ${peak:-?} KB"
    warnings=$(grep -F "$target" <<<"$out" | grep -c '^\[warning\]')
    [ "$warnings" -eq 1 ] || fail "$case_name: $warnings warnings naming $target, want 1: $out"
    [ "$(cat "$work/users_file")" = "the user's own file" ] || fail "$case_name: the user's file was written"
    if [[ "$place" == prebaked/* ]]; then
      ls "$data"/navcache/navmesh-*.bin >/dev/null 2>&1 || fail "$case_name: no mesh was baked"
    elif [[ "$place" == navcache/* ]]; then
      # The refused bake goes; the prebaked one beside the executable stands in for it.
      { [ ! -e "$target" ] && [ ! -L "$target" ]; } || [ -f "$target" ] || fail "$case_name: $target is still there"
    elif [ ! -f "$target" ] || [ -L "$target" ]; then
      fail "$case_name: $target was not rebuilt as a regular file"
    fi
    if [[ "$place" == *.sqlite ]]; then
      check=$(sqlite3 "$target" "PRAGMA integrity_check" 2>&1)
      [ "$check" = ok ] || fail "$case_name: the new store fails its integrity check: $check"
      [ -e "$target-wal" ] && fail "$case_name: a clean stop left $target-wal"
    fi
  done
done
[ "$failures" -eq 0 ] && echo "hostile files ok"
[ "$failures" -eq 0 ]
