#!/usr/bin/env bash
# Builds the libraries of the Windows build from their pinned sources into a prefix:
# FreeType (static, inside Allegro), Allegro as one DLL with the add-ons the game uses
# (PNG and JPEG through GDI+, WAV without a library) and libqrencode as a DLL (LGPL).
# Usage: build-windows-vendor.sh VENDOR_DIR PREFIX. The caller has checked the archives.
# This file is the recipe: a change to it makes a new prefix.
set -euo pipefail
vendor=$1
prefix=$2
root="$(cd "$(dirname "$0")/.." && pwd)"
toolchain="$root/cmake/mingw-w64.cmake"
jobs=${TREBULON_JOBS:-2}
work="$prefix.work"
rm -rf "$work" "$prefix"
mkdir -p "$work" "$prefix"

# One archive unpacked into the work folder; prints the folder it made.
unpack() {
  tar -xzf "$vendor/$1" -C "$work"
  echo "$work/$(tar -tzf "$vendor/$1" | head -1 | cut -d/ -f1)"
}

# Configures, builds and installs one CMake project into the prefix; prints its time.
build() {
  local name=$1 src=$2 start=$SECONDS
  shift 2
  cmake -S "$src" -B "$work/build-$name" -G "Unix Makefiles" \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DTREBULON_WINDOWS_PREFIX="$prefix" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" "$@" >"$work/$name.log"
  cmake --build "$work/build-$name" -j "$jobs" >>"$work/$name.log"
  cmake --install "$work/build-$name" >>"$work/$name.log"
  echo "windows vendor: $name built in $((SECONDS - start)) s"
}

build freetype "$(unpack freetype-2.14.3.tar.gz)" \
  -DBUILD_SHARED_LIBS=OFF -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON

build allegro "$(unpack allegro5-5.2.9.1.tar.gz)" \
  -DWANT_MONOLITH=ON -DSHARED=ON -DWANT_NATIVE_IMAGE_LOADER=ON -DPREFER_STATIC_DEPS=ON \
  -DWANT_EXAMPLES=OFF -DWANT_DEMO=OFF -DWANT_TESTS=OFF -DWANT_DOCS=OFF \
  -DWANT_IMAGE_PNG=OFF -DWANT_IMAGE_JPG=OFF -DWANT_IMAGE_WEBP=OFF -DWANT_IMAGE_FREEIMAGE=OFF \
  -DWANT_FLAC=OFF -DWANT_VORBIS=OFF -DWANT_OGG_VIDEO=OFF -DWANT_OPUS=OFF -DWANT_MODAUDIO=OFF \
  -DWANT_ACODEC_DYNAMIC_LOAD=OFF -DWANT_MP3=OFF -DWANT_OPENAL=OFF -DWANT_PHYSFS=OFF \
  -DWANT_VIDEO=OFF -DWANT_NATIVE_DIALOG=OFF -DWANT_COLOR=OFF -DWANT_MEMFILE=OFF \
  -DWANT_OPENGL=OFF -DWANT_SHADERS_GL=OFF -DWANT_SHADERS_D3D=OFF \
  -DWANT_PYTHON_WRAPPER=OFF -DWANT_LUAJIT=OFF -DWANT_RELEASE_LOGGING=OFF \
  -DFREETYPE_INCLUDE_DIRS="$prefix/include/freetype2" -DFREETYPE_LIBRARY="$prefix/lib/libfreetype.a"

build qrencode "$(unpack libqrencode-4.1.1.tar.gz)" \
  -DBUILD_SHARED_LIBS=ON -DWITH_TOOLS=OFF -DWITH_TESTS=OFF -DWITHOUT_PNG=ON

rm -rf "$work"
