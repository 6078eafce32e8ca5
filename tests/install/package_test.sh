#!/usr/bin/env bash
# The Debian package of a build folder: built by CPack, clean under lintian, its dependencies
# computed, installed with dpkg into a scratch root (never into this machine), its files listed
# and present, the solver run from there, then purged leaving nothing behind.
#   package_test.sh BUILD_DIR APP_ID
set -eu
build=$(cd "$1" && pwd); id=$2
here=$(dirname "$0")
for tool in cpack dpkg dpkg-deb dpkg-shlibdeps file lintian; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (tools/install-deps.sh test installs it)"; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 || fail "cpack: $(cat "$work/cpack.log")"
deb=$(echo "$work"/out/kelvaro_*.deb)
[ -f "$deb" ] || fail "no package in $(ls "$work/out")"
depends=$(dpkg-deb --field "$deb" Depends)
echo "Depends: $depends"
for library in libc6 libsdl2-2.0-0 libstdc++6; do
  [[ ", $depends" == *", $library ("* ]] || fail "the dependencies name no $library"
done
lintian --fail-on error,warning "$deb" || fail "lintian"
# The release notes of the packaged version: the changelog's newest entry and the metadata's.
version=$(dpkg-deb --field "$deb" Version)
dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/doc/kelvaro/changelog.gz | gzip -dc | head -n 1 |
  grep -q "^kelvaro ($version) " || fail "the changelog's newest entry is not $version"
dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/metainfo/$id.metainfo.xml |
  grep -m 1 '<release ' | grep -q "version=\"$version\"" || fail "the metadata's newest release is not $version"

# A scratch root whose package database starts as this machine's, so that the package's
# dependencies are checked against what is installed here; dpkg runs no trigger of it.
root="$work/root"
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
# Without kelvaro, should this machine have it installed.
awk -v RS= -v ORS='\n\n' '!/(^|\n)Package: kelvaro\n/' /var/lib/dpkg/status >"$root/var/lib/dpkg/status"
tree() { (cd "$root" && find . -not -path './var/lib/dpkg/*' | sort); }
tree >"$work/tree-before"
dpkg --root="$root" --install "$deb" >"$work/dpkg.log" 2>&1 || fail "dpkg --install: $(cat "$work/dpkg.log")"
dpkg --root="$root" --listfiles kelvaro >"$work/listed"
echo "listed by dpkg:"; sed 's/^/  /' "$work/listed"
while read -r path; do
  [ -e "$root$path" ] || fail "$path is listed but not installed"
done <"$work/listed"
grep -qx /usr/games/kelvaro "$work/listed" || fail "no /usr/games/kelvaro in the package"
[ "$("$root/usr/games/kelvaro-solve" "$here/board.txt" | head -n 1)" = "mismatches 0 turned 2" ] ||
  fail "the packaged kelvaro-solve does not solve the sample board"

dpkg --root="$root" --purge kelvaro >"$work/dpkg.log" 2>&1 || fail "dpkg --purge: $(cat "$work/dpkg.log")"
tree >"$work/tree-after"
diff "$work/tree-before" "$work/tree-after" >"$work/left" || fail "left after purging: $(cat "$work/left")"
dpkg --root="$root" --status kelvaro >/dev/null 2>&1 && fail "the database still knows kelvaro"
echo "PASS: built, lintian-clean, installed, listed, run and purged leaving nothing"
