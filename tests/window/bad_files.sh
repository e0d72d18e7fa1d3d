#!/usr/bin/env bash
# Runs the real game on a copy of its media with one file spoilt at a time, in a private
# X server, and checks what a player would meet. Usage: bad_files.sh GAME
#
# Every picture and the font, missing, cut in half or garbage, and every sample missing
# or garbage: status 1 and a message naming the file. A sample cut in half still loads
# (the sound's header says how long it is, and the rest plays as silence or is cut
# short), so the game plays. Every phrase file missing, empty, a single line without a
# line feed, a line of 200 letters, a byte outside the letter code, plain unscrambled
# text, 10 MB of random bytes or a folder: status 1, naming the file, before the window
# opens. A phrase file with CR LF line ends, or a valid one of 10 MB, plays.
# The memory of played phrases garbage, cut short, a folder in its place, or a state
# folder that cannot be made (a file in its place): the game plays, saying one line
# about it, and a damaged file is kept aside under another name.
# The game in progress kept in the state folder, cut short, garbage, from another
# version, with a number out of its range or naming a phrase that no list holds: the
# game plays, saying one line that names the file, which is set aside (renamed, never
# deleted); a state folder that cannot be made: the game plays, saying one line.
# "Plays" means the title shows within $plays_seconds, with nothing said on stderr but
# the one line a machine without sound earns (the title is drawn only once every file
# has loaded); a refusal comes within $refuse_seconds. The computer players' word list
# missing, cut in half or garbage: status 1 naming it when a trudny computer plays, and
# a game without a computer never reads it, so it plays.
# TIMING=1 prints each case's outcome and time.
set -u
game=$1
plays_seconds=20
refuse_seconds=10
work=$(mktemp -d)
xvfb_pid= game_pid=
unset PULSE_SERVER
# The game remembers the phrases it played: here in a state folder of the test's own.
export XDG_STATE_HOME="$work/state"

cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# -noreset: a server that resets as its last client leaves refuses the next screenshot.
Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
[ -s "$work/display" ] || { echo "FAIL: Xvfb did not start"; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"

# The game finds its media beside its executable: a pristine copy, and a copy to spoil.
mkdir "$work/clean" "$work/game"
cp -r "$(dirname "$game")/media" "$work/clean/media"
cp "$game" "$work/game/trebulon"
cp -r "$work/clean/media" "$work/game/media"

export LC_ALL=C
# Phrase text in the letter code, scrambled as the phrase files store it (byte - 160).
scramble() { tr ' A-Za-z' '\200\241-\272\301-\332'; }

# spoil FILE HOW: spoils one media file of the game's copy.
spoil() {
  local f="$work/game/media/$1" clean="$work/clean/media/$1"
  case $2 in
    missing)  rm -f "$f" ;;
    half)     head -c $(($(stat -c %s "$clean") / 2)) "$clean" >"$f" ;;
    garbage)  head -c "$(stat -c %s "$clean")" /dev/urandom >"$f" ;;
    empty)    : >"$f" ;;
    no_lf)    printf 'ALA MA KOTA' | scramble >"$f" ;;
    crlf)     sed 's/$/\r/' "$clean" >"$f" ;;
    long)     { cat "$clean"; printf '%0200d\n' 0 | tr 0 A | scramble; } >"$f" ;;
    outside)  { cat "$clean"; printf 'ROK 1999\n' | scramble; } >"$f" ;;
    plain)    printf 'ALA MA KOTA\nPIES I KOT\nZAMEK\n' >"$f" ;;
    big_valid)
      cp "$clean" "$f"
      while [ "$(stat -c %s "$f")" -lt 10485760 ]; do cat "$f" "$f" >"$f.2"; mv "$f.2" "$f"; done ;;
    big_random) head -c 10485760 /dev/urandom >"$f" ;;
    directory) rm -f "$f"; mkdir "$f" ;;
    *) echo "FAIL: unknown spoiling $2"; exit 1 ;;
  esac
}

# Puts the spoilt file back as it was.
restore() {
  rm -rf "$work/game/media/$1"
  cp "$work/clean/media/$1" "$work/game/media/$1"
}

failures=0
cases=0
game_args=()  # the options the game is started with
slowest=0 slowest_case=
blank=$(xwd -root -silent | md5sum)

