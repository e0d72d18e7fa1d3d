#!/usr/bin/env bash
# Builds the .deb from a build folder and checks it as Debian would.
# Usage: check_package.sh BUILD_DIR
#   the package is trebulon_<version>_<arch>.deb, installs to /usr and depends on the
#   libraries it links, on fonts-dejavu-core and on wpolish; it holds the game, its
#   media with the font as a link to DejaVu Sans Bold and the word list as a link to
#   the one its maintainer scripts build at install time with the word compiler it
#   carries (which makes the build's own list from wpolish, byte for byte), the menu
#   entry, the icons, the metainfo, the manual page and the copyright; lintian finds no
#   error in it, desktop-file-validate and appstreamcli accept its menu entry and
#   metainfo.
# It prints the package's size, its file list and what lintian says, for the record.
set -u
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL (package): $*"; exit 1; }

start=$SECONDS
(cd "$build" && cpack -G DEB -B "$work" >"$work/cpack.log" 2>&1) ||
  { cat "$work/cpack.log"; fail "cpack did not make the package"; }
version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
deb="$work/trebulon_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || fail "no $(basename "$deb"); cpack made: $(ls "$work")"
echo "package: $(basename "$deb"), $(stat -c %s "$deb") bytes, made in $((SECONDS - start)) s"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Section)" = games ] || fail "section $(field Section)"
depends=$(field Depends)
for needed in fonts-dejavu-core wpolish liballegro5.2 liballegro-audio5.2 libc6; do
  grep -q "\(^\|, \)$needed\b" <<<"$depends" || fail "Depends lacks $needed: $depends"
done

dpkg-deb -c "$deb" >"$work/contents"
cat "$work/contents"
id=$(sed -n 's/^ *<id>\(.*\)<\/id>$/\1/p' "$build"/packaging/*.metainfo.xml)
for path in usr/games/trebulon usr/share/games/trebulon/zdbA40.png \
            usr/share/games/trebulon/h/hh7.txt usr/share/games/trebulon/trebulon.png \
            "usr/share/applications/$id.desktop" "usr/share/metainfo/$id.metainfo.xml" \
            usr/share/man/man6/trebulon.6.gz usr/share/doc/trebulon/copyright \
            usr/share/doc/trebulon/changelog.gz; do
  grep -q " \./$path\$" "$work/contents" || fail "the package lacks /$path"
done
for size in 48 64 128 256; do
  grep -q " \./usr/share/icons/hicolor/${size}x$size/apps/trebulon.png\$" "$work/contents" ||
    fail "the package lacks the ${size}px icon"
done
grep -q '^l.* \./usr/share/games/trebulon/verdanab.ttf -> /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf$' \
  "$work/contents" || fail "verdanab.ttf is not a link to DejaVu Sans Bold"
grep -v ' \./usr/' "$work/contents" | grep -q . && fail "the package has files outside /usr"
grep -q '^l.* \./usr/share/games/trebulon/words\.dat -> /var/lib/trebulon/words\.dat$' "$work/contents" ||
  fail "words.dat is not a link to the list built at install time"
grep -q ' \./usr/lib/games/trebulon/word_compiler$' "$work/contents" || fail "the package lacks the word compiler"
dpkg-deb -e "$deb" "$work/control"
for script in postinst postrm; do
  [ -x "$work/control/$script" ] || fail "the package has no $script"
  sh -n "$work/control/$script" || fail "$script is not a shell script"
done
grep -q '/usr/lib/games/trebulon/word_compiler /usr/share/dict/polish' "$work/control/postinst" ||
  fail "postinst does not build the word list"
grep -qx 'interest-noawait /usr/share/dict/polish' "$work/control/triggers" ||
  fail "the word list is not built again when wpolish changes"
grep -q 'LICENSE' "$work/contents" && fail "the build tree's font licence went into the package"

dpkg-deb -x "$deb" "$work/root"
desktop-file-validate "$work/root/usr/share/applications/$id.desktop" || fail "desktop-file-validate"
grep -q '^Exec=/usr/games/trebulon$' "$work/root/usr/share/applications/$id.desktop" ||
  fail "the menu entry does not start /usr/games/trebulon"
grep -q '^Exec=/usr/games/trebulon --computer 2,3$' "$work/root/usr/share/applications/$id.desktop" ||
  fail "the menu entry's game with the computer does not start /usr/games/trebulon --computer 2,3"
grep -q '^Exec=/usr/games/trebulon --phones$' "$work/root/usr/share/applications/$id.desktop" ||
  fail "the menu entry's game with phones does not start /usr/games/trebulon --phones"
appstreamcli validate --no-net "$work/root/usr/share/metainfo/$id.metainfo.xml" || fail "appstreamcli"
file "$work/root/usr/games/trebulon" | grep -q ', stripped' || fail "the game is not stripped"
if [ -f /usr/share/dict/polish ]; then
  "$work/root/usr/lib/games/trebulon/word_compiler" /usr/share/dict/polish "$work/words.dat" >/dev/null ||
    fail "the packaged word compiler failed"
  cmp -s "$work/words.dat" "$build/media/words.dat" ||
    fail "the packaged word compiler makes another list than the build's"
fi

start=$SECONDS
lintian --fail-on error "$deb" >"$work/lintian" 2>&1
status=$?
echo "lintian ($((SECONDS - start)) s), status $status:"
grep -v 'running with root privileges' "$work/lintian"
[ "$status" -eq 0 ] || fail "lintian found errors"
echo "ok: package"
