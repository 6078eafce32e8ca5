#!/usr/bin/env bash
# The Debian package is reproducible: the source copied into two folders of different names
# and depths, each built with tools/build-deb.sh at the same SOURCE_DATE_EPOCH (the last
# commit's time, as `make deb` takes it), gives the same .deb byte for byte, its files compressed with xz.
# The two builds run side by side, each with half of JOBS.
#   reproducible_package_test.sh SOURCE_DIR [JOBS]
set -eu
source=$(cd "$1" && pwd)
jobs=${2:-4}
for tool in cmake cpack dpkg-buildflags dpkg-deb dpkg-shlibdeps file; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (tools/install-deps.sh test installs it)"; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git -C "$source" log -1 --format=%ct 2>/dev/null || echo 1797552000)}
export SOURCE_DATE_EPOCH
trees=("$work/first" "$work/second/tree-of-another-name")
for tree in "${trees[@]}"; do
  mkdir -p "$tree"
  tar -C "$source" --exclude=./build --exclude=./.git -cf - . | tar -C "$tree" -xf -
done
half=$(( jobs > 1 ? jobs / 2 : 1 ))
pids=()
for tree in "${trees[@]}"; do
  "$tree/tools/build-deb.sh" "$tree" "$half" >"$tree.log" 2>&1 &
  pids+=($!)
done
for i in 0 1; do
  wait "${pids[$i]}" || fail "the build in ${trees[$i]} failed: $(tail -n 30 "${trees[$i]}.log")"
done
first=$(echo "${trees[0]}"/build/package/kelvaro_*.deb)
second=$(echo "${trees[1]}"/build/package/kelvaro_*.deb)
[ -f "$first" ] && [ -f "$second" ] || fail "no package: $first, $second"
for deb in "$first" "$second"; do
  ar t "$deb" | grep -qx data.tar.xz || fail "$deb holds $(ar t "$deb" | tr '\n' ' '), no data.tar.xz"
done
# On a difference: what differs, the members' listings first, then the files themselves.
if ! cmp "$first" "$second"; then
  for i in 1 2; do
    deb=$([ "$i" = 1 ] && echo "$first" || echo "$second")
    { dpkg-deb --ctrl-tarfile "$deb" | tar -tvf -; dpkg-deb --fsys-tarfile "$deb" | tar -tvf -; } >"$work/listing-$i"
    dpkg-deb -x "$deb" "$work/unpacked-$i"
  done
  diff "$work/listing-1" "$work/listing-2" || true
  diff -r "$work/unpacked-1" "$work/unpacked-2" || true
  fail "the two packages differ"
fi
echo "PASS: $(basename "$first") is the same, $(stat -c %s "$first") bytes, from both folders (SOURCE_DATE_EPOCH $SOURCE_DATE_EPOCH)"
