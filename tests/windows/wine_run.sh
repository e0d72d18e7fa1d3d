#!/usr/bin/env bash
# Runs a program of the Windows build under Wine: CTest's emulator for the cross build.
# Usage: wine_run.sh WINEPREFIX PROGRAM [ARG...]. The Wine prefix is private to the
# build and made once, by whichever run comes first; the others wait for it.
set -euo pipefail
export WINEPREFIX=$1
shift
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
mkdir -p "$WINEPREFIX"
if [ ! -f "$WINEPREFIX/.made" ]; then
  exec 9>"$WINEPREFIX.lock"
  flock 9
  if [ ! -f "$WINEPREFIX/.made" ]; then
    wineboot -i >/dev/null 2>&1
    wineserver -w
    touch "$WINEPREFIX/.made"
  fi
  exec 9>&-
fi
exec wine "$@"
