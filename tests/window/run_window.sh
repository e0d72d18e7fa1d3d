#!/usr/bin/env bash
# Runs the real game in a private X server and drives it with xdotool.
# Usage: run_window.sh SCENARIO GAME XCLOSE, where SCENARIO is one of
#   escape      the window opens and draws; Escape held ends the game with status 0
#   close       the window's close button ends the game with status 0
#   fullscreen  F11 on a screen without an 800x600 mode scales the game to the whole
#               screen, and a click on the scaled exit button still ends it
#   fullscreen_start  --fullscreen on such a screen starts the game scaled to the whole
#               screen; F11 then changes nothing, and the scaled exit button ends it
#   no_display  without an X server the game says so and ends with status 1
#   broken_phrases  a phrase file broken in one line that the first stage may never
#               draw stops the game before its window opens: status 1, and stderr names
#               the file and the line
#   own_phrases_bad   --phrases with a list holding a bad line stops the game before
#               its window opens: status 1, and stderr names the list's file and line
#   own_phrases_good  --phrases with a good list: after the title the board shows the
#               pattern of one of the list's phrases, as --check-phrases lays them out
#   idle        left at the table, the game uses little CPU, yet it answers at once:
#               hovering the wheel lights it, a held button charges the meter, Escape
#               ends it
#   sound       with a sound server, the game opens its output stream on it, a spin of
#               the wheel is heard on the server's output, and the game still ends
#               cleanly, having printed nothing (the other scenarios run without a
#               server, play silently, and say so in exactly one line)
#   resize      the window resized to another shape shows the picture scaled, centred
#               and framed in black; a spin and a letter clicked at their scaled places
#               act
#   install     the game installed into a prefix (cmake --install of the game's build
#               folder) starts from another folder, with its icon on the window, shows
#               the table and ends with Escape; and again after the whole prefix has moved
#   keyboard    on the Polish programmer's layout, Space held spins the wheel (until a
#               turn asks for a consonant) and AltGr+l types ł, which the panel takes
#   computer    with --computer 1,2,3 the computer plays alone: the game reaches stage 2
#               by itself; a person's click on WYJŚCIE during a computer's turn does
#               nothing; Escape still ends the game
#   phones      with --phones --listen 127.0.0.1, after the title the join screen shows
#               each seat's code and the audience's (or, in a game built without the
#               phone server, says so); Enter starts the game, F2 held shows the join
#               screen again over the table until it is let go, F3 the audience's code
#               alone, and Escape ends the game
#   resume      a stage played a little, Escape, the game started again: after the title
#               it asks whether to finish the interrupted game; Enter brings back the
#               same board, used keys and money as the screen showed before Escape
#   picture     not a test: plays two letters and saves the table as the PNG named by
#               a fourth argument (the README's screenshot)
# A screenshot of each scenario is left beside the test as window-SCENARIO.png.
set -u
scenario=$1 game=$2 xclose=$3 picture=${4:-}
work=$(mktemp -d)
xvfb_pid= game_pid= pulse_pid=
run_dir=.
unset PULSE_SERVER
# The game keeps what outlives a run (the phrases it played, the game in progress) in
# its state folder: here one of the test's own, never the player's.
export XDG_STATE_HOME="$work/state"

cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null
  [ -n "$pulse_pid" ] && kill "$pulse_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

fail() { echo "FAIL ($scenario): $*"; [ -f "$work/err" ] && sed 's/^/  game: /' "$work/err" | grep -v -e ALSA -e 'AL lib' | head -20; exit 1; }

source "$(dirname "$0")/drive.sh"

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

# A copy of the game beside a copy of its media, to spoil: the game finds its media
# beside its executable.
copy_game() {
  mkdir "$work/game"
  cp "$game" "$work/game/trebulon"
  cp -r "$(dirname "$game")/media" "$work/game/media"
  game="$work/game/trebulon"
}

# Phrase text in the letter code, scrambled as the phrase files store it (byte - 160).
scramble() { LC_ALL=C tr ' A-Za-z' '\200\241-\272\301-\332'; }

