#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the data builder need, when any is missing.
# Every other script calls this first, so a fresh Debian 12 machine needs nothing beforehand.
set -euo pipefail

# Each package and what it is for; README.md lists the same.
packages=(
  cmake ninja-build g++ pkg-config   # the build (CMake 3.25, Ninja, GCC 12)
  clang-14 libclang-rt-14-dev        # libFuzzer builds of the fuzz targets
  libsdl2-dev                        # window, display, input, sound device
  zlib1g-dev                         # PNG captures and the codec benchmark's anchor
  libgtest-dev libgmock-dev          # unit and integration tests
  libbenchmark-dev                   # benchmarks in bench/
  libstb-dev fonts-dejavu-core       # the data builder rasterises the game font
  xvfb xauth xdotool                 # desktop tests under a virtual X server
  desktop-file-utils                 # checks the installed menu entry (desktop-file-validate)
  tinyproxy-bin                      # the online tests' real forward proxy on loopback
  libcpp-httplib-dev libsqlite3-dev  # the reference web server: HTTP and its embedded store
  libpq-dev postgresql               # the server's shared store, and the tests' throw-away cluster
  curl chromium                      # the server's tests: a second HTTP client, pages in a browser
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing Debian packages: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
