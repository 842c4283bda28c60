// "data\text.dat" and "Data\editor.dat": compiled, packed, written.
#include "tools/databuild/text/text_files.h"

#include "assets/files/game_folder.h"
#include "assets/text/text_pages.h"
#include "tools/databuild/output.h"
#include "tools/databuild/text/compile.h"

namespace databuild {

namespace {

// Turns each text source under the project folder into one compiled string, which game_text and
// editor_text return unpacked and build_text_files passes on to be packed and written.
std::string read_source(const std::filesystem::path& path) {
  const auto bytes = assets::read_os_file(path);
  return {bytes.begin(), bytes.end()};
}

void write_text(std::string_view name, const std::string& text) {
  // The size goes along with the pointer, so a zero byte inside the text does not end it.
  write_packed(name, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

}  // namespace

std::string game_text(const std::filesystem::path& source_dir) {
  return compile_text(read_source(source_dir / GAME_TEXT_SOURCE), assets::GAME_GLYPH_GAP);
}

std::string editor_text(const std::filesystem::path& source_dir) {
  return compile_text(read_source(source_dir / EDITOR_TEXT_SOURCE), assets::EDITOR_GLYPH_GAP);
}

void build_text_files(const std::filesystem::path& source_dir) {
  write_text(assets::GAME_TEXT_FILE, game_text(source_dir));
  // The editor source is read only after the game text went to write_packed; an exception here
  // cannot hold that back.
  write_text("Data\\editor.dat", editor_text(source_dir));
}

}  // namespace databuild
