// tumblix-databuild: makes the complete default data set of the game folder — pictures, font,
// effects, music, texts, the standard level pack and the skins — from nothing but this program,
// the level and text sources of the project and the DejaVu fonts. The build runs it for every
// tree, so every staged game folder is complete; the same inputs always give the same files.
//   tumblix-databuild --source PROJECT_DIR --out GAME_DIR [--fonts FONT_DIR] [--review PNG_DIR]
// --review also writes the skins' screens composed as the game draws them, every text page, the
// launcher and the music mixed, to look at and listen to; TUMBLIX_DATABUILD_TIMES=1 in the
// environment prints how long each job took.
#include <cstdio>
#include <cstring>
#include <string>

#include "assets/files/game_folder.h"
#include "assets/files/io_error.h"
#include "tools/databuild/build.h"

namespace {

int usage() {
  std::fprintf(stderr, "usage: tumblix-databuild --source PROJECT_DIR --out GAME_DIR [--fonts FONT_DIR] [--review PNG_DIR]\n");
  return 64;
}

int run(int argc, char** argv) {
  databuild::BuildOptions options;
  std::string out;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (i + 1 >= argc) return usage();
    if (arg == "--source") options.source_dir = argv[++i];
    else if (arg == "--out") out = argv[++i];
    else if (arg == "--fonts") options.font_dir = argv[++i];
    else if (arg == "--review") options.review_dir = argv[++i];
    else return usage();
  }
  if (out.empty() || options.source_dir.empty()) return usage();
  std::filesystem::create_directories(out);
  assets::set_game_folder(out);
  databuild::build_data_set(options);
  return 0;
}

}  // namespace

int main(int argc, char** argv) { return assets::run_guarded_main(argc, argv, run); }
