// Reading and writing the plain-text board format.
#include "game/puzzle/board_text.h"

#include <cstdio>

namespace puzzle {
namespace {

// Text passes through TextBoard, a plain grid of characters, on its way to and from pack levels
// and the rules' board. ParseBoardText fills one from lines and FormatBoardText writes it out
// again; StoreLevelText and TextOfLevel exchange it with a level, BuildBoardFromText and
// TextOfBoard with a board. Failures are told through an optional error string: ParseBoardText
// then returns no board, and StoreLevelText leaves the record as it was.
constexpr std::string_view GLYPHS = "# J 2-9 < > ^ v .";

bool glyph_known(char c) {
  switch (c) {
    case '#': case 'J': case '<': case '>': case '^': case 'v': case '.': return true;
    default: return c >= '2' && c <= '9';
  }
}

void fail(std::string* error, const std::string& why) {
  if (error) *error = why;
}

std::string shown(char c) {
  // Bytes outside printable ASCII are given by number, a tab as "byte 9". The casts keep a byte
  // such as 0xC3 at 195 where char is signed.
  if (static_cast<unsigned char>(c) >= 32 && static_cast<unsigned char>(c) < 127) return std::string("'") + c + "'";
  char buf[16];
  std::snprintf(buf, sizeof buf, "byte %u", static_cast<unsigned>(static_cast<unsigned char>(c)));
  return buf;
}

}  // namespace

std::optional<TextBoard> ParseBoardText(std::string_view text, std::string* error) {
  TextBoard board;
  int row = 0;
  int line_number = 0;
  std::size_t start = 0;
  // The loop is left through the breaks at the end of the text. A final '\n' gives one more empty
  // line, which is skipped; an empty text ends with row 0 and fails the row check below.
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    // Skipped lines count here but not in row, so that messages name the line as an editor shows
    // it.
    ++line_number;
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
    if (line.empty() || line.front() == ';') {
      if (end == text.size()) break;
      continue;
    }
    const std::string where = "line " + std::to_string(line_number);
    // Checked before anything is stored, so a thirteenth row never reaches at(), which has no
    // bounds check.
    if (row == BOARD_ROWS) {
      fail(error, where + ": a board has " + std::to_string(BOARD_ROWS) + " rows; this is row " + std::to_string(row + 1));
      return std::nullopt;
    }
    // Characters are checked before the length: "##x" is reported as a bad character in column 3,
    // not as a row of 3 cells. Past the tenth column only the length is reported.
    for (std::size_t i = 0; i < line.size() && i < BOARD_COLUMNS; ++i)
      if (!glyph_known(line[i])) {
        fail(error, where + ", column " + std::to_string(i + 1) + ": " + shown(line[i]) +
                        " is not a cell character (one of " + std::string(GLYPHS) + ")");
        return std::nullopt;
      }
    if (line.size() != BOARD_COLUMNS) {
      fail(error, where + ": a row has " + std::to_string(BOARD_COLUMNS) + " cells; this one has " +
                      std::to_string(line.size()));
      return std::nullopt;
    }
    ++row;
    for (int x = 1; x <= BOARD_COLUMNS; ++x) board.at(x, row) = line[static_cast<std::size_t>(x - 1)];
    if (end == text.size()) break;
  }
  if (row != BOARD_ROWS) {
    fail(error, "a board has " + std::to_string(BOARD_ROWS) + " rows; found " + std::to_string(row));
    return std::nullopt;
  }
  return board;
}

std::string FormatBoardText(const TextBoard& board) {
  std::string out;
  out.reserve(BOARD_ROWS * (BOARD_COLUMNS + 1));
  for (int y = 1; y <= BOARD_ROWS; ++y) {
    for (int x = 1; x <= BOARD_COLUMNS; ++x) out += board.at(x, y);
    out += '\n';
  }
  return out;
}

char KindGlyph(std::uint8_t kind) {
  switch (kind) {
    case KIND_EMPTY: return '.';
    case KIND_WALL: return '#';
    case KIND_PLATFORM_LEFT: return '<';
    case KIND_LIFT_UP: return '^';
    case KIND_PLATFORM_RIGHT: return '>';
    case KIND_LIFT_DOWN: return 'v';
    case KIND_JOKER: return 'J';
    // A kind without a glyph becomes '?', which ParseBoardText refuses, so such a board cannot be
    // read back as something else.
    default: return is_colour(kind) ? static_cast<char>('0' + kind) : '?';
  }
}

char CodeGlyph(std::uint8_t code) {
  switch (code) {
    case CODE_WALL: return '#';
    case CODE_JOKER: return 'J';
    case CODE_PLATFORM: return '<';
    case CODE_LIFT: return 'v';
    // Unlike an unknown kind, an unknown code is shown as empty, just as CellForCode builds it.
    default: return is_colour(code) ? static_cast<char>('0' + code) : '.';
  }
}

