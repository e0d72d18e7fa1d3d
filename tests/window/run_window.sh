#!/usr/bin/env bash
# Runs the real game in a private X server and drives it with xdotool.
# Usage: run_window.sh SCENARIO GAME XCLOSE, where SCENARIO is one of
#   escape      the window opens and draws; Escape held ends the game with status 0
#   close       the window's close button ends the game with status 0
#   fullscreen  F11 on a screen without an 800x600 mode scales the game to the whole
#               screen, and a click on the scaled exit button still ends it
#   no_display  without an X server the game says so and ends with status 1
#   idle        left at the table, the game uses little CPU, yet it answers at once:
#               hovering the wheel lights it, a held button charges the meter, Escape
#               ends it
#   sound       with a sound server, the game opens its output stream on it, a spin of
#               the wheel is heard on the server's output, and the game still ends
#               cleanly (the other scenarios run without a server, and play silently)
# A screenshot of each scenario is left beside the test as window-SCENARIO.png.
set -u
scenario=$1 game=$2 xclose=$3
work=$(mktemp -d)
xvfb_pid= game_pid= pulse_pid=
unset PULSE_SERVER

cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null
  [ -n "$pulse_pid" ] && kill "$pulse_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

fail() { echo "FAIL ($scenario): $*"; [ -f "$work/err" ] && sed 's/^/  game: /' "$work/err" | grep -v -e ALSA -e 'AL lib' | head -20; exit 1; }

# Starts Xvfb on a free display with a screen of the given size.
start_x() {
  Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
  done
  [ -s "$work/display" ] || fail "Xvfb did not start"
  export DISPLAY=":$(head -n1 "$work/display")"
}

# Starts a private PulseAudio server whose only output is a null sink.
start_sound() {
  pulseaudio --daemonize=no --exit-idle-time=-1 --disallow-exit -n --use-pid-file=no \
    -L "module-null-sink sink_name=testsink" \
    -L "module-native-protocol-unix socket=$work/native auth-anonymous=1" >"$work/pulse.log" 2>&1 &
  pulse_pid=$!
  export PULSE_SERVER="unix:$work/native"
  for _ in $(seq 50); do
    pactl info >/dev/null 2>&1 && return
    sleep 0.1
  done
  fail "PulseAudio did not start"
}

start_game() {
  "$game" >"$work/out" 2>"$work/err" &
  game_pid=$!
  window=$(timeout 20 xdotool search --sync --name '^Trebulon$' | head -n1)
  [ -n "$window" ] || fail "no window titled Trebulon appeared"
  xdotool mousemove 400 300
}

# The game shows its title for eight and a half seconds, then reveals the first phrase's
# tiles (up to 2.4 s), and reads no key meanwhile. Past the title, the screen standing
# still for a second means the main loop is waiting for the players.
wait_for_title() {
  sleep 9.5
  local last= same=0 shot
  for _ in $(seq 120); do
    kill -0 "$game_pid" 2>/dev/null || fail "the game ended by itself"
    shot=$(xwd -root -silent | md5sum)
    if [ "$shot" = "$last" ]; then
      same=$((same + 1))
      [ "$same" -ge 4 ] && return
    else
      same=0
    fi
    last=$shot
    sleep 0.25
  done
  fail "the screen never stood still after the title"
}

screenshot() {
  xwd -root -silent | convert xwd:- "window-$scenario.png" || fail "no screenshot"
  colours=$(convert "window-$scenario.png" -crop 800x600+0+0 -format '%k' info:)
  [ "$colours" -gt 8 ] || fail "the window shows only $colours colours"
}

# CPU seconds the game has used: user and system time, in clock ticks, from /proc.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$game_pid/stat"; }

# The colour of a screen pixel as "r g b".
pixel() {
  xwd -root -silent | convert xwd:- -format "%[fx:int(255*u.r)] %[fx:int(255*u.g)] %[fx:int(255*u.b)]" \
    -crop "1x1+$1+$2" info: 2>/dev/null
}

# Waits up to a second for a screen pixel to pass an awk test of r, g and b.
wait_for_pixel() {
  local x=$1 y=$2 test=$3
  for _ in $(seq 20); do
    pixel "$x" "$y" | awk "{ r = \$1; g = \$2; b = \$3; exit !($test) }" && return 0
    sleep 0.05
  done
  return 1
}

