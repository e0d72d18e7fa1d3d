#!/usr/bin/env bash
# Spells every phrase of the phrase lists with Debian's Polish dictionary (hunspell,
# pl_PL) and fails listing every word it does not know, unless an accept list names it.
# Usage: spelling.sh PHRASE_DIR
#   reads the phrase lines of PHRASE_DIR/*.txt (not notes, not [headings]) and the accept
#   lists PHRASE_DIR/spelling/*.txt: one word a line, as hunspell reports it, lines from
#   # are notes. Proper names are spelt with their capital, so "Gdańsk" passes and
#   "gdańsk" does not; a hyphened name is spelt part by part ("Bielsko-Biała"). An
#   accepted word that no phrase needs any more is named in a note.
set -u
export LC_ALL=C.UTF-8
dir=$1
fail() { echo "FAIL (spelling): $*"; exit 1; }

command -v hunspell >/dev/null || fail "no hunspell: scripts/setup.sh --tests installs it"
dictionary=pl_PL
hunspell -D 2>&1 </dev/null | grep -q "/$dictionary\$" ||
  fail "no $dictionary dictionary for hunspell: scripts/setup.sh --tests installs hunspell-pl"

lists=("$dir"/*.txt)
[ -e "${lists[0]}" ] || fail "no phrase list in $dir"

# The words the accept lists let through.
declare -A accepted=()
for list in "$dir"/spelling/*.txt; do
  [ -e "$list" ] || continue
  while IFS= read -r word; do
    word=${word%%#*}
    word=${word//[[:space:]]/}
    [ -n "$word" ] && accepted[$word]=1
  done <"$list"
done

# Every phrase line, its place, and its text with punctuation made spaces: only letters,
# hyphens and apostrophes stay, which hunspell reads as parts of a word.
phrase_lines() {  # prints "place<TAB>line" for every phrase line of the lists
  for list in "${lists[@]}"; do
    awk -v name="$(basename "$dir")/$(basename "$list")" \
      '{ sub(/\r$/, "") } /^[ \t]*($|#|\[)/ { next } { print name ":" FNR "\t" $0 }' "$list"
  done
}
mapfile -t places < <(phrase_lines | cut -f1)
mapfile -t texts < <(phrase_lines | cut -f2- | sed "s/[^[:alpha:]'-]/ /g")

# Pipe mode answers every input line with a line per word and then a blank line; a
# leading ^ keeps a line from being read as a command. "&" and "#" lines name a word
# the dictionary does not know.
answers=$(mktemp)
trap 'rm -f "$answers"' EXIT
printf '^%s\n' "${texts[@]}" | hunspell -a -d "$dictionary" -i utf-8 >"$answers" ||
  fail "hunspell did not run"
flagged=0
declare -A used=()
i=0
while IFS= read -r answer; do
  case $answer in
    '@(#)'*) ;;
    '') i=$((i + 1)) ;;
    '& '* | '# '*)
      word=$(cut -d' ' -f2 <<<"$answer")
      if [ -n "${accepted[$word]+x}" ]; then
        used[$word]=1
      else
        echo "${places[$i]}: $word"
        flagged=$((flagged + 1))
      fi
      ;;
  esac
done <"$answers"
[ "$i" -eq "${#texts[@]}" ] || fail "hunspell answered $i of ${#texts[@]} lines"

echo "${#texts[@]} phrases spelt, ${#accepted[@]} words accepted beside the dictionary"
# A word accepted that no phrase needs any more is only named: the list stays short.
for word in "${!accepted[@]}"; do
  [ -n "${used[$word]+x}" ] || echo "note: no phrase needs the accepted word $word"
done
[ "$flagged" -eq 0 ] ||
  fail "$flagged words unknown to the $dictionary dictionary: mend them, or add a proper name or an old form to $(basename "$dir")/spelling/"
echo "spelling: ok"
