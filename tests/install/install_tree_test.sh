#!/usr/bin/env bash
# `cmake --install` into a scratch DESTDIR, and the tree it leaves: both programs run from it
# (the solver on a board, the game under Xvfb to its title screen, its window's class and icon
# those of the entry), the desktop entry and the AppStream metadata validate and name what the
# tree holds, every icon has its size, both manual pages render, and no installed file names
# the build or source folder.
#   install_tree_test.sh BUILD_DIR SOURCE_DIR APP_ID
set -eu
build=$(cd "$1" && pwd); source=$(cd "$2" && pwd); id=$3
here=$(dirname "$0")
. "$here/../xvfb/xvfb-session.sh" desktop-file-validate appstreamcli man identify xdotool xprop import convert compare python3
root="$work/root"
DESTDIR="$root" cmake --install "$build" --prefix /usr --strip >"$work/install.log" || fail "cmake --install: $(cat "$work/install.log")"
(cd "$root" && find . -type f | sort) >"$work/files"
echo "installed:"; sed 's/^/  /' "$work/files"

for file in usr/games/kelvaro usr/games/kelvaro-solve usr/share/applications/$id.desktop \
            usr/share/metainfo/$id.metainfo.xml usr/share/man/man6/kelvaro.6.gz \
            usr/share/man/man6/kelvaro-solve.6.gz usr/share/doc/kelvaro/copyright usr/share/doc/kelvaro/changelog.gz; do
  [ -f "$root/$file" ] || fail "$file is not installed"
done
for folder in "$build" "$source"; do
  if grep -rlF "$folder" "$root" >"$work/paths"; then fail "installed files name $folder: $(cat "$work/paths")"; fi
done

# SingleMainWindow came with version 1.5 of the desktop entry format; desktop-file-validate
# before 0.27 does not know it yet and calls it an extension, its only complaint allowed here.
desktop-file-validate "$root/usr/share/applications/$id.desktop" >"$work/validate" 2>&1 || true
if grep -v 'key "SingleMainWindow" in group "Desktop Entry", but keys extending the format should start with "X-"' \
     "$work/validate" >"$work/validate-rest"; then
  fail "desktop-file-validate: $(cat "$work/validate-rest")"
fi
grep -qx 'Exec=kelvaro' "$root/usr/share/applications/$id.desktop" || fail "the entry does not start kelvaro"
grep -qx "Icon=$id" "$root/usr/share/applications/$id.desktop" || fail "the entry does not name the icon $id"
grep -qx 'Categories=Game;LogicGame;' "$root/usr/share/applications/$id.desktop" || fail "the entry's categories"
# Docks match the window to its entry by the window's class; the game keeps one window.
grep -qx "StartupWMClass=$id" "$root/usr/share/applications/$id.desktop" || fail "the entry's StartupWMClass is not $id"
grep -qx 'SingleMainWindow=true' "$root/usr/share/applications/$id.desktop" || fail "the entry does not say SingleMainWindow=true"
grep -q "<project_license>MIT</project_license>" "$root/usr/share/metainfo/$id.metainfo.xml" || fail "the metadata's licence"
# The copyright file in Debian's machine-readable format: MIT for the project, the font's own
# licence for the glyph tables, each licence's text given.
copyright="$root/usr/share/doc/kelvaro/copyright"
grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' "$copyright" || fail "the copyright file's format line"
for licence in MIT Bitstream-Vera; do
  [ "$(grep -cx "License: $licence" "$copyright")" -ge 2 ] || fail "the copyright file names $licence without its text"
done
grep -q "^ Permission is hereby granted" "$copyright" || fail "no licence text in the copyright file"
if grep -q '@[A-Z_]*@' "$copyright"; then fail "an unfilled placeholder in the copyright file"; fi
appstreamcli validate --no-net "$root/usr/share/metainfo/$id.metainfo.xml" || fail "appstreamcli validate"
# The metadata with what it refers to in the tree: the desktop entry it launches, the icons.
appstreamcli validate-tree --no-net "$root" || fail "appstreamcli validate-tree"

for size in 16 32 48 64 128 256 512; do
  icon="$root/usr/share/icons/hicolor/${size}x${size}/apps/$id.png"
  [ -f "$icon" ] || fail "no ${size}x${size} icon"
  [ "$(identify -format '%m %wx%h' "$icon")" = "PNG ${size}x${size}" ] || fail "the ${size}x${size} icon is $(identify "$icon")"
  # A shape on transparency, as desktop icons are: clear corners, an opaque middle.
  [ "$(convert "$icon" -format '%[fx:p{0,0}.a] %[fx:p{w/2,h/2}.a]' info:)" = "0 1" ] ||
    fail "the ${size}x${size} icon is not a shape on transparency"
done

for page in kelvaro kelvaro-solve; do
  MANWIDTH=80 man --warnings -l "$root/usr/share/man/man6/$page.6.gz" >"$work/$page.txt" 2>"$work/$page.err" || fail "man -l $page"
  [ ! -s "$work/$page.err" ] || fail "man -l $page warns: $(cat "$work/$page.err")"
  grep -q "^NAME" "$work/$page.txt" && grep -q "^ *$page - " "$work/$page.txt" || fail "the $page page has no name line"
done

answer=$("$root/usr/games/kelvaro-solve" "$here/board.txt") || fail "kelvaro-solve from the tree failed"
[ "$(echo "$answer" | head -n 1)" = "mismatches 0 turned 2" ] || fail "kelvaro-solve answered: $answer"

# The game from the tree, to its title screen: the window's picture, sampled back to one pixel
# per screen pixel, is the title screen's screenshot.
export XDG_RUNTIME_DIR="$work/runtime"; mkdir -m 700 "$XDG_RUNTIME_DIR"
"$root/usr/games/kelvaro" >"$work/log" 2>&1 &
app=$!
wid=$(timeout 10 xdotool search --sync --onlyvisible --name '^Kelvaro$' | head -n 1) || true
[ -n "$wid" ] || fail "no visible window titled 'Kelvaro' within 10 s"
# The window names its desktop entry: its class (both parts) is the entry's name without
# .desktop and its StartupWMClass; its icon is the installed icon at every size from 16 to 256.
class=$(sed -n 's/^StartupWMClass=//p' "$root/usr/share/applications/$id.desktop")
[ "$(xprop -id "$wid" WM_CLASS)" = "WM_CLASS(STRING) = \"$id\", \"$id\"" ] && [ "$class" = "$id" ] ||
  fail "the window's $(xprop -id "$wid" WM_CLASS), the entry $id.desktop, its StartupWMClass $class"
xprop -id "$wid" -len 1000000 -notype 32c _NET_WM_ICON >"$work/icon-property"
"$here/net_wm_icon_matches.py" "$work/icon-property" "$root/usr/share/icons/hicolor" "$id" 16 32 48 64 128 256 ||
  fail "the window's icon is not the installed one"
shown=""
for _ in $(seq 50); do
  import -window "$wid" "$work/window.png" && convert "$work/window.png" -sample 240x320! "$work/screen.png"
  if [ "$(compare -metric AE "$work/screen.png" "$source/docs/images/title.png" null: 2>&1 || true)" = "0" ]; then shown=1; break; fi
  sleep 0.1
done
[ -n "$shown" ] || fail "the window never showed the title screen (last picture: $(compare -metric AE "$work/screen.png" "$source/docs/images/title.png" null: 2>&1 || true) pixels differ)"
echo "PASS: the installed tree holds both programs, the entry, the metadata, the icons and the pages"
