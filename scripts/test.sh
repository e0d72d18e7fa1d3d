#!/usr/bin/env bash
# Sets everything up when needed, builds the game and its tests and runs every test:
# in build/ as the game ships; in build-asan/ with AddressSanitizer and
# UndefinedBehaviorSanitizer, where any report fails its test; and a short run of each
# fuzzer in build-fuzz/, built with clang; and the Windows build in build-windows/, its
# suites run under Wine. Prints the figures of the random play, the
# computer players and the fuzzers, and the time it all took.
set -euo pipefail
cd "$(dirname "$0")/.."
start=$SECONDS
bash scripts/setup.sh --tests
jobs=$(nproc)
# The other build folders are made with Ninja as well, as set-up makes build/.
export CMAKE_GENERATOR="${CMAKE_GENERATOR:-Ninja}"

# Lines of a build's last test log that follow the given start, to see the figures.
figures() { grep -h -A"$3" "$2" "$1/Testing/Temporary/LastTest.log" | grep -v -e ALSA -e 'AL lib' || true; }

(cd build && ctest --output-on-failure -j "$jobs")
figures build '^random play:' 3
figures build '^computers alone\|^trudny against' 0

# The sanitized build plays 100 games of other seeds, and one of computers at each level.
cmake -S . -B build-asan -DTREBULON_SANITIZE=ON -DTREBULON_RANDOM_GAMES=100 -DTREBULON_RANDOM_SEED=1001 \
  -DTREBULON_COMPUTER_GAMES=1
cmake --build build-asan -j "$jobs"
(cd build-asan && ctest --output-on-failure -j "$jobs")
figures build-asan '^random play:' 3

CC=clang CXX=clang++ cmake -S . -B build-fuzz -DTREBULON_FUZZ=ON
cmake --build build-fuzz -j "$jobs"
(cd build-fuzz && ctest --output-on-failure -j "$jobs")
figures build-fuzz 'DONE' 0

# The Windows build and its suites under Wine, where the pinned sources of its
# libraries are at hand.
vendor="${TREBULON_VENDOR_DIR:-$PWD/../shared/vendor}"
absent=0
while read -r file _; do
  case "$file" in ''|'#'*) continue ;; esac
  [ -f "$vendor/$file" ] || absent=1
done < scripts/windows-vendor.txt
if [ $absent -eq 0 ]; then
  windows_start=$SECONDS
  TREBULON_JOBS=$jobs bash scripts/build-windows.sh --tests
  bash tests/windows/package_test.sh build-windows "$vendor"
  echo "The Windows build and its tests under Wine took $((SECONDS - windows_start)) s."
else
  echo "The Windows build is skipped: the sources of its libraries are not in $vendor (see README, Windows)."
fi

echo "Every test passed: set-up, four builds and their tests took $((SECONDS - start)) s."