# Runs the game with the given arguments until it ends by itself, watching that the
# screen stays empty meanwhile.
run_without_window() {
  local blank shot
  blank=$(xwd -root -silent | md5sum)
  "$game" "$@" >"$work/out" 2>"$work/err" &
  game_pid=$!
  while kill -0 "$game_pid" 2>/dev/null; do
    shot=$(xwd -root -silent | md5sum)
    [ "$shot" = "$blank" ] || fail "something was shown"
  done
}

# The board as --check-phrases prints each phrase of a list: one line of 48 cells per
# phrase, '#' for a letter, '.' for an empty cell.
listed_patterns() {
  "$game" --check-phrases "$1" | awk '/^\|/ {
    gsub(/\|/, ""); n = split($0, cell, " ")
    for (i = 1; i <= n; i++) row = row (cell[i] == "·" ? "." : "#")
    if (++rows == 4) { print row; row = ""; rows = 0 } }'
}

# The board on the screen as the same kind of line: a light tile is a hidden letter.
board_pattern() {
  local format= row col
  for row in 0 1 2 3; do
    for col in $(seq 0 12); do
      [ "$row" -eq 0 ] || [ "$row" -eq 3 ] && { [ "$col" -eq 0 ] || [ "$col" -eq 12 ]; } && continue
      format+="%[fx:p{$((62 + 52 * col + 25)),$((40 + 64 * row + 31))}.r > 0.6 ? 1 : 0]"
    done
  done
  convert "$1" -format "$format" info: | tr 10 '#.'
}

start_game() {
  (cd "$run_dir" && exec "$game" "$@") >"$work/out" 2>"$work/err" &
  game_pid=$!
  window=$(timeout 20 xdotool search --sync --name '^Trebulon$' | head -n1)
  [ -n "$window" ] || fail "no window titled Trebulon appeared"
  xdotool mousemove 400 300
}

# The mean brightness (0..1) of a rectangle WxH+X+Y of the screen.
brightness() {
  xwd -root -silent | convert xwd:- -crop "$1" -colorspace gray -format '%[fx:mean]' info:
}

# A checksum of a rectangle WxH+X+Y of the screen.
region_sum() {
  xwd -root -silent | convert xwd:- -crop "$1" +repage rgb:- | md5sum
}

# A run without a sound server says so in one line on stderr; with one it says nothing.
expect_said() {
  [ -s "$work/out" ] && fail "the game printed on stdout: $(head -c 200 "$work/out")"
  local lines
  lines=$(wc -l <"$work/err")
  [ "$lines" -eq "$1" ] || fail "the game printed $lines lines on stderr, expected $1: $(cat "$work/err")"
}

screenshot() {
  xwd -root -silent | convert xwd:- "window-$scenario.png" || fail "no screenshot"
  colours=$(convert "window-$scenario.png" -crop 800x600+0+0 -format '%k' info:)
  [ "$colours" -gt 8 ] || fail "the window shows only $colours colours"
}