# Waits until the game ends or up to $1 seconds; with "title" as $2, also stops waiting
# once the screen shows something: the title is drawn only after every file loaded.
wait_game() {
  local ticks=0
  while kill -0 "$game_pid" 2>/dev/null && [ $ticks -lt $(($1 * 10)) ]; do
    [ "${2:-}" = title ] && [ "$(xwd -root -silent | md5sum)" != "$blank" ] && return
    sleep 0.1
    ticks=$((ticks + 1))
  done
}

# check FILE HOW EXPECTED: runs the game with FILE spoilt; EXPECTED is "refused" or "plays".
check() {
  local file=$1 how=$2 expected=$3 outcome status start
  cases=$((cases + 1))
  spoil "$file" "$how"
  start=$(date +%s%N)
  "$work/game/trebulon" "${game_args[@]}" >"$work/out" 2>"$work/err" &
  game_pid=$!
  if [ "$expected" = plays ]; then
    wait_game "$plays_seconds" title
  else
    wait_game "$refuse_seconds"
  fi
  if kill -0 "$game_pid" 2>/dev/null; then
    outcome=running
    [ "$(xwd -root -silent | md5sum)" != "$blank" ] && outcome="shows the title"
    kill "$game_pid"
    wait "$game_pid" 2>/dev/null
  else
    wait "$game_pid"
    status=$?
    outcome="status $status"
    local ms=$((($(date +%s%N) - start) / 1000000))
    [ "$ms" -gt "$slowest" ] && slowest=$ms slowest_case="$file $how"
  fi
  game_pid=
  local said name=${file##*/}
  said=$(grep '^trebulon:' "$work/err" | grep -v '^trebulon: no sound device')
  if [ "$expected" = refused ]; then
    if [ "$outcome" != "status 1" ] || ! grep -qF "$name" <<<"$said"; then
      echo "FAIL: $file $how: $outcome, expected status 1 naming $name within $refuse_seconds s: $said"
      failures=$((failures + 1))
    fi
  elif [ "$outcome" != "shows the title" ] || [ -n "$said" ]; then
    echo "FAIL: $file $how: $outcome, expected the title within $plays_seconds s: $said"
    failures=$((failures + 1))
  fi
  restore "$file"
  [ -n "${TIMING:-}" ] && echo "$file $how: $outcome after $((($(date +%s%N) - start) / 1000000)) ms"
}

for f in zdbA40.png kolo6.png kp.png t45.jpg verdanab.ttf; do
  for how in missing half garbage; do check "$f" "$how" refused; done
done
for f in s0.wav take.wav s2.wav s7.wav s5.wav s1.wav take1.wav; do
  check "$f" missing refused
  check "$f" half plays
  check "$f" garbage refused
done
for c in 0 1 2 3 4 5 6 7; do
  f=h/hh$c.txt
  for how in missing empty no_lf long outside plain big_random directory; do
    check "$f" "$how" refused
  done
  check "$f" crlf plays
  check "$f" big_valid plays
done

# check_memory HOW: runs the game with its memory of played phrases spoilt.
check_memory() {
  local how=$1 memory="$XDG_STATE_HOME/trebulon/played-phrases" outcome said
  cases=$((cases + 1))
  rm -rf "$XDG_STATE_HOME"
  mkdir -p "$XDG_STATE_HOME/trebulon"
  case $how in
    garbage)    head -c 3000 /dev/urandom >"$memory" ;;
    cut_short)  printf 'trebulon played phrases 1\nshipped 0 0123456789abcdef 0123' >"$memory" ;;
    folder)     mkdir -p "$memory/inside" ;;
    unmakeable) rm -rf "$XDG_STATE_HOME"; echo x >"$XDG_STATE_HOME" ;;
  esac
  [ -f "$memory" ] && cp "$memory" "$work/spoilt"
  "$work/game/trebulon" >"$work/out" 2>"$work/err" &
  game_pid=$!
  wait_game "$plays_seconds" title
  outcome="status $?"
  if kill -0 "$game_pid" 2>/dev/null; then
    outcome=running
    [ "$(xwd -root -silent | md5sum)" != "$blank" ] && outcome="shows the title"
    kill "$game_pid"
  fi
  wait "$game_pid" 2>/dev/null
  game_pid=
  said=$(grep '^trebulon:' "$work/err" | grep -v '^trebulon: no sound device')
  if [ "$outcome" != "shows the title" ] || [ "$(grep -c . <<<"$said")" -ne 1 ]; then
    echo "FAIL: memory $how: $outcome, expected the title and one line within $plays_seconds s: $said"
    failures=$((failures + 1))
  elif [ -f "$work/spoilt" ] && ! cmp -s "$work/spoilt" "$memory.damaged"; then
    echo "FAIL: memory $how: the damaged file is not kept as $memory.damaged"
    failures=$((failures + 1))
  fi
  rm -rf "$XDG_STATE_HOME" "$work/spoilt"
}

