// The text compiler. Padding uses the two blank glyphs: a space advances 7 + gap, the ">" spacer
// 1 + gap, so the game's layout reaches every even distance and the editor's every third pixel;
// the directive lands on the nearest position at or before its target.
#include "tools/databuild/text/compile.h"

#include <stdexcept>
#include <vector>

#include "assets/text/glyph_widths.h"

namespace databuild {

int layout_advance(std::string_view text, unsigned gap) {
  int x = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '{') {
      const std::size_t close = text.find('}', i);
      if (close == std::string_view::npos) break;
      i = close;
      continue;
    }
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 32) x += static_cast<int>(assets::GlyphWidth(1, c) + gap);
  }
  return x;
}

namespace {

std::string padding(int from, int to, unsigned gap, const std::string& line) {
  const int space = 7 + static_cast<int>(gap), thin = 1 + static_cast<int>(gap);
  if (to < from) throw std::runtime_error("text does not fit before its column: " + line);
  const int d = to - from;
  const int spaces = d / space, thins = (d - spaces * space) / thin;
  return std::string(static_cast<std::size_t>(spaces), ' ') + std::string(static_cast<std::size_t>(thins), '>');
}

std::string compile_line(const std::string& line, unsigned gap) {
  std::string out;
  std::size_t i = 0;
  while (i < line.size()) {
    if (line.compare(i, 2, "{#") == 0) break;  // a comment runs to the line's end
    if (line.compare(i, 2, "{@") != 0) {
      out += line[i++];
      continue;
    }
    const std::size_t close = line.find('}', i);
    if (close == std::string::npos || close < i + 4 || line[i + 3] != ':')
      throw std::runtime_error("a directive without its end: " + line);
    const char kind = line[i + 2];
    const int target = std::stoi(line.substr(i + 4, close - i - 4));
    i = close + 1;
    // The rest up to the next directive is what gets placed.
    std::size_t next = line.find("{@", i);
    const std::size_t comment = line.find("{#", i);
    if (comment < next) next = comment;
    const std::string rest = line.substr(i, next == std::string::npos ? std::string::npos : next - i);
    const int here = layout_advance(out, gap);
    const int width = layout_advance(rest, gap) - static_cast<int>(gap);
    int start = target;
    if (kind == 'c') start = target - width / 2;
    else if (kind == 'r') start = target - width;
    else if (kind != 'x') throw std::runtime_error("an unknown directive: " + line);
    out += padding(here, start, gap, line);
  }
  return out;
}

}  // namespace

std::string compile_text(std::string_view source, unsigned gap) {
  std::string out;
  std::size_t start = 0;
  while (start <= source.size()) {
    std::size_t end = source.find('\n', start);
    if (end == std::string_view::npos) end = source.size();
    std::string line(source.substr(start, end - start));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    for (const char ch : line)
      if (static_cast<unsigned char>(ch) >= 128 || static_cast<unsigned char>(ch) < 32)
        throw std::runtime_error("a character the game's texts do not use: " + line);
    const bool whole_comment = line.rfind("{#", 0) == 0;
    if (!whole_comment) out += compile_line(line, gap) + "\r\n";
    if (end == source.size()) break;
    start = end + 1;
  }
  return out;
}

}  // namespace databuild