TextBoard TextOfBoard(const Board& b) {
  TextBoard t;
  // Only the kind is kept. Offsets and states are lost, and an empty cell reserved by a moving
  // body prints as '.'.
  for (int y = 1; y <= BOARD_ROWS; ++y)
    for (int x = 1; x <= BOARD_COLUMNS; ++x) t.at(x, y) = KindGlyph(b.at(x, y).kind);
  return t;
}

TextBoard TextOfLevel(const PackRecord& record, int level) {
  TextBoard t;
  for (int y = 1; y <= BOARD_ROWS; ++y)
    for (int x = 1; x <= BOARD_COLUMNS; ++x) t.at(x, y) = CodeGlyph(LevelCode(record, x, y, level));
  return t;
}

namespace {

// The level code of a glyph; 255 for the two that no level holds.
std::uint8_t code_of(char c) {
  switch (c) {
    case '#': return CODE_WALL;
    case 'J': return CODE_JOKER;
    case '<': return CODE_PLATFORM;
    case 'v': return CODE_LIFT;
    case '.': return CODE_EMPTY;
    // 255 would count as empty in a level, so callers that store codes must test for it first; '.'
    // itself gives CODE_EMPTY.
    default: return (c >= '2' && c <= '9') ? static_cast<std::uint8_t>(c - '0') : 255;
  }
}

}  // namespace

bool LevelCodesOfText(const TextBoard& text, std::array<std::uint8_t, BOARD_COLUMNS * BOARD_ROWS>& codes,
                      std::string* error) {
  for (int y = 1; y <= BOARD_ROWS; ++y)
    for (int x = 1; x <= BOARD_COLUMNS; ++x) {
      const std::uint8_t code = code_of(text.at(x, y));
      if (code == 255) {
        fail(error, "row " + std::to_string(y) + ", column " + std::to_string(x) + ": " + shown(text.at(x, y)) +
                        " cannot start a level (platforms start with '<', lifts with 'v')");
        return false;
      }
      // Row by row from 0: column 3 of row 2 goes to 1 · 10 + 2 = 12. After a failure the codes
      // before the refused cell are already written.
      codes[static_cast<std::size_t>((y - 1) * BOARD_COLUMNS + (x - 1))] = code;
    }
  return true;
}

bool StoreLevelText(const TextBoard& text, PackRecord& record, int level, std::string* error) {
  std::array<std::uint8_t, BOARD_COLUMNS * BOARD_ROWS> codes;
  if (level < 1 || level > PACK_LEVELS) {
    fail(error, "level " + std::to_string(level) + " is not 1 … " + std::to_string(PACK_LEVELS));
    return false;
  }
  // All codes are converted before the first set_code, so a refused text cannot leave a level half
  // written.
  if (!LevelCodesOfText(text, codes, error)) return false;
  for (int y = 1; y <= BOARD_ROWS; ++y)
    for (int x = 1; x <= BOARD_COLUMNS; ++x)
      record.set_code(x, y, level, codes[static_cast<std::size_t>((y - 1) * BOARD_COLUMNS + (x - 1))]);
  return true;
}

void BuildBoardFromText(const TextBoard& text, PlayVariant variant) {
  BoardCells cells;
  for (int y = 1; y <= BOARD_ROWS; ++y)
    for (int x = 1; x <= BOARD_COLUMNS; ++x) {
      Cell& c = cells[static_cast<std::size_t>((y - 1) * BOARD_COLUMNS + (x - 1))];
      const char g = text.at(x, y);
      // '>' and '^' have no level code; through code_of they would become 255 and then an empty
      // cell. In test play '<' also gives a platform moving right, as CellForCode decides.
      if (g == '>') {
        c = PLATFORM_CELL;  // the template itself moves right
      } else if (g == '^') {
        c = LIFT_CELL;
        c.kind = KIND_LIFT_UP;
      } else {
        c = CellForCode(code_of(g), variant);
      }
    }
  BuildBoardFromCells(cells, variant);
}

void PrintTo(const TextBoard& board, std::ostream* out) { *out << '\n' << FormatBoardText(board); }

// The one-byte fields are cast to int because a stream prints them as characters: kind 10 would
// come out as a line break.
void PrintTo(const Cell& c, std::ostream* out) {
  *out << "{kind " << int(c.kind) << ", offset " << c.offset << ", direction " << int(c.direction) << ", state "
       << int(c.state) << ", held " << int(c.held) << ", step " << c.step_countdown << "/" << c.step_delay
       << ", frame " << c.image_frame << "}";
}

void PrintTo(const Board& b, std::ostream* out) {
  *out << '\n' << FormatBoardText(TextOfBoard(b));
  for (int y = 1; y <= BOARD_ROWS; ++y)
    for (int x = 1; x <= BOARD_COLUMNS; ++x) {
      const Cell& c = b.at(x, y);
      // Matched cells and reserved empty ones are not still, so they get a line even at offset 0.
      const bool still = c.state == STATE_FREE || c.state == STATE_REST;
      if (c.offset == 0 && c.held == NOT_HELD && still) continue;
      *out << "(" << x << ", " << y << ") ";
      PrintTo(c, out);
      *out << '\n';
    }
}

}  // namespace puzzle
