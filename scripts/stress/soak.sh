#!/usr/bin/env bash
# A long battle: the game is played into the battle, then explosives, barrels and balls are spawned,
# tapped and saved over and over for ROUNDS rounds, while the process's resident memory is sampled.
#   BIN=build-asan/sandbox bash scripts/stress/soak.sh [ROUNDS]
# (ASSETS=DIR runs it on another resource folder.)
# Prints the resident memory near the start and at the end, the exit code and the sanitizer
# reports found in the log.
set -uo pipefail
cd "$(dirname "$0")/../.."
ROUNDS=${1:-200}
BIN=${BIN:-build/sandbox}
WORK=$(mktemp -d)
{
  echo "frames 12"; echo "wait 3"; echo "press ButtonComfirm"; echo "wait 1.5"
  echo "press PopupDaily/Panel/ButtonClaim"; echo "wait 0.8"; echo "press ButtonPlay"; echo "wait 0.5"
  echo "press PopupGift/Panel/ButtonClaim"; echo "wait 1"
  for r in $(seq 1 "$ROUNDS"); do
    x=$(( (r * 37) % 16 - 8 ))
    echo "spawn TNT $x 4"; echo "spawn PetrolBarrel $(( x + 2 )) 5"; echo "spawn DemoBall $(( x - 2 )) 6"
    echo "wait 1"; echo "tap-world $x 1"; echo "wait 1.5"; echo "call GameManager.SaveGame"
    if (( r % 10 == 0 )); then echo "press ButtonPause"; echo "frames 10"; echo "press ButtonResume"; fi
  done
} > "$WORK/soak.txt"
start=$(date +%s)
ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1} "$BIN" --headless --seed 5 --script "$WORK/soak.txt" \
  --data-dir "$WORK/data" --dump-state "$WORK/end.json" ${ASSETS:+--assets "$ASSETS"} 2>"$WORK/log.txt" &
pid=$!
first="" last=""
while kill -0 "$pid" 2>/dev/null; do
  rss=$(awk '/VmRSS/ {print $2}' /proc/$pid/status 2>/dev/null)
  now=$(( $(date +%s) - start ))
  [ -n "$rss" ] && { [ -z "$first" ] && [ "$now" -ge 30 ] && first="$rss at ${now}s"; last="$rss at ${now}s"; }
  [ -n "$rss" ] && (( now % 60 < 5 )) && echo "  ${now}s: ${rss} KiB"
  sleep 5
done
wait "$pid"; code=$?
echo "seconds: $(( $(date +%s) - start )), exit: $code"
echo "resident memory (KiB): first after 30 s: ${first:-none}; last: ${last:-none}"
echo "sanitizer reports: $(grep -c 'ERROR: \(Address\|Leak\)Sanitizer\|runtime error:' "$WORK/log.txt")"
grep -m3 'ERROR: \(Address\|Leak\)Sanitizer\|runtime error:\|\[error\]' "$WORK/log.txt"
rm -rf "$WORK"