for how in garbage cut_short folder unmakeable; do check_memory "$how"; done

# A good game in progress to spoil: the first stage, before its phrase is drawn.
kept=$XDG_STATE_HOME/trebulon/game-in-progress.txt
good_kept() {
  local board used
  board=$(printf '0%.0s' $(seq 48)) used=$(printf '0%.0s' $(seq 32))
  cat <<EOT
trebulon-saved-game 1
stage 1
stage_prepared 0
player 0
money 1 0 0 0
money 2 0 0 0
money 3 0 0 0
money 4 0 0 0
money 5 0 0 0
wheel_angle 0
prize 0
turn 0 0 0 0
consonants_left 0
clicked_key 0
consonants_notice_shown 0
category 0
phrase ""
board $board
used $used
end
EOT
}

# check_kept HOW: runs the game with the kept game spoilt; it must play, saying one line
# that names the state folder's file or folder, and set a spoilt file aside.
check_kept() {
  local how=$1 start outcome said
  cases=$((cases + 1))
  rm -rf "$XDG_STATE_HOME"
  mkdir -p "$XDG_STATE_HOME/trebulon"
  case $how in
    cut_short)  good_kept | head -c 100 >"$kept" ;;
    garbage)    head -c 500 /dev/urandom >"$kept" ;;
    version)    good_kept | sed 's/^trebulon-saved-game 1$/trebulon-saved-game 99/' >"$kept" ;;
    range)      good_kept | sed 's/^stage 1$/stage 7/' >"$kept" ;;
    outside)    good_kept | sed 's/^phrase ""$/phrase "QQQ"/' >"$kept" ;;
    unknown)    # "ZZZ ZZZ", stored scrambled as every phrase in the file is
                good_kept | LC_ALL=C sed "s/^phrase \"\"\$/phrase \"$(printf '\272\272\272\200\272\272\272')\"/" >"$kept" ;;
    no_folder)  rm -rf "$XDG_STATE_HOME/trebulon"; echo 'a file, not a folder' >"$XDG_STATE_HOME/trebulon" ;;
  esac
  start=$(date +%s%N)
  "$work/game/trebulon" >"$work/out" 2>"$work/err" &
  game_pid=$!
  wait_game "$plays_seconds" title
  outcome=ended
  if kill -0 "$game_pid" 2>/dev/null; then
    outcome=running
    [ "$(xwd -root -silent | md5sum)" != "$blank" ] && outcome="shows the title"
    kill "$game_pid"
    wait "$game_pid" 2>/dev/null
  fi
  game_pid=
  said=$(grep '^trebulon:' "$work/err" | grep -v '^trebulon: no sound device')
  if [ "$outcome" != "shows the title" ] || [ "$(grep -c . <<<"$said")" -ne 1 ] ||
     ! grep -q 'trebulon' <<<"$said"; then
    echo "FAIL: kept game $how: $outcome, expected the title and one line: $said"
    failures=$((failures + 1))
  elif [ "$how" != no_folder ] && { [ -e "$kept" ] || ! ls "$kept".damaged* >/dev/null 2>&1; }; then
    echo "FAIL: kept game $how: the file was not set aside: $(ls "$XDG_STATE_HOME/trebulon")"
    failures=$((failures + 1))
  fi
  rm -rf "$XDG_STATE_HOME"
  [ -n "${TIMING:-}" ] && echo "kept game $how: $outcome after $((($(date +%s%N) - start) / 1000000)) ms"
}

for how in cut_short garbage version range outside unknown no_folder; do
  check_kept "$how"
done

for how in missing half garbage; do
  game_args=(--computer 3 --level trudny)
  check words.dat "$how" refused
  game_args=()
  check words.dat "$how" plays
done

echo "$cases cases, $failures failed; the slowest refusal took $slowest ms ($slowest_case)"
[ "$failures" -eq 0 ]