# Waits up to the given seconds for the game to end, and checks its status.
expect_exit() {
  local limit=$1 expected=$2 start=$SECONDS
  for _ in $(seq $((limit * 20))); do
    kill -0 "$game_pid" 2>/dev/null || break
    sleep 0.05
  done
  kill -0 "$game_pid" 2>/dev/null && fail "the game still runs after $limit s"
  wait "$game_pid"
  local status=$?
  game_pid=
  [ "$status" -eq "$expected" ] || fail "exit status $status, expected $expected"
}

case "$scenario" in
  escape)
    start_x 800x600
    start_game
    sleep 2
    screenshot
    wait_for_title
    xdotool keydown Escape
    expect_exit 1 0
    xdotool keyup Escape
    ;;
  close)
    start_x 800x600
    start_game
    wait_for_title
    screenshot
    "$xclose" "$window" || fail "could not send the close message"
    expect_exit 1 0
    ;;
  fullscreen)
    start_x 1280x1024
    start_game
    wait_for_title
    xdotool keydown F11; sleep 0.2; xdotool keyup F11
    sleep 2
    kill -0 "$game_pid" 2>/dev/null || fail "the game ended at F11"
    window=$(xdotool search --name '^Trebulon$' | head -n1)
    size=$(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p')
    [ "$size" = "1280x1024" ] || fail "the full screen is $size, not 1280x1024"
    xwd -root -silent | convert xwd:- "window-$scenario.png"
    # The canvas is scaled by 1.6 and centred: the exit button's (80, 580) is at (128, 960).
    xdotool mousemove 128 960; sleep 0.2
    xdotool mousedown 1; sleep 0.2; xdotool mouseup 1
    expect_exit 1 0
    ;;
  sound)
    start_sound
    start_x 800x600
    start_game
    sleep 2
    pactl list short clients | grep -q trebulon || fail "the game is no client of the sound server"
    pactl list short sink-inputs | grep -q . || fail "the game opened no output stream"
    wait_for_title
    parec -d testsink.monitor --raw --format=s16le --rate=44100 --channels=2 >"$work/heard.raw" &
    recorder=$!
    sleep 1
    # A short press on the wheel: a one-tick spin, its clicks and its knock.
    xdotool mousemove 702 470; sleep 0.3
    xdotool mousedown 1; sleep 0.1; xdotool mouseup 1
    sleep 4
    kill "$recorder"; wait "$recorder" 2>/dev/null
    # The wheel may still turn, or a STOP may hold the game for two seconds.
    peak=$(sox -t raw -r 44100 -e signed -b 16 -c 2 "$work/heard.raw" -n stats 2>&1 |
           awk '/^Pk lev dB/ { print $4 }')
    echo "loudest sound heard: $peak dB"
    awk -v p="$peak" 'BEGIN { exit !(p != "" && p != "-inf" && p > -40 && p < 0) }' ||
      fail "the spin was not heard (peak $peak dB)"
    xdotool keydown Escape
    expect_exit 3 0
    xdotool keyup Escape
    ;;
  idle)
    start_x 800x600
    start_game
    wait_for_title
    xdotool mousemove 300 150
    sleep 1
    # A busy loop burns a whole core on any machine; resting costs next to nothing.
    hz=$(getconf CLK_TCK)
    ticks=$(cpu_ticks) start=$(date +%s.%N)
    sleep 4
    share=$(awk -v a="$ticks" -v b="$(cpu_ticks)" -v s="$start" -v e="$(date +%s.%N)" -v hz="$hz" \
            'BEGIN { printf "%.3f", (b - a) / hz / (e - s) }')
    echo "the idle table used $share of a core"
    awk -v s="$share" 'BEGIN { exit !(s < 0.33) }' || fail "the idle table used $share of a core"
    # The wheel under the overlay keeps 225/255 of its colour; lit, it shows it all.
    read -r r g b < <(pixel 702 440)
    dimmed=$((r + g + b))
    xdotool mousemove 702 470
    wait_for_pixel 702 440 "r + g + b > $dimmed + 10" || fail "the wheel did not light under the pointer"
    # The power meter's ticks are cyan, from (0, 100, 100) on.
    xdotool mousedown 1
    wait_for_pixel 405 398 "r < 40 && g >= 90 && b >= 90" || fail "a held button did not charge the meter"
    xdotool mouseup 1
    screenshot
    xdotool keydown Escape
    expect_exit 2 0
    xdotool keyup Escape
    ;;
  no_display)
    export DISPLAY=:99999
    "$game" >"$work/out" 2>"$work/err" &
    game_pid=$!
    expect_exit 10 1
    grep -q display "$work/err" || fail "no message about the display on stderr"
    ;;
  *)
    fail "unknown scenario"
    ;;
esac
echo "ok: $scenario"