# CPU seconds the game has used: user and system time, in clock ticks, from /proc.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$game_pid/stat"; }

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
    expect_said 1
    grep -q 'sound' "$work/err" || fail "the line on stderr is not about sound: $(cat "$work/err")"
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
  fullscreen_start)
    start_x 1280x1024
    start_game --fullscreen
    wait_for_title
    window=$(xdotool search --name '^Trebulon$' | head -n1)
    size=$(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p')
    [ "$size" = "1280x1024" ] || fail "the full screen is $size, not 1280x1024"
    # The table fills the screen: the board's middle is lit, not black.
    lit=$(brightness 640x400+320+200)
    awk -v b="$lit" 'BEGIN { exit !(b > 0.05) }' || fail "the scaled table is dark ($lit)"
    xdotool keydown F11; sleep 0.2; xdotool keyup F11
    sleep 1
    kill -0 "$game_pid" 2>/dev/null || fail "the game ended at F11"
    window=$(xdotool search --name '^Trebulon$' | head -n1)
    size=$(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p')
    [ "$size" = "1280x1024" ] || fail "after F11 the screen is $size, not 1280x1024"
    xwd -root -silent | convert xwd:- "window-$scenario.png"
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
    expect_said 0
    ;;
  resize)
    start_x 1280x1024
    start_game
    wait_for_title
    xdotool windowsize "$window" 1100 700
    sleep 1
    size=$(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p')
    [ "$size" = "1100x700" ] || fail "the window is $size, not 1100x700"
    fit 1100 700
    play_a_letter
    xwd -root -silent | convert xwd:- -crop 1100x700+0+0 "window-$scenario.png"
    # Scaled by 7/6 and centred: the picture spans x 83..1017, black on either side.
    for bar in 80x700+0+0 80x700+1020+0; do
      mean=$(convert "window-$scenario.png" -crop "$bar" -format '%[fx:mean]' info:)
      [ "$mean" = 0 ] || fail "the frame $bar is not black (mean $mean)"
    done
    colours=$(convert "window-$scenario.png" -crop 930x700+85+0 -format '%k' info:)
    [ "$colours" -gt 8 ] || fail "the scaled picture shows only $colours colours"
    xdotool keydown Escape
    expect_exit 1 0
    xdotool keyup Escape
    ;;
  install)
    cmake --install "$(dirname "$game")" --prefix "$work/prefix" >"$work/install.log" 2>&1 ||
      fail "cmake --install: $(tail -3 "$work/install.log")"
    mkdir "$work/elsewhere"
    run_dir=$work/elsewhere
    start_x 800x600
    for tree in prefix moved; do
      game=$work/$tree/games/trebulon
      start_game
      wait_for_title
      xprop -id "$window" _NET_WM_ICON | grep -q 'Icon (128 x 128)' || fail "the window has no icon"
      screenshot
      xdotool keydown Escape
      expect_exit 1 0
      xdotool keyup Escape
      expect_said 1
      [ "$tree" = prefix ] && mv "$work/prefix" "$work/moved"
    done
    ;;
  resume)
    start_x 800x600
    start_game
    wait_for_title
    play_a_letter
    xdotool mousemove 790 300
    wait_still
    board=$(looks 62 40 676 256) money=$(looks 160 303 480 50) keys=$(looks 40 450 450 68)
    xwd -root -silent | convert xwd:- -crop 800x600+0+0 "window-$scenario-before.png"
    xdotool keydown Escape
    expect_exit 1 0
    xdotool keyup Escape
    kept=$XDG_STATE_HOME/trebulon/game-in-progress.txt
    [ -s "$kept" ] || fail "no game in progress was kept in $kept"
    start_game
    wait_for_title
    xdotool mousemove 790 300
    wait_still
    xwd -root -silent | convert xwd:- -crop 800x600+0+0 "window-$scenario-question.png"
    # The question's panel lies over the board's lower rows and the scoreboard.
    [ "$(looks 160 303 480 50)" != "$money" ] || fail "no question over the table"
    xdotool keydown Return; sleep 0.2; xdotool keyup Return
    wait_still
    screenshot
    [ "$(looks 62 40 676 256)" = "$board" ] || fail "the board is not the one before Escape"
    [ "$(looks 160 303 480 50)" = "$money" ] || fail "the money is not the one before Escape"
    [ "$(looks 40 450 450 68)" = "$keys" ] || fail "the used keys are not the ones before Escape"
    xdotool keydown Escape
    expect_exit 1 0
    xdotool keyup Escape
    [ -s "$kept" ] || fail "the game in progress was not kept after the second Escape"
    ;;
  picture)
    [ -n "$picture" ] || fail "no file named for the picture"
    start_x 800x600
    start_game
    wait_for_title
    play_a_letter
    play_a_letter
    xdotool mousemove 790 300
    wait_still
    xwd -root -silent | convert xwd:- -crop 800x600+0+0 -strip "$picture" || fail "no picture"
    xdotool keydown Escape
    expect_exit 1 0
    xdotool keyup Escape
    ;;
  keyboard)
    # The server keeps the layout after setxkbmap, its only client, leaves: it never resets.
    start_x 800x600
    setxkbmap pl || fail "setxkbmap could not set the Polish layout"
    setxkbmap -query | grep -q 'layout: *pl' || fail "the layout is not Polish"
    start_game
    wait_for_title
    panel=448x68+40+450 wheel=238x228+561+371 key_l=28x34+461+451
    veiled=$(brightness $panel)
    # The letter panel lies under its veil until a spin stops on an amount; STOP and
    # BANKRUT give the wheel to the next player, who spins again. BANKRUT holds the table
    # still for two seconds, keys unread, so a spin waits out three still seconds first.
    for turn in 1 2 3 4 5 6; do
      [ "$turn" -gt 1 ] && wait_still 12
      xdotool keydown space; sleep 0.5; xdotool keyup space
      sleep 0.3
      first=$(region_sum $wheel); sleep 0.3; second=$(region_sum $wheel)
      [ "$first" != "$second" ] || fail "the wheel did not turn after Space was held (turn $turn)"
      [ "$turn" -eq 1 ] && xwd -root -silent | convert xwd:- "window-$scenario-spin.png"
      wait_still
      live=$(brightness $panel)
      awk -v a="$live" -v b="$veiled" 'BEGIN { exit !(a > b * 1.15) }' && break
      [ "$turn" -eq 6 ] && fail "six spins and never a consonant to choose"
    done
    before=$(region_sum $key_l) lit=$(brightness $key_l)
    xdotool key ISO_Level3_Shift+l
    sleep 1
    wait_still
    screenshot
    after=$(region_sum $key_l) dim=$(brightness $key_l)
    echo "key Ł: brightness $lit before, $dim after"
    [ "$before" != "$after" ] || fail "the key of ł did not change"
    awk -v a="$dim" -v b="$lit" 'BEGIN { exit !(a < b) }' || fail "the key of ł was not veiled as used"
    xdotool keydown Escape
    expect_exit 3 0
    xdotool keyup Escape
    ;;
  broken_phrases)
    start_x 800x600
    copy_game
    phrases="$work/game/media/h/hh3.txt"
    printf 'ROK 1999\n' | scramble >>"$phrases"
    bad_line=$(wc -l <"$phrases")
    SECONDS=0
    run_without_window
    expect_exit 1 1
    [ "$SECONDS" -le 5 ] || fail "the refusal took $SECONDS s"
    grep -q "hh3.txt, line $bad_line\$" "$work/err" || fail "stderr does not name hh3.txt, line $bad_line"
    grep "^trebulon:" "$work/err"
    ;;
  own_phrases_bad)
    start_x 800x600
    list="$work/moje-hasla.txt"
    printf '[Miejsce]\nKasprowy Wierch\nRok 1410\n' >"$list"
    SECONDS=0
    run_without_window --phrases "$list"
    expect_exit 1 1
    [ "$SECONDS" -le 5 ] || fail "the refusal took $SECONDS s"
    grep -q "^$list:3: digit 1" "$work/err" || fail "stderr does not name $list:3"
    grep -q "^$list:3: cyfra 1" "$work/err" || fail "stderr does not say it in Polish"
    grep "^$list:3" "$work/err"
    ;;
  own_phrases_good)
    start_x 800x600
    list="$work/moje-hasla.txt"
    printf '[Miejsce]\nKasprowy Wierch\n[Cytat]\nByć albo nie być\n' >"$list"
    patterns=$(listed_patterns "$list")
    [ "$(wc -l <<<"$patterns")" -eq 2 ] || fail "--check-phrases laid out: $patterns"
    start_game --phrases "$list"
    wait_for_title
    screenshot
    shown=$(board_pattern "window-$scenario.png")
    grep -qx -- "$shown" <<<"$patterns" || fail "the board shows $shown, none of: $patterns"
    echo "the board shows $shown"
    xdotool keydown Escape
    expect_exit 1 0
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
  computer)
    start_x 800x600
    start_game --computer 1,2,3
    # The screen never stands still for long while the computer plays: the title's
    # time and the first board's reveal are waited out instead.
    sleep 13
    kill -0 "$game_pid" 2>/dev/null || fail "the game ended by itself"
    # The second stage marker, at (148, 392), lights when stage 2 begins.
    marker_lit() { pixel 154 398 | awk '{ exit !($1 + $2 + $3 > 450) }'; }
    marker_lit && fail "stage 2 is marked before the first stage was played"
    # Every turn is the computer's: the person's click on WYJŚCIE does nothing.
    xdotool mousemove 80 580; sleep 0.3
    xdotool mousedown 1; sleep 0.3; xdotool mouseup 1
    sleep 1
    kill -0 "$game_pid" 2>/dev/null || fail "the person's click on WYJŚCIE ended the game"
    xdotool mousemove 400 300
    # At the designed pace a first stage takes one to five minutes; eight is beyond any
    # seen.
    SECONDS=0
    until marker_lit; do
      kill -0 "$game_pid" 2>/dev/null || fail "the game ended by itself"
      [ "$SECONDS" -lt 480 ] || fail "stage 2 not reached after $SECONDS s"
      sleep 2
    done
    echo "stage 2 reached after $((SECONDS + 15)) s"
    sleep 3
    screenshot
    xdotool keydown Escape
    expect_exit 10 0
    xdotool keyup Escape
    ;;
  phones)
    start_x 800x600
    start_game --phones --listen 127.0.0.1
    wait_for_title
    # The join screen's ground, in its corner, and the seats' colours above the codes.
    join_shown() { pixel 5 5 | awk '{ exit !($1 == 12 && $2 == 30 && $3 == 34) }'; }
    join_shown || fail "no join screen after the title"
    screenshot
    pixel 100 100 | awk '{ exit !($1 == 161 && $2 == 42 && $3 == 42) }' || fail "seat 1's colour is not shown"
    pixel 500 100 | awk '{ exit !($1 == 42 && $2 == 82 && $3 == 166) }' || fail "seat 3's colour is not shown"
    # Each code (the seats' and the audience's), on white with its quiet zone, at least
    # 150 pixels across, reads as its own page on the address asked for, and the game
    # serves that page.
    pixel 22 141 | awk '{ exit !($1 == 255 && $2 == 255 && $3 == 255) }' || fail "no code's quiet zone"
    pixel 179 298 | awk '{ exit !($1 == 255 && $2 == 255 && $3 == 255) }' || fail "a code narrower than 150 px"
    pixel 779 298 | awk '{ exit !($1 == 255 && $2 == 255 && $3 == 255) }' || fail "the audience's code narrower than 150 px"
    zbarimg -q --raw "window-$scenario.png" 2>/dev/null | sort >"$work/codes"
    [ "$(wc -l <"$work/codes")" -eq 4 ] || fail "$(wc -l <"$work/codes") codes read, not 4"
    for seat in 1 2 3 a; do
      grep -Eq "^http://127\.0\.0\.1:[0-9]+/$seat/[0-9a-f]{32}\$" "$work/codes" || fail "no code for $seat"
    done
    page=$(sed -n 1p "$work/codes")
    curl -s --max-time 3 -o /dev/null -w '%{http_code}' "$page" | grep -q '^200$' || fail "$page is not served"
    xdotool key Return
    wait_still
    join_shown && fail "Enter did not start the game"
    xdotool keydown F2
    sleep 1
    join_shown || fail "F2 held does not show the join screen"
    xdotool keyup F2
    sleep 1
    join_shown && fail "the join screen stays after F2 is let go"
    # F3 held: the audience's code alone, large.
    xdotool keydown F3
    sleep 1
    join_shown || fail "F3 held does not show the audience's code"
    xwd -root -silent | convert xwd:- "window-$scenario-f3.png" || fail "no screenshot"
    [ "$(zbarimg -q --raw "window-$scenario-f3.png" 2>/dev/null)" = "$(grep /a/ "$work/codes")" ] ||
      fail "F3's code is not the audience's"
    xdotool keyup F3
    sleep 1
    join_shown && fail "the audience's code stays after F3 is let go"
    xdotool keydown Escape
    expect_exit 10 0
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
