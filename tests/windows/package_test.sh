#!/usr/bin/env bash
# Tests what a Windows player gets, under Wine, with one Wine prefix made for the run
# whose user is called Łukasz:
#   reproducible  the executable built again and the package made again give the same
#                 zip and installer, byte for byte; the executable carries no link time,
#                 runs without a console, and holds its icon, version and manifest
#   zip           the game unpacked from the zip into C:\Gry\Koło shows the title, then
#                 the table; a held spin turns the wheel and a letter is taken; Escape
#                 ends it with status 0, leaving the kept game in %LOCALAPPDATA%\Trebulon;
#                 started again, it asks "Dokończyć przerwaną grę?", and Enter brings the
#                 same board back
#   phones        --phones --listen 127.0.0.1:PORT: three phone pages in chromium join
#                 through the join screen's codes and play a letter; Escape tells them
#                 "Gra zakończona" (tests/windows/phones_test.mjs)
#   installer     /S installs into %LOCALAPPDATA%\Programs\Trebulon with the Start menu's
#                 three entries and the entry among installed programs; the installed game
#                 starts and ends with Escape; /S uninstalls it all but the player's state
# Usage: package_test.sh BUILD_DIR VENDOR_SOURCES [SCENARIO...]; every scenario unless
# named. The screenshots are left in BUILD_DIR/wine-tests.
set -u
build=$(cd "$1" && pwd) sources=$2
shift 2
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
scenarios=${*:-reproducible zip phones installer}
scenario=start
work=$(mktemp -d)
shots=$build/wine-tests
xvfb_pid= game_pid=

# Wine's own folders, its profile and the links it makes to the home folder's desktop all
# stay in the test's folder; the user name has Polish letters.
export HOME=$work/home USER=Łukasz USERNAME=Łukasz LOGNAME=Łukasz
export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset PULSE_SERVER
mkdir -p "$HOME"
profile=$WINEPREFIX/drive_c/users/Łukasz
state=$profile/AppData/Local/Trebulon

cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null
  wineserver -k 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

fail() { echo "FAIL ($scenario): $*"; [ -f "$work/err" ] && sed 's/^/  game: /' "$work/err" | grep -v -e ALSA -e 'AL lib' -e '^$' | head -20; exit 1; }

source "$root/tests/window/drive.sh"

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
zip=$build/trebulon-$version-windows-x64.zip
setup=$build/trebulon-$version-setup.exe
[ -f "$zip" ] && [ -f "$setup" ] || fail "no $zip or $setup: make the package first"
rm -rf "$shots"
mkdir -p "$shots"

# Starts the game under Wine from the test's folder, by its Windows path. Wine centres
# the window, its frame and caption drawn around the 800x600 picture, on the 1024x768
# screen (on one of 800x600 it would shrink the picture's area to fit them); left and
# top place the helpers' canvas positions there.
start_game() {
  (cd "$work" && exec wine "$@") >"$work/out" 2>"$work/err" &
  game_pid=$!
  # Wine makes and drops windows of its own meanwhile, which xdotool's waiting search
  # can trip over: ask again until the game's window is there.
  window=
  for _ in $(seq 300); do
    window=$(xdotool search --name '^Trebulon$' 2>/dev/null | head -n1)
    [ -n "$window" ] && break
    kill -0 "$game_pid" 2>/dev/null || fail "the game ended by itself"
    sleep 0.2
  done
  [ -n "$window" ] || fail "no window titled Trebulon appeared within 60 s"
  left= top=
  for _ in $(seq 50); do
    read -r left top < <(xwininfo -root -tree 2>/dev/null | awk '/ 800x600\+/ { n = split($NF, p, "+"); print p[n - 1], p[n]; exit }')
    [ -n "$left" ] && break
    sleep 0.1
  done
  [ -n "$left" ] || fail "no 800x600 area for the picture in the window"
  xdotool mousemove $(at 400 300)
}

