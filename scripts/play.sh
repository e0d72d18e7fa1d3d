#!/usr/bin/env bash
# Sets everything up when needed, builds the game and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
# The computer players' word list is built beside the first game, at the lowest
# priority, so that the window does not wait for it; later runs find it made.
nice -n 19 cmake --build build --target word_file >build/word-list.log 2>&1 &
exec ./build/trebulon
