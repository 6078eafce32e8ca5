#!/usr/bin/env bash
# Installs the Debian packages a make target needs, only those that are missing.
#   install-deps.sh build|play|test|bench|fuzz|web|deb ...
set -eu
declare -A groups=(
  [build]="cmake g++ make pkg-config libgtest-dev libgmock-dev nlohmann-json3-dev libstb-dev scdoc liblcms2-dev
          python3 clang-format"
  [play]="libsdl2-dev libx11-dev"
  [test]="libsdl2-dev xvfb xdotool x11-utils imagemagick clang libclang-rt-14-dev fonts-dejavu-extra
         desktop-file-utils appstream man-db dpkg-dev file lintian"
  [bench]="libbenchmark-dev python3-z3"
  [fuzz]="clang libclang-rt-14-dev"
  [web]="emscripten nodejs chromium"
  [deb]="dpkg-dev file lintian"
)
# Node.js from outside Debian brings its own npm, which Debian's npm package would conflict with.
command -v npm >/dev/null 2>&1 || groups[web]+=" npm"
wanted=()
for g in "$@"; do wanted+=(${groups[$g]}); done
missing=()
for p in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "installing: ${missing[*]}"
sudo=""; [ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
