#!/usr/bin/env bash
# Kills the game with SIGKILL in the middle of saving, again and again, and checks after each kill
# that the next start reads the record without needing any recovery.
#   bash scripts/stress/kill_mid_save.sh [KILLS] [RECORD.json]
# RECORD.json (optional) seeds the data folder with a large record (mods with pictures), so each
# save takes long enough to be cut. Prints one line per broken start and a summary.
set -uo pipefail
cd "$(dirname "$0")/../.."
KILLS=${1:-100}
SEED_RECORD=${2:-}
BIN=${BIN:-build/sandbox}
WORK=$(mktemp -d)
DATA=$WORK/data
mkdir -p "$DATA"
if [ -n "$SEED_RECORD" ]; then
  # One whole start takes the record in (it is restored from the copy, and said so).
  cp "$SEED_RECORD" "$DATA/record.json"
  "$BIN" --headless --seed 1 --frames 2 --data-dir "$DATA" 2>/dev/null
fi
# Saves back to back for as long as it runs.
for i in $(seq 1 5000); do echo "call GameManager.SaveGame"; done > "$WORK/saves.txt"
broken=0
for k in $(seq 1 "$KILLS"); do
  "$BIN" --headless --seed "$k" --data-dir "$DATA" --script "$WORK/saves.txt" 2>/dev/null &
  pid=$!
  # Past start-up (about half a second), then at a random moment of the saving.
  sleep "0.$((RANDOM % 9 + 5))$((RANDOM % 10))"
  kill -9 "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  if ! "$BIN" --headless --seed 1 --frames 2 --data-dir "$DATA" --dump-state "$WORK/check.json" 2>"$WORK/check.log"; then
    echo "kill $k: the next start failed"; broken=$((broken + 1)); continue
  fi
  if ! python3 - "$WORK/check.json" "$DATA/record.json" "$SEED_RECORD" <<'PY'
import json, sys
dump = json.load(open(sys.argv[1]))
notices = dump["interface"]["notices"]
record = json.loads(dump["settings"]["GAMERDATA"])
copy = json.load(open(sys.argv[2]))
want = len(json.load(open(sys.argv[3]))["AllMods"]) if sys.argv[3] else len(record["AllMods"])
ok = not notices and len(record["AllMods"]) == want and copy == record
if not ok: print("notices:", notices, "mods:", len(record["AllMods"]), "copy matches:", copy == record)
sys.exit(0 if ok else 1)
PY
  then
    echo "kill $k: the record needed recovery or lost progress"; broken=$((broken + 1))
  fi
done
echo "kills: $KILLS, broken starts: $broken"
rm -rf "$WORK"
