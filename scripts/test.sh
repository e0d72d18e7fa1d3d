#!/usr/bin/env bash
# Sets everything up when needed, builds the game and its tests and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh --tests
cd build
ctest --output-on-failure -j "$(nproc)"
