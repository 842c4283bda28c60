// The text markup and its layout (see text_pages.h).
#include "assets/text/text_pages.h"

#include <algorithm>
#include <string>
#include <vector>

#include "assets/codec/codec.h"
#include "assets/text/glyph_widths.h"

namespace assets {
namespace {

// The command names in the order in which a later fitting name wins over an earlier one. The
// empty entry is a reserved slot that never matches.
enum class Command { none, mf, lf, slf, reserved, font, sprite, bh, eh, eop, eof, align_l, align_r, align_c, align_s };
struct Name {
  std::string_view text;
  Command command;
};
constexpr Name COMMANDS[] = {
    {"$mf:", Command::mf},        {"$lf:", Command::lf},          {"$slf:", Command::slf},
    {"", Command::reserved},      {"$font:", Command::font},      {"$sprite:", Command::sprite},
    {"$bh:", Command::bh},        {"$eh", Command::eh},           {"$eop", Command::eop},
    {"$eof", Command::eof},       {"$align:l", Command::align_l}, {"$align:r", Command::align_r},
    {"$align:c", Command::align_c}, {"$align:s", Command::align_s},
};

// The name of the command whose text follows a brace.
Name match_command(std::string_view after_brace) {
  Name found{"", Command::none};
  for (const Name& n : COMMANDS)
    if (n.command != Command::reserved && after_brace.starts_with(n.text)) found = n;
  return found;
}

// The text as lines without their line ends, each cut to 255 characters.
std::vector<std::string_view> split_lines(std::span<const std::uint8_t> text) {
  const std::string_view all(reinterpret_cast<const char*>(text.data()), text.size());
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < all.size()) {
    std::size_t end = all.find('\n', start);
    const std::size_t next = end == std::string_view::npos ? all.size() : end + 1;
    if (end == std::string_view::npos) end = all.size();
    std::size_t stop = end;
    if (stop > start && all[stop - 1] == '\r' && end != all.size()) --stop;
    lines.push_back(all.substr(start, std::min(stop - start, MAX_TEXT_LINE)));
    start = next;
  }
  return lines;
}

class Layout {
 public:
  Layout(std::uint16_t font, std::uint16_t page_width, TextPages& pages, unsigned gap)
      : font_(font), page_width_(page_width), pages_(pages), gap_(gap) {}

  void run(const std::vector<std::string_view>& lines) {
    std::size_t li = 0;
    while (li < lines.size()) {
      std::string_view line = lines[li];
      std::size_t pos = 0;
      bool line_done = false;
      while (!line_done && pos < line.size()) {
        const auto c = static_cast<std::uint8_t>(line[pos]);
        if (c != '{') {
          glyph(c);
          ++pos;
          continue;
        }
        const Name name = match_command(line.substr(pos + 1));
        const std::size_t after_name = pos + 1 + name.text.size();
        switch (name.command) {
          case Command::eof:
            finish();
            return;
          case Command::eop:
            if (!next_page()) return;
            line_done = true;  // the rest of the line is ignored
            break;
          case Command::align_r:
          case Command::align_c: {
            // These take no argument: the brace is the character right after the name.
            pos = std::min(after_name + 1, line.size());
            const int width = static_cast<int>(TextWidth(line.substr(pos), GLYPH_WIDTH_TABLE_1));
            x_ = name.command == Command::align_r ? page_width_ - width : (page_width_ - width) / 2;
            break;
          }
          case Command::mf: {
            std::size_t p = after_name;
            std::uint32_t number = 0;
            while (p < line.size() && line[p] >= '0' && line[p] <= '9')
              number = std::min<std::uint32_t>(number * 10 + static_cast<std::uint32_t>(line[p++] - '0'), 0xFFFF);
            font_ = static_cast<std::uint16_t>(number);
            if (!skip_to_brace(lines, li, line, p, pos)) return finish();
            break;
          }
          default:  // recognised without effect, or unknown: skipped to its closing brace
            if (!skip_to_brace(lines, li, line, pos + 1, pos)) return finish();
            break;
        }
      }
      x_ = 0;
      y_ += pages_.line_height;
      ++li;
    }
    finish();  // a text without "{$eof}" ends where it ends
  }

