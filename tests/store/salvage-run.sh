#!/bin/sh
# The game started on a store with one destroyed page: it keeps the readable rows, keeps the
# damaged copy and tells the player, in the device's language.
# Usage: salvage-run.sh DUSTLINE DATA_DIR
set -eu
game=$1
data=$2
rm -rf "$data"
mkdir -p "$data"
script="$data/fill.cfg"
: > "$script"
i=0
while [ $i -lt 400 ]; do
  echo "pref set key$i string value-$i-vvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvv" >> "$script"
  i=$((i + 1))
done
"$game" --headless --exec "$script" --data-dir "$data" --no-stdin --lang zh > /dev/null
# Page 9 of the file: a table page, well inside the rows.
dd if=/dev/zero of="$data/prefs.db" bs=4096 seek=8 count=1 conv=notrunc 2> /dev/null
cat > "$data/check.cfg" <<'CFG'
frames 2
expect log_has prefs notice: 存档已损坏，已恢复可读取的部分 == yes
expect pref get key0 string == value-0-vvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvvv
CFG
"$game" --headless --exec "$data/check.cfg" --data-dir "$data" --no-stdin --lang zh > /dev/null
test -f "$data/prefs.db.corrupt-1"
test -f "$data/dustline.log.1"
echo "pref keys" > "$data/keys.cfg"
kept=$("$game" --headless --exec "$data/keys.cfg" --data-dir "$data" --no-stdin --lang zh | grep -c '^key')
echo "rows kept after one destroyed page: $kept of 400"
test "$kept" -ge 300
test "$kept" -lt 400
