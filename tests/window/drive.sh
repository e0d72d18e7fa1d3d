# The helpers that drive the real game in a private X server: starting Xvfb, waiting for
# the screen to stand still, looking at parts of the canvas, pressing at them, playing a
# letter, waiting for the game to end. Sourced by the scripts that run the game, which
# give them $work (a folder of their own), $game_pid (the game's process) and fail.

# Starts Xvfb on a free display with a screen of the given size, and any further options.
# -noreset: by default the server resets whenever its last client leaves, forgetting any
# keyboard layout set, and refuses a connection that arrives meanwhile; the screenshots
# connect and leave many times a second.
start_x() {
  Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp -noreset "${@:2}" 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
  done
  [ -s "$work/display" ] || fail "Xvfb did not start"
  export DISPLAY=":$(head -n1 "$work/display")"
}

# Waits until the screen has stood still for the given quarters of a second (4 unless told).
wait_still() {
  local last= same=0 shot
  for _ in $(seq 120); do
    kill -0 "$game_pid" 2>/dev/null || fail "the game ended by itself"
    shot=$(xwd -root -silent | md5sum)
    if [ "$shot" = "$last" ]; then
      same=$((same + 1))
      [ "$same" -ge "${1:-4}" ] && return
    else
      same=0
    fi
    last=$shot
    sleep 0.25
  done
  fail "the screen never stood still"
}

# The game shows its title for eight and a half seconds, then reveals the first phrase's
# tiles (up to 2.4 s), and reads no key meanwhile. Past the title, the screen standing
# still for a second means the main loop is waiting for the players.
wait_for_title() {
  sleep 9.5
  wait_still
}

# Where the 800x600 picture lies in a window of the given size: scaled to fit, centred.
fit() {
  read -r scale left top < <(awk -v w="$1" -v h="$2" \
    'BEGIN { s = w / 800 < h / 600 ? w / 800 : h / 600; print s, (w - 800 * s) / 2, (h - 600 * s) / 2 }')
}
scale=1 left=0 top=0

# The screen position of a canvas position.
at() {
  awk -v x="$1" -v y="$2" -v s="$scale" -v l="$left" -v t="$top" \
    'BEGIN { printf "%d %d", l + x * s, t + y * s }'
}

# A fingerprint of what the screen shows of a canvas rectangle X Y W H.
looks() {
  local x y x2 y2
  read -r x y < <(at "$1" "$2")
  read -r x2 y2 < <(at "$(($1 + $3))" "$(($2 + $4))")
  xwd -root -silent | convert xwd:- -crop "$((x2 - x))x$((y2 - y))+$x+$y" rgb:- | md5sum
}

# A held click at a canvas position; the game reads held buttons, not clicks.
press() {
  xdotool mousemove $(at "$1" "$2"); sleep 0.3
  xdotool mousedown 1; sleep 0.15; xdotool mouseup 1
}

# Spins the wheel with a short press and clicks a consonant, at their places on the
# screen, until a letter is taken (STOP or BANKRUT pass the turn, and the click on the
# veiled panel does nothing). Every spin must turn the wheel. A STOP holds the game for
# two seconds, so the screen must stand still for longer than that.
consonants=(18 23 24 26 14 17 15 28 30 22 6 4 3 10)  # N R S T K M L W Z P D C B G, each tried once
play_a_letter() {
  local key x y before
  while [ ${#consonants[@]} -gt 0 ]; do
    key=${consonants[0]}
    consonants=("${consonants[@]:1}")
    xdotool mousemove $(at 702 470); sleep 0.5
    before=$(looks 600 400 190 190)
    press 702 470
    wait_still 9
    [ "$(looks 600 400 190 190)" != "$before" ] || fail "the wheel did not turn"
    x=$((40 + 28 * ((key - 1) % 16) + 14)) y=$((450 + 34 * ((key - 1) / 16) + 17))
    xdotool mousemove $(at "$x" "$y"); sleep 0.5
    before=$(looks $((x - 13)) $((y - 16)) 26 32)
    press "$x" "$y"
    wait_still 9
    [ "$(looks $((x - 13)) $((y - 16)) 26 32)" != "$before" ] && return
  done
  fail "no letter was taken, and every consonant was tried"
}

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
