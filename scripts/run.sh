#!/usr/bin/env bash
# Installs what is missing, builds and starts the game: a window when a display exists,
# otherwise a headless demo run that writes a screenshot. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh --target sandbox
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec ./build/sandbox "$@"
fi
mkdir -p out
./build/sandbox --headless --seconds 6 --seed 1 --screenshot out/demo.png --dump-state out/demo-state.json "$@"
echo "No display: ran the headless demo. Screenshot: $(pwd)/out/demo.png, state: $(pwd)/out/demo-state.json"
