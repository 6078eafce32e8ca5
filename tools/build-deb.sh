#!/bin/sh
# Builds the Debian package of a source tree, SOURCE/build/package/kelvaro_<version>_<arch>.deb:
# the shipped programs compiled with Debian's own flags (dpkg-buildflags, all hardening on,
# the source folder mapped away), packaged by CPack from the install rules. The same source
# gives the same bytes: every timestamp is SOURCE_DATE_EPOCH, the last commit's time unless
# the caller sets it (or, outside git, the changelog's date).
#   build-deb.sh SOURCE [JOBS]
set -eu
source=$(cd "$1" && pwd)
jobs=${2:-$(nproc)}
cd "$source"
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  SOURCE_DATE_EPOCH=$(git log -1 --format=%ct 2>/dev/null) ||
    SOURCE_DATE_EPOCH=$(date -d "$(sed -n 's/^ -- .*  \(.*\)$/\1/p' packaging/debian/changelog.in | head -n 1)" +%s)
fi
export SOURCE_DATE_EPOCH
# dpkg-buildflags maps the current folder (the source) to "." in the debug paths and __FILE__.
# The flags are given as cache entries, so that they hold in a build folder configured before.
DEB_BUILD_MAINT_OPTIONS=hardening=+all; export DEB_BUILD_MAINT_OPTIONS
cmake --preset package \
  -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >/dev/null
cmake --build --preset package -j "$jobs"
cd build/package && rm -f kelvaro_*.deb && cpack -G DEB >/dev/null
ls "$source"/build/package/kelvaro_*.deb
