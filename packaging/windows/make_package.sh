#!/usr/bin/env bash
# Packs the cross-built game for Windows: the folder a player unpacks (trebulon.exe, the
# DLLs it needs, media\, CZYTAJ.txt and every licence in licencje\), as the zip
# trebulon-VERSION-windows-x64.zip and as the installer trebulon-VERSION-setup.exe, both
# in the build folder.
# Usage: make_package.sh BUILD_DIR VENDOR_SOURCES
#   BUILD_DIR       the cross build: trebulon.exe, media/, windows/trebulon.ico, and the
#                   DLLs beside the game or in its TREBULON_WINDOWS_PREFIX
#   VENDOR_SOURCES  the pinned source archives, whose licences go in
# Two runs on the same files give the same bytes: every file dated SOURCE_DATE_EPOCH (by
# default the time of the last commit), the files in one order, no other metadata.
set -euo pipefail
build=$(cd "$1" && pwd) sources=$2
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
objdump=x86_64-w64-mingw32-objdump

fail() { echo "make_package.sh: $*" >&2; exit 1; }
[ -f "$build/trebulon.exe" ] || fail "no trebulon.exe in $build"
[ -d "$build/media" ] || fail "no media folder in $build"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
prefix=$(sed -n 's/^TREBULON_WINDOWS_PREFIX:[A-Z]*=//p' "$build/CMakeCache.txt")
[ -n "$version" ] || fail "no project version in $build/CMakeCache.txt"
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  SOURCE_DATE_EPOCH=$(git -C "$root" log -1 --format=%ct 2>/dev/null) || fail "set SOURCE_DATE_EPOCH (not a git tree)"
fi
export SOURCE_DATE_EPOCH

stage=$build/package/Trebulon
rm -rf "$build/package"
mkdir -p "$stage/licencje"

# The DLLs a PE file imports, one name a line.
imports() { "$objdump" -p "$1" | sed -n 's/^[[:space:]]*DLL Name: //p'; }

# DLLs every Windows 10 has; anything else the game imports must be shipped.
system_dll() {
  case "${1,,}" in
    kernel32.dll|user32.dll|gdi32.dll|gdiplus.dll|advapi32.dll|shell32.dll|ole32.dll|\
    oleaut32.dll|ws2_32.dll|mswsock.dll|iphlpapi.dll|bcrypt.dll|msvcrt.dll|opengl32.dll|\
    d3d9.dll|dsound.dll|winmm.dll|psapi.dll|shlwapi.dll|comdlg32.dll|comctl32.dll|shcore.dll|\
    dinput8.dll|xinput1_4.dll|ucrtbase.dll|api-ms-win-crt-*.dll|api-ms-win-core-*.dll|\
    crypt32.dll|dbghelp.dll|version.dll|userenv.dll|uxtheme.dll|dwmapi.dll|imm32.dll|\
    setupapi.dll|hid.dll|cfgmgr32.dll|ntdll.dll|secur32.dll|winhttp.dll|dxgi.dll|d3d11.dll)
      return 0 ;;
  esac
  return 1
}

# Where a DLL to ship is found: beside the game, in the libraries' prefix, or among
# mingw-w64's runtime libraries.
dll_path=("$build")
[ -n "$prefix" ] && dll_path+=("$prefix/bin")
dll_path+=(/usr/lib/gcc/x86_64-w64-mingw32/12-posix /usr/x86_64-w64-mingw32/lib)
find_dll() {
  local dir
  for dir in "${dll_path[@]}"; do
    [ -f "$dir/$1" ] && { echo "$dir/$1"; return 0; }
  done
  return 1
}

