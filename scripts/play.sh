#!/usr/bin/env bash
# The run command: installs what is missing, builds the programs, the tools and the staged game
# folder (build/release/game), then starts the program from there.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
scripts/deps.sh

jobs=${TUMBLIX_JOBS:-$(nproc)}
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/release -j "$jobs"

game=build/release/game
if [ -x "$game/tumblix" ]; then
  cd "$game"
  exec ./tumblix "$@"
fi

# Until the launcher is built, show what there is: the data tools, run on a file of the project.
echo
echo "The launcher is not built yet; running the data tools instead."
out=build/release/tool-demo
mkdir -p "$out"
build/release/bin/tumblix-pack pack README.md "$out/README.pak"
build/release/bin/tumblix-pack unpack "$out/README.pak" "$out/README.txt"
cmp README.md "$out/README.txt"
echo "tumblix-pack packed README.md into $out/README.pak and unpacked it again, byte for byte:"
build/release/bin/tumblix-pack info "$out/README.pak" | head -n 6
