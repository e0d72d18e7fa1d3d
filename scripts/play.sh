#!/usr/bin/env bash
# Sets everything up when needed, builds the game and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
exec ./build/trebulon
