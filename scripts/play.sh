#!/usr/bin/env bash
# The run command: installs what is missing, builds the programs, the tools and the staged game
# folder (build/release/Tumblix: the programs, their libraries and the default data set), then
# starts the launcher from there. Whatever the programs write (configuration, demos, logs) stays
# in that folder.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
scripts/deps.sh

jobs=${TUMBLIX_JOBS:-$(nproc)}
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/release -j "$jobs"

cd build/release/Tumblix
exec ./tumblix
