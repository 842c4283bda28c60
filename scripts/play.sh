#!/usr/bin/env bash
# The run command: installs what is missing, builds the programs, the tools and the staged game
# folder (build/release/Tumblix), then starts the program from there.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
scripts/deps.sh

jobs=${TUMBLIX_JOBS:-$(nproc)}
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/release -j "$jobs"

game=build/release/Tumblix
if [ -x "$game/tumblix" ]; then
  cd "$game"
  exec ./tumblix "$@"
fi

# Until the launcher is built, show what there is: the build has staged the default data set in
# the game folder; the data tools compose every screen, text page and the launcher from it and mix
# the music, for a look and a listen.
echo
echo "The launcher is not built yet; running the data tools instead."
review=build/release/review
rm -rf "$review"
build/release/bin/tumblix-databuild --source . --out "$review/game" --review "$review" >/dev/null
build/release/bin/tumblix-sheet "$game/main/blocks.gad" "$review/blocks_sheet.png" --scale 2
build/release/bin/tumblix-music-render "$game" 2 20 "$review/in_game_music.wav" 'main\SFX\ready.wav@0.5'
echo "The default data set is staged in $game ($(find "$game" -type f -not -name '*.so' -not -path '*/CMakeFiles/*' | wc -l) files)."
echo "Pictures of its screens, text pages and launcher, a contact sheet of the blocks and the"
echo "music as WAV files are in $review:"
ls "$review" | grep -v '^game$' | tr '\n' ' ' | fold -s -w 100
echo
