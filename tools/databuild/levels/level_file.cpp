// Reading the level files, and putting new solutions into them.
#include "tools/databuild/levels/level_file.h"

#include <stdexcept>

#include "assets/files/game_folder.h"
#include "game/puzzle/pack_record.h"

namespace databuild {

namespace {

// Turns level text into LevelSource records and puts new solutions back into that text. The parser
// gathers comment fields and board rows into one pending level, which is checked and stored when
// its last row arrives, then cleared for the next. The solution line numbers it records, counted
// from 1, tell with_solutions which lines to replace. Both functions must therefore count lines
// alike, and the text being rewritten must be the one the levels were parsed from.
std::string trimmed(std::string_view s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\r' || s.back() == '\t')) s.remove_suffix(1);
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  return std::string(s);
}

}  // namespace

std::vector<LevelSource> parse_level_file(std::string_view text, std::string_view file_name) {
  std::vector<LevelSource> levels;
  LevelSource current;
  std::string board_lines;
  int board_rows = 0, line_no = 0;
  std::size_t start = 0;
  auto fail = [&](const std::string& why) {
    throw std::runtime_error(std::string(file_name) + ":" + std::to_string(line_no) + ": " + why);
  };
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string line = trimmed(text.substr(start, end - start));
    start = end + 1;
    ++line_no;
    if (line.empty()) continue;
    if (line[0] == ';') {
      const std::string body = trimmed(std::string_view(line).substr(1));
      // A repeated key overwrites the earlier value, and a comment that starts with none of these
      // keys is skipped.
      for (const auto& [key, field] : {std::pair{"level:", &current.name}, std::pair{"author:", &current.author},
                                       std::pair{"solution:", &current.solution}})
        if (body.rfind(key, 0) == 0) {
          *field = trimmed(std::string_view(body).substr(std::string_view(key).size()));
          if (field == &current.solution) current.solution_line = line_no;
        }
      continue;
    }
    if (board_rows == 0) current.line = line_no;
    board_lines += line + "\n";
    // The last row completes the level, so its comment fields have to come before that row; later
    // ones belong to the next level.
    if (++board_rows < puzzle::BOARD_ROWS) continue;
    std::string error;
    const auto parsed = puzzle::ParseBoardText(board_lines, &error);
    if (!parsed) fail("level \"" + current.name + "\": " + error);
    if (current.author.empty() || current.author.size() > 16) fail("level \"" + current.name + "\" needs an author of up to 16 characters");
    if (current.solution.empty()) fail("level \"" + current.name + "\" has no solution");
    current.board = *parsed;
    levels.push_back(current);
    current = {};
    board_lines.clear();
    board_rows = 0;
  }
  // Comment fields left over without a board row raise no error here.
  if (board_rows != 0) fail("a board of fewer than 12 lines at the end");
  if (levels.empty() || levels.size() > static_cast<std::size_t>(puzzle::PACK_LEVELS)) fail("a pack holds 1 to 200 levels");
  return levels;
}

std::vector<LevelSource> read_level_file(const std::filesystem::path& file) {
  const auto bytes = assets::read_os_file(file);
  return parse_level_file({reinterpret_cast<const char*>(bytes.data()), bytes.size()}, file.string());
}

std::string with_solutions(std::string_view text, const std::vector<LevelSource>& levels,
                           const std::vector<std::string>& solutions) {
  std::vector<const std::string*> by_line;
  for (std::size_t i = 0; i < levels.size() && i < solutions.size(); ++i) {
    const auto line = static_cast<std::size_t>(levels[i].solution_line);
    if (by_line.size() <= line) by_line.resize(line + 1, nullptr);
    by_line[line] = &solutions[i];
  }
  std::string out;
  std::size_t start = 0, line_no = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    const bool last = end == std::string_view::npos;
    if (last) end = text.size();
    ++line_no;
    // The whole line is rewritten in the form the parser reads; other lines are copied untrimmed.
    if (line_no < by_line.size() && by_line[line_no]) out += "; solution: " + *by_line[line_no];
    else out += text.substr(start, end - start);
    // A text without a final newline stays without one.
    if (!last) out += '\n';
    start = end + 1;
  }
  return out;
}

}  // namespace databuild
