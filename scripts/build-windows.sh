#!/usr/bin/env bash
# Cross-builds the game for 64-bit Windows on Debian 12. Installs the Debian packages it
# needs when any is missing, checks the pinned sources of Allegro, FreeType and
# libqrencode against the SHA-256s in scripts/windows-vendor.txt, builds them once into a
# prefix kept in the user's cache (reused while the sources and the recipe stay the
# same), builds the native media in build/ and then the game in build-windows/.
#   --vendor   only the libraries' prefix
#   --tests    the game and the suites that run under Wine, and runs them with CTest
# The sources come from TREBULON_VENDOR_DIR, by default shared/vendor in the folder
# beside the project's. Without them the script names each file and where to get it.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
mode=${1:-}
start=$SECONDS
jobs=${TREBULON_JOBS:-2}

packages=(cmake make pkg-config g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix
          mingw-w64-tools wine wine64 nsis libboost-dev nlohmann-json3-dev)
source "$root/scripts/install-packages.sh"
install_missing "${packages[@]}"

# Every archive present and matching its SHA-256, or the missing ones named.
vendor="${TREBULON_VENDOR_DIR:-$root/../shared/vendor}"
bad=0
sums=""
while read -r file sum url; do
  case "$file" in ''|'#'*) continue ;; esac
  if [ ! -f "$vendor/$file" ]; then
    echo "missing: $vendor/$file (from $url)"
    bad=1
  elif [ "$(sha256sum "$vendor/$file" | cut -d' ' -f1)" != "$sum" ]; then
    echo "wrong SHA-256: $vendor/$file (expected $sum; get it anew from $url)"
    bad=1
  fi
  sums+="$file $sum"$'\n'
done < scripts/windows-vendor.txt
if [ $bad -ne 0 ]; then
  echo "The Windows build needs these sources in $vendor (or TREBULON_VENDOR_DIR)." >&2
  exit 1
fi

# The prefix is named by the sources and the recipe; the marker is written last, so a
# prefix cut short by an interrupted build is never taken for a finished one.
recipe=$( { printf '%s' "$sums"; cat scripts/build-windows-vendor.sh cmake/mingw-w64.cmake; } \
  | sha256sum | cut -c1-16)
prefix="${XDG_CACHE_HOME:-$HOME/.cache}/trebulon/windows-vendor/$recipe"
if [ -f "$prefix/.complete" ]; then
  echo "windows vendor: reusing $prefix"
else
  vendor_start=$SECONDS
  # The compilers' warnings about the libraries' own code go to a log beside the prefix.
  if ! TREBULON_JOBS=$jobs bash scripts/build-windows-vendor.sh "$vendor" "$prefix" 2>"$prefix.log"; then
    tail -n 40 "$prefix.log" >&2
    echo "windows vendor: the build failed; its log is $prefix.log and the folder $prefix.work" >&2
    exit 1
  fi
  touch "$prefix/.complete"
  echo "windows vendor: every library built in $((SECONDS - vendor_start)) s"
fi
[ "$mode" = "--vendor" ] && exit 0

# The pictures, sounds, phrase files and word list are made by tools that run here: a
# native build in build/ makes them, the cross build copies them.
[ -f build/CMakeCache.txt ] || cmake -S . -B build
cmake --build build -j "$jobs" --target media

tests=OFF
[ "$mode" = "--tests" ] && tests=ON
cross_start=$SECONDS
cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DTREBULON_WINDOWS_PREFIX="$prefix" \
  -DTREBULON_HOST_MEDIA="$root/build/media" -DBUILD_TESTING=$tests -DTREBULON_RANDOM_GAMES=20
cmake --build build-windows -j "$jobs" --target trebulon
echo "windows: the game built in $((SECONDS - cross_start)) s"

# The zip and the installer, from the game and its media (packaging/windows).
bash packaging/windows/make_package.sh build-windows "$vendor"

if [ "$mode" = "--tests" ]; then
  # Only the suites that play the game on the bench; see tests/CMakeLists.txt.
  cmake --build build-windows -j "$jobs" --target windows_tests
  test_start=$SECONDS
  (cd build-windows && ctest --output-on-failure -j "$jobs")
  echo "windows: the tests under Wine took $((SECONDS - test_start)) s"
fi
echo "windows: done in $((SECONDS - start)) s"