# The game and, one after another, every DLL it needs that Windows lacks.
cp "$build/trebulon.exe" "$stage/"
queue=("$stage/trebulon.exe")
while [ ${#queue[@]} -gt 0 ]; do
  file=${queue[0]}
  queue=("${queue[@]:1}")
  for dll in $(imports "$file"); do
    system_dll "$dll" && continue
    [ -f "$stage/$dll" ] && continue
    found=$(find_dll "$dll") || fail "$(basename "$file") needs $dll, which is neither shipped nor part of Windows 10"
    cp "$found" "$stage/$dll"
    queue+=("$stage/$dll")
  done
done

# The debugging information stays home: Debian's runtime DLLs carry theirs, and the
# game's build keeps its own for the build folder. Strip stamps each file with
# SOURCE_DATE_EPOCH (ld would with the time of the link), so every PE file in the
# package carries the commit's time.
for file in "$stage"/*.exe "$stage"/*.dll; do
  x86_64-w64-mingw32-strip --strip-unneeded "$file"
done

cp -r "$build/media" "$stage/media"

# Text for Notepad: UTF-8 with a byte order mark, lines ending in CR LF.
windows_text() { printf '\xef\xbb\xbf'; sed 's/\r$//; s/$/\r/'; }

sed "s/@VERSION@/$version/g" "$here/CZYTAJ.txt" | windows_text >"$stage/CZYTAJ.txt"

# Every licence, each in one file, headed by what it covers.
licence() {
  local name=$1 heading=$2
  shift 2
  { printf '%s\n\n' "$heading"; for part in "$@"; do cat "$part"; printf '\n'; done; } | windows_text \
    >"$stage/licencje/$name.txt"
}
from_archive() {
  local archive=$1 member=$2 out=$3
  tar -xzf "$sources/$archive" -O --wildcards "*/$member" >"$out" || fail "no $member in $sources/$archive"
}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The game's own: the part of the Debian copyright file that speaks of the game itself.
awk '/^Files: \*$/ { on = 1 } /^$/ && on { exit } on' "$root/packaging/copyright" >"$work/trebulon"
licence trebulon "Trebulon: kod, obrazy, dźwięki i hasła gry / the game's code, pictures, sounds and phrases" \
  "$work/trebulon"

from_archive allegro5-5.2.9.1.tar.gz LICENSE.txt "$work/allegro"
licence allegro "Allegro 5.2.9.1 (allegro_monolith-5.2.dll): licencja zlib / zlib licence" "$work/allegro"

from_archive freetype-2.14.3.tar.gz LICENSE.TXT "$work/freetype-licence"
from_archive freetype-2.14.3.tar.gz docs/FTL.TXT "$work/freetype-ftl"
licence freetype "FreeType 2.14.3 (w allegro_monolith-5.2.dll / inside allegro_monolith-5.2.dll), used under the FreeType License (FTL).
Portions of this software are copyright © 2026 The FreeType Project (https://freetype.org). All rights reserved." \
  "$work/freetype-licence" "$work/freetype-ftl"

from_archive libqrencode-4.1.1.tar.gz COPYING "$work/qrencode"
cat >"$work/qrencode-source" <<EOF
libqrencode 4.1.1 (libqrencode.dll) is free software under the GNU Lesser General
Public License, version 2.1 or later, whose text follows. It is built from its source
without changes (only its debugging symbols stripped) as a DLL of its own, which may be
replaced by another build of the library.
Its complete source is the release archive libqrencode-4.1.1.tar.gz,
SHA-256 $(sha256sum "$sources/libqrencode-4.1.1.tar.gz" | cut -d' ' -f1),
from https://github.com/fukuchi/libqrencode/releases/tag/v4.1.1
The same archive is available from the game's developers on request.
EOF
licence libqrencode "libqrencode 4.1.1: LGPL 2.1" "$work/qrencode-source" "$work/qrencode"

licence dejavu "Czcionka DejaVu Sans Bold (media\\verdanab.ttf) / the DejaVu Sans Bold font" \
  /usr/share/doc/fonts-dejavu-core/copyright

cat >"$work/runtime" <<'EOF'
The game and its DLLs are built with mingw-w64 and GCC. Parts of GCC's runtime (libgcc,
libstdc++) and of mingw-w64 (its C runtime start-up code and winpthreads) are linked
into them or shipped beside them as DLLs. GCC's runtime libraries are under the GNU GPL
version 3 with the GCC Runtime Library Exception; mingw-w64's under the licences named
below (winpthreads: an MIT-style licence). Debian's copyright files of both follow.
EOF
licence mingw-w64 "Biblioteki uruchomieniowe GCC i mingw-w64 / GCC and mingw-w64 runtime libraries" \
  "$work/runtime" /usr/share/doc/gcc-mingw-w64-base/copyright /usr/share/doc/mingw-w64-x86-64-dev/copyright

cat >"$work/words" <<'EOF'
media\words.dat, the computer players' word list, is made at build time from the
Polish word list of sjp.pl (Słownik SJP.PL, "Polish Alternative Dictionary"), as Debian
packages it in wpolish: the words the board can show, kept as an automaton. The
dictionary may be used under any of the licences its copyright names; the game uses it
under the Apache License 2.0, whose text follows its copyright.
EOF
licence slownik-sjp "Lista słów komputera (media\\words.dat): słownik SJP.PL / the word list's source dictionary" \
  "$work/words" /usr/share/doc/wpolish/copyright /usr/share/common-licenses/Apache-2.0

# One date, fixed modes, one order: the zip and the installer depend on nothing else.
find "$stage" -type d -exec chmod 755 {} +
find "$stage" -type f -exec chmod 644 {} +
find "$stage" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +

zip=$build/trebulon-$version-windows-x64.zip
rm -f "$zip"
(cd "$build/package" && find Trebulon -type f | LC_ALL=C sort | TZ=UTC zip -q -X -D -9 "$zip" -@)

# The installer's lists of files: each folder once, then its files, in the zip's order;
# and the same removed, each folder after its files and the deeper ones first.
(cd "$stage" && find . -type f | sed 's|^\./||' | LC_ALL=C sort) >"$work/files"
awk 'BEGIN { last = "none" } { dir = $0; sub(/\/?[^\/]*$/, "", dir); gsub(/\//, "\\", dir)
       if (dir != last) { print "  SetOutPath \"$INSTDIR" (dir == "" ? "" : "\\" dir) "\""; last = dir }
       print "  File \"'"$stage"'/" $0 "\"" }' "$work/files" >"$work/install.nsh"
{
  awk '{ gsub(/\//, "\\"); print "  Delete \"$INSTDIR\\" $0 "\"" }' "$work/files"
  awk -F/ '{ path = ""; for (i = 1; i < NF; i++) { path = path (i > 1 ? "\\" : "") $i; print path } }' "$work/files" \
    | LC_ALL=C sort -u -r | awk '{ print "  RMDir \"$INSTDIR\\" $0 "\"" }'
} >"$work/uninstall.nsh"

setup=$build/trebulon-$version-setup.exe
makensis -V2 -INPUTCHARSET UTF8 -DVERSION="$version" \
  -DVERSION_QUAD="$(echo "$version.0.0.0" | cut -d. -f1-4)" -DOUTFILE="$setup" \
  -DICON="$build/windows/trebulon.ico" -DINSTALL_FILES="$work/install.nsh" \
  -DUNINSTALL_FILES="$work/uninstall.nsh" "$here/trebulon.nsi" || fail "makensis failed"

echo "$zip: $(stat -c %s "$zip") bytes"
echo "$setup: $(stat -c %s "$setup") bytes"
