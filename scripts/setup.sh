#!/usr/bin/env bash
# Installs the Debian packages that building, playing and testing need, when any is
# missing, then configures and builds in build/: with --tests everything, the tests and
# benchmarks included; without, only the game and what every game reads (its media
# and phrase files), so that playing starts soon: scripts/play.sh then builds the
# computer players' word list beside the first game.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  build-essential cmake ninja-build pkg-config
  liballegro5-dev liballegro-image5-dev liballegro-ttf5-dev
  liballegro-audio5-dev liballegro-acodec5-dev
  fonts-dejavu-core libgtest-dev wpolish
  libboost-dev nlohmann-json3-dev libqrencode-dev
)
# What the tests use besides: a private X server, input and screenshots, the window
# close message, a Polish keyboard layout to type with, a private sound server to record
# what the game plays, the tools that build and check the Debian package, and clang with
# its libFuzzer runtime for the fuzzers, and hunspell with its Polish dictionary to spell
# the phrase lists, and a reader of QR codes for the join screen's.
if [ "${1:-}" = "--tests" ]; then
  packages+=(xvfb xauth libgl1-mesa-dri xdotool x11-utils x11-apps imagemagick libx11-dev
             x11-xkb-utils xkb-data pulseaudio pulseaudio-utils sox
             dpkg-dev file lintian desktop-file-utils appstream clang libclang-rt-dev
             hunspell hunspell-pl chromium zbar-tools curl)
  # Node.js with npm, for the browser tests, unless a Node.js that brings its own npm is
  # there already (Debian's npm package conflicts with such a Node.js).
  command -v node >/dev/null 2>&1 || packages+=(nodejs)
  command -v npm >/dev/null 2>&1 || packages+=(npm)
fi

source scripts/install-packages.sh
install_missing "${packages[@]}"

# The browser tests drive Debian's chromium with playwright-core, pinned by its lock file.
if [ "${1:-}" = "--tests" ]; then
  npm ci --prefix tests/browser --no-audit --no-fund
fi

# Ninja plans the whole build at once, where Make goes target by target, and spends less
# of the processor on itself; a build folder made before keeps the generator it has.
export CMAKE_GENERATOR="${CMAKE_GENERATOR:-Ninja}"
cmake -S . -B build
if [ "${1:-}" = "--tests" ]; then
  cmake --build build -j "$(nproc)"
else
  cmake --build build -j "$(nproc)" --target trebulon
fi