 private:
  void glyph(std::uint8_t c) {
    if (!HasGlyph(c)) return;
    if (index_ < MAX_PAGE_GLYPHS) {
      Glyph& g = page().glyphs[index_++];
      g.x = static_cast<std::int16_t>(x_);
      g.y = static_cast<std::int16_t>(y_);
      g.image = font_;
      g.frame = static_cast<std::uint16_t>(c - FIRST_GLYPH_CODE);
    }
    x_ += static_cast<int>(GlyphWidth(GLYPH_WIDTH_TABLE_1, c) + gap_);
  }

  // Finds the next "}" from `from` on the current line, then on the following lines; the scan
  // goes on behind it on the line where it was found. False when the text ends first.
  static bool skip_to_brace(const std::vector<std::string_view>& lines, std::size_t& li,
                            std::string_view& line, std::size_t from, std::size_t& pos) {
    for (;;) {
      const std::size_t at = from < line.size() ? line.find('}', from) : std::string_view::npos;
      if (at != std::string_view::npos) {
        pos = at + 1;
        return true;
      }
      if (++li >= lines.size()) return false;
      line = lines[li];
      from = 0;
    }
  }

  TextPage& page() { return pages_.pages[static_cast<std::size_t>(page_)]; }

  bool next_page() {
    page().glyph_count = static_cast<std::uint32_t>(index_);
    if (page_ + 1 == MAX_TEXT_PAGES) {  // no room for another page: the layout ends here
      pages_.page_count = MAX_TEXT_PAGES;
      done_ = true;
      return false;
    }
    ++page_;
    index_ = 0;
    x_ = 0;
    y_ = -pages_.line_height;
    return true;
  }

  void finish() {
    if (done_) return;
    page().glyph_count = static_cast<std::uint32_t>(index_);
    pages_.page_count = static_cast<std::uint32_t>(page_ + 1);
    done_ = true;
  }

  std::uint16_t font_;
  int page_width_;
  TextPages& pages_;
  unsigned gap_;
  int page_ = 0;
  std::size_t index_ = 0;
  int x_ = 0;
  int y_ = 0;
  bool done_ = false;
};

}  // namespace

void LayOutTextPages(std::span<const std::uint8_t> text, std::uint16_t initial_font,
                     std::uint16_t page_width, TextPages& pages, unsigned glyph_gap) {
  pages.page_count = 0;
  for (TextPage& p : pages.pages) p.glyph_count = 0;
  pages.line_height = 30;
  pages.initial_font = initial_font;
  Layout(initial_font, page_width, pages, glyph_gap).run(split_lines(text));
}

int AppendTextGlyphs(TextPage& page, std::string_view text, int x, int y, std::uint32_t& index) {
  for (const char ch : text) {
    const auto c = static_cast<std::uint8_t>(ch);
    if (!HasGlyph(c)) continue;
    if (index < MAX_PAGE_GLYPHS) {
      Glyph& g = page.glyphs[index++];
      g.x = static_cast<std::int16_t>(x);
      g.y = static_cast<std::int16_t>(y);
      g.image = TABLE_FONT_IMAGE;
      g.frame = static_cast<std::uint16_t>(c - FIRST_GLYPH_CODE);
    }
    x += static_cast<int>(GlyphWidth(GLYPH_WIDTH_TABLE_1, c) + 2);
  }
  if (index > MAX_PAGE_GLYPHS) index = MAX_PAGE_GLYPHS;
  page.glyph_count = index;
  return x;
}

void LoadTextPages(std::string_view file, std::uint16_t initial_font, std::uint16_t page_width,
                   TextPages& pages, unsigned glyph_gap) {
  const std::vector<std::uint8_t> text = LoadPackedFile(file);
  LayOutTextPages(text, initial_font, page_width, pages, glyph_gap);
}

}  // namespace assets