# The pointer on the canvas' right edge, away from everything that lights up.
pointer_away() { xdotool mousemove $(at 790 300); }

# Waits up to 30 s for the game's first picture: Wine takes some seconds to bring up
# Direct3D, and the window stays black meanwhile.
wait_for_picture() {
  for _ in $(seq 150); do
    kill -0 "$game_pid" 2>/dev/null || fail "the game ended by itself"
    [ "$(xwd -root -silent | convert xwd:- -crop "800x600+$left+$top" -format '%k' info:)" -gt 8 ] && return
    sleep 0.2
  done
  fail "the window stayed without a picture for 30 s"
}

shot() {
  xwd -root -silent | convert xwd:- -crop "800x600+$left+$top" +repage "$shots/$scenario-$1.png" || fail "no screenshot"
  colours=$(convert "$shots/$scenario-$1.png" -format '%k' info:)
  [ "$colours" -gt 8 ] || fail "the screen shows only $colours colours ($1)"
}

# Escape held until the game ends, with status 0; then Wine's own processes end too, so
# that the next start begins afresh.
escape_ends() {
  xdotool keydown Escape
  expect_exit 10 0
  xdotool keyup Escape
  wineserver -w
}

# A Windows path as Wine's folder on this machine.
unix_path() { winepath -u "$1" 2>/dev/null; }

# Packs the build anew.
package() {
  bash "$root/packaging/windows/make_package.sh" "$build" "$sources" >"$work/package.log" 2>&1 \
    || fail "the package was not made: $(cat "$work/package.log")"
}

# The package of this commit, then the executable (and its icon) built and packed again.
reproducible() {
  local before after exe=$build/trebulon.exe
  package
  before=$(sha256sum "$zip" "$setup" | cut -d' ' -f1)
  rm -f "$exe" "$build/windows/trebulon.ico"
  cmake --build "$build" --target trebulon >"$work/build.log" 2>&1 || fail "the game did not build again: $(tail "$work/build.log")"
  package
  after=$(sha256sum "$zip" "$setup" | cut -d' ' -f1)
  [ "$before" = "$after" ] || fail "the zip or the installer differs when made again"
  x86_64-w64-mingw32-objdump -p "$exe" >"$work/pe"
  grep -q '^Time/Date[[:space:]]*Thu Jan  1 00:00:00 1970' "$work/pe" || fail "the executable carries a link time: $(grep Time/Date "$work/pe")"
  grep -q '^Subsystem.*(Windows GUI)' "$work/pe" || fail "the executable would open a console window"
  x86_64-w64-mingw32-windres -i "$exe" -O rc >"$work/resources" 2>/dev/null
  for want in 'RT_GROUP_ICON' "VALUE \"ProductName\", \"Trebulon\"" "VALUE \"ProductVersion\", \"$version\"" \
              'FileDescription", L"Trebulon - gra' 'level=""asInvoker""' 'dpiAware'; do
    grep -qF "$want" "$work/resources" || fail "the executable's resources lack $want"
  done
}

zip_game() {
  local folder board money keys kept=$state/game-in-progress.txt
  folder=$(unix_path 'C:\Gry\Koło')
  mkdir -p "$folder"
  unzip -q "$zip" -d "$folder" || fail "the zip does not unpack"
  local game='C:\Gry\Koło\Trebulon\trebulon.exe'
  start_game "$game"
  wait_for_picture
  shot title
  wait_for_title
  shot table
  play_a_letter
  pointer_away
  wait_still
  board=$(looks 62 40 676 256) money=$(looks 160 303 480 50) keys=$(looks 40 450 450 68)
  shot letter
  escape_ends
  [ -s "$kept" ] || fail "no game in progress was kept in $kept"
  start_game "$game"
  wait_for_picture
  wait_for_title
  pointer_away
  wait_still
  shot question
  [ "$(looks 160 303 480 50)" != "$money" ] || fail "no question over the table"
  xdotool keydown Return; sleep 0.2; xdotool keyup Return
  wait_still
  shot resumed
  [ "$(looks 62 40 676 256)" = "$board" ] || fail "the board is not the one before Escape"
  [ "$(looks 160 303 480 50)" = "$money" ] || fail "the money is not the one before Escape"
  [ "$(looks 40 450 450 68)" = "$keys" ] || fail "the used keys are not the ones before Escape"
  escape_ends
}

