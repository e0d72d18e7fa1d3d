#!/usr/bin/env bash
# Times a newcomer's first start: clones the committed head of this repository (or the
# commit given) into a fresh folder, with no build folder and no compiler cache, runs
# scripts/play.sh there under a private X server and prints the seconds until the
# game's window exists, with the machine's load beside it, and the processor time the
# set-up and the build took, which a busy machine stretches less than the wall time.
# The Debian packages must already be installed.
#   bash scripts/first_window.sh [COMMIT]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
work="$(mktemp -d)"
# A process and all of its descendants, deepest first: the game and the word list that
# play.sh builds beside it.
end_tree() {
  local child
  for child in $(ps -o pid= --ppid "$1"); do end_tree "$child"; done
  kill "$1" 2>/dev/null || true
}
trap 'end_tree "${game:-0}"; kill "${xvfb:-}" 2>/dev/null || true; wait 2>/dev/null || true; rm -rf "$work"' EXIT

# A private X server on a free display.
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
exec 3>&-
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
export DISPLAY=":$(cat "$work/display")"

git clone --quiet --no-local "$root" "$work/clone"
git -C "$work/clone" checkout --quiet "$(git -C "$root" rev-parse "${1:-HEAD}")"
unset CMAKE_CXX_COMPILER_LAUNCHER CMAKE_C_COMPILER_LAUNCHER
export XDG_STATE_HOME="$work/state"
# One client that hears every window mapped on the screen: each new connection to Xvfb
# costs it some 40 ms of processor time, so asking ten times a second whether the window
# is there would take a third of a core from the build being timed.
exec 4< <(xev -root -event substructure)
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
start=$(date +%s.%N)
( cd "$work/clone" && exec bash scripts/play.sh ) >"$work/play.log" 2>&1 &
game=$!
until read -r -t 1 line <&4 && [[ "$line" == MapNotify* ]]; do
  if ! kill -0 "$game" 2>/dev/null; then
    cat "$work/play.log" >&2
    echo "the game ended before its window showed" >&2
    exit 1
  fi
done
end=$(date +%s.%N)
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
# The game runs in the process that ran play.sh, which kept the processor time of every
# step it waited for; the word list built beside the game is not among them.
ticks=$(getconf CLK_TCK)
awk -v t="$ticks" '{ printf "set-up and build: %.1f s of processor time\n", ($16 + $17) / t }' "/proc/$game/stat"
awk -v s="$start" -v e="$end" 'BEGIN { printf "first window after %.1f s\n", e - s }'
