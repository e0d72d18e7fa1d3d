#!/usr/bin/env bash
# Not a test: the figures of the Windows game under Wine beside the same game on Linux,
# in one run, in one private X server, each measured from outside the game:
#   - the time from the start to the first frame of the title (median of three starts);
#   - the share of a core the game uses resting at the table for 10 s (under Wine with
#     Wine's own processes of the run: the server and the desktop);
#   - a full-charge spin: the wheel's frames on the screen and the time per frame, Wine's
#     against Linux's, whose spin keeps its designed rests (build/live_benchmark);
#   - the sizes of the zip and the installer.
# Usage: wine_benchmark.sh NATIVE_BUILD WINDOWS_BUILD (the native build's screen_watch,
# from tests/browser, watches the screen).
set -u
native=$(cd "$1" && pwd) windows=$(cd "$2" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
watch=$native/screen_watch
work=$(mktemp -d)
xvfb_pid= game_pid=
export HOME=$work/home WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export XDG_STATE_HOME=$work/state
unset PULSE_SERVER
mkdir -p "$HOME"

cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null
  wineserver -k 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "wine_benchmark: $*" >&2; exit 1; }
[ -x "$watch" ] || fail "no $watch: cmake --build $native --target screen_watch"
[ -f "$windows/trebulon.exe" ] || fail "no $windows/trebulon.exe"

source "$here/../window/drive.sh"

# A black root window, so that only the game's own pictures count as a change.
start_x 800x600 -br

ms_now() { date +%s%3N; }

# Starts the given system's game with --new (no question about a kept game).
start_game() {
  if [ "$1" = linux ]; then
    "$native/trebulon" --new >"$work/out" 2>"$work/err" &
  else
    wine "$windows/trebulon.exe" --new >"$work/out" 2>"$work/err" &
  fi
  game_pid=$!
}

stop_game() {
  kill "$game_pid" 2>/dev/null
  wait "$game_pid" 2>/dev/null
  game_pid=
}

# Milliseconds from the start to the first change in the title's middle.
first_frame() {
  local started changed
  coproc watcher { "$watch" change 200 150 400 300 30000; }
  read -r _ <&"${watcher[0]}"
  started=$(ms_now)
  start_game "$1"
  read -r changed <&"${watcher[0]}"
  wait "$watcher_PID" 2>/dev/null
  [ "$changed" = timeout ] && fail "$1: no title within 30 s"
  awk -v a="$started" -v b="$changed" 'BEGIN { printf "%.0f", b - a }'
  stop_game "$1"
}

median() { tr ' ' '\n' | sort -n | sed -n 2p; }

# The CPU clock ticks of the game, and under Wine of every process of this prefix.
ticks() {
  local pids=$game_pid pid total=0
  if [ "$1" = wine ]; then
    pids=$(grep -l -a -s "WINEPREFIX=$WINEPREFIX" /proc/[0-9]*/environ | cut -d/ -f3)
  fi
  for pid in $pids; do
    total=$((total + $(awk '{ print $14 + $15 }' "/proc/$pid/stat" 2>/dev/null || echo 0)))
  done
  echo "$total"
}

# The share of a core used at the table over 10 s, pointer away from everything.
idle_share() {
  local before after hz
  hz=$(getconf CLK_TCK)
  xdotool mousemove 790 300
  wait_still 8
  before=$(ticks "$1")
  sleep 10
  after=$(ticks "$1")
  awk -v t=$((after - before)) -v hz="$hz" 'BEGIN { printf "%.1f", 100 * t / hz / 10 }'
}

# A full charge on the wheel, and the wheel's frames until it stands still: "frames ms".
spin() {
  local result
  xdotool mousemove 702 470
  wait_still 4
  coproc spinner { "$watch" frames 600 400 190 190 1500 120000; }
  read -r _ <&"${spinner[0]}"
  xdotool mousedown 1; sleep 1.6; xdotool mouseup 1
  read -r result <&"${spinner[0]}"
  wait "$spinner_PID" 2>/dev/null
  [ "$result" = timeout ] && fail "$1: the wheel did not stop within 120 s"
  echo "$result" | awk '{ printf "%d %.0f", $3, $2 - $1 }'
}

wineboot -i >/dev/null 2>&1
wineserver -w
# Wine's server stays up between the runs, as Windows itself would be.
wineserver -p &
sleep 1
declare -A first idle frames took
for system in linux wine; do
  runs=
  for _ in 1 2 3; do runs+=" $(first_frame "$system")"; done
  first[$system]=$(echo "$runs" | median)
  start_game "$system"
  sleep 9.5
  wait_still
  idle[$system]=$(idle_share "$system")
  read -r frames[$system] took[$system] < <(spin "$system")
  xdotool keydown Escape; sleep 0.3; xdotool keyup Escape
  sleep 2
  stop_game "$system"
done

echo "The game on Linux and under Wine 8 (the Windows build), one private X server, this machine:"
printf '  %-44s %10s %10s\n' "" Linux Wine
printf '  %-44s %8s ms %7s ms   %.2f x (target at most 1.2 x)\n' "first title frame after the start (median of 3)" \
  "${first[linux]}" "${first[wine]}" "$(awk -v a="${first[wine]}" -v b="${first[linux]}" 'BEGIN { print a / b }')"
printf '  %-44s %9s %% %9s %%   (target at most 1 %%)\n' "a core's share, resting at the table (10 s)" \
  "${idle[linux]}" "${idle[wine]}"
printf '  %-44s %10s %10s\n' "a full-charge spin: the wheel's frames seen" "${frames[linux]}" "${frames[wine]}"
printf '  %-44s %8s ms %7s ms\n' "  from its first frame to its last" "${took[linux]}" "${took[wine]}"
awk -v fl="${frames[linux]}" -v tl="${took[linux]}" -v fw="${frames[wine]}" -v tw="${took[wine]}" 'BEGIN {
  l = tl / (fl - 1); w = tw / (fw - 1)
  printf "  %-44s %7.2f ms %7.2f ms   Wine at %.2f x the pace on Linux\n",
         "  time per frame", l, w, w / l }'
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$windows/CMakeCache.txt")
for file in "$windows/trebulon-$version-windows-x64.zip" "$windows/trebulon-$version-setup.exe"; do
  [ -f "$file" ] && awk -v n="$(stat -c %s "$file")" -v f="$(basename "$file")" \
    'BEGIN { printf "  %-44s %7.2f MB   (at most 10 MB)\n", f, n / 1e6 }'
done