phones() {
  local folder
  folder=$(unix_path 'C:\Gry\Koło')
  [ -d "$folder/Trebulon" ] || { mkdir -p "$folder"; unzip -q "$zip" -d "$folder"; }
  node "$here/phones_test.mjs" 'C:\Gry\Koło\Trebulon\trebulon.exe' "$shots" >"$work/phones.log" 2>&1
  local status=$?
  sed 's/^/  /' "$work/phones.log" | grep -v -e ALSA -e 'AL lib'
  wineserver -k 2>/dev/null
  [ $status -eq 0 ] || fail "the phones' test failed"
}

installer() {
  local installed=$profile/AppData/Local/Programs/Trebulon menu="$profile/AppData/Roaming/Microsoft/Windows/Start Menu/Programs"
  local key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Trebulon'
  mkdir -p "$state"
  echo kept >"$state/marker"
  (cd "$work" && wine "$setup" /S) || fail "the silent install failed"
  wineserver -w
  [ -f "$installed/trebulon.exe" ] && [ -f "$installed/media/words.dat" ] && [ -f "$installed/CZYTAJ.txt" ] \
    || fail "the game is not installed in $installed"
  for entry in "Trebulon" "Trebulon - gra z komputerem" "Trebulon - gra z telefonami"; do
    [ -f "$menu/$entry.lnk" ] || fail "no Start menu entry \"$entry\""
  done
  tr -d '\0' <"$menu/Trebulon - gra z komputerem.lnk" | grep -qa -- '--computer 2,3' \
    || fail "the entry for the game with the computer does not start it so"
  tr -d '\0' <"$menu/Trebulon - gra z telefonami.lnk" | grep -qa -- '--phones' \
    || fail "the entry for the game with phones does not start it so"
  wine reg query "$key" >"$work/key" 2>/dev/null || fail "not among installed programs"
  for value in DisplayName DisplayVersion DisplayIcon EstimatedSize Publisher UninstallString; do
    grep -q "$value" "$work/key" || fail "the uninstall entry lacks $value"
  done
  start_game 'C:\users\Łukasz\AppData\Local\Programs\Trebulon\trebulon.exe'
  wait_for_picture
  shot title
  wait_for_title
  shot table
  escape_ends
  (cd "$work" && wine "$installed/uninstall.exe" /S) || fail "the silent uninstall failed"
  # The uninstaller runs a copy of itself and returns at once: wait for the copy.
  wineserver -w
  [ -e "$installed" ] && fail "the uninstaller left $(find "$installed" | head -3)"
  ls "$menu"/Trebulon*.lnk >/dev/null 2>&1 && fail "the uninstaller left the Start menu entries"
  wine reg query "$key" >/dev/null 2>&1 && fail "the uninstaller left the entry among installed programs"
  [ -f "$state/marker" ] || fail "the uninstaller removed the player's state"
}

for scenario in $scenarios; do
  case "$scenario" in
    reproducible) reproducible ;;
    zip|installer|phones)
      if [ ! -f "$WINEPREFIX/system.reg" ]; then
        wineboot -i >/dev/null 2>&1 || fail "wineboot failed"
        wineserver -w
        [ -d "$profile" ] || fail "the Wine profile is not $profile"
      fi
      if [ "$scenario" != phones ] && [ -z "$xvfb_pid" ]; then
        start_x 1024x768
      fi
      case "$scenario" in
        zip) zip_game ;;
        installer) installer ;;
        phones) phones ;;
      esac
      ;;
    *) fail "unknown scenario" ;;
  esac
  echo "ok: $scenario"
done
