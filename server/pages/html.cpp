// Escaping, dates and the page frame.
#include "server/pages/html.h"

#include <ctime>

namespace server {
namespace {

// The length of a valid UTF-8 sequence of more than one byte at the start of `s`, else 0.
std::size_t utf8_sequence(std::string_view s) {
  // Reads the first byte unchecked, so the text must not be empty; Escape calls it just while
  // bytes remain.
  const auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char c = b(0);
  std::size_t n = 0;
  std::uint32_t cp = 0;
  // The lead byte gives the length and the top bits of the code point. 0x80 to 0xBF are
  // continuation bytes, and 0xC0 and 0xC1 could start just overlong forms, so these fall through
  // to 0.
  if (c >= 0xC2 && c <= 0xDF) {
    n = 2;
    cp = c & 0x1F;
  } else if (c >= 0xE0 && c <= 0xEF) {
    n = 3;
    cp = c & 0x0F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4;
    cp = c & 0x07;
  } else {
    return 0;
  }
  if (s.size() < n) return 0;
  // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC, the euro sign.
  for (std::size_t i = 1; i < n; ++i) {
    if ((b(i) & 0xC0) != 0x80) return 0;
    cp = cp << 6 | (b(i) & 0x3F);
  }
  // Two-byte overlong forms are already excluded by the lead range. The upper bound is still
  // needed because lead byte 0xF4 can reach past 0x10FFFF, and surrogates are not valid in UTF-8.
  const bool overlong = (n == 3 && cp < 0x800) || (n == 4 && cp < 0x10000);
  if (overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return n;
}

constexpr const char* STYLE =
    "body{font-family:sans-serif;margin:0;background:#f4f1ea;color:#222}"
    "header{background:#2d4a6b;color:#fff;padding:.6em 1.2em}"
    "header h1{margin:0;font-size:1.4em}"
    "nav a{color:#fff;margin-right:1.2em;text-decoration:none;font-weight:bold}"
    "main{padding:1em 1.2em;max-width:60em}"
    "table{border-collapse:collapse;margin:.5em 0 1.5em}"
    "th,td{border:1px solid #bbb;padding:.25em .7em;text-align:left}"
    "th{background:#dde4ec}td.n{text-align:right}"
    ".message{background:#fff;border:1px solid #ccc;padding:.5em .8em;margin:.5em 0}"
    ".meta{color:#666;font-size:.85em}"
    "input[type=text],textarea{width:30em;max-width:100%}";

}  // namespace

// Walks the text by sequence, not by byte: bytes from 0x80 up go to utf8_sequence, which decides
// between copying a whole character and writing one numeric reference. The result therefore holds
// valid UTF-8 even when the input does not, which the page's declared charset needs.
std::string Escape(std::string_view text, bool line_breaks) {
  std::string out;
  out.reserve(text.size() + text.size() / 8);
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 0x80) {
      if (const std::size_t n = utf8_sequence(text.substr(i))) {
        out.append(text.substr(i, n));
        i += n;
      } else {
        // A lone 0xE9 becomes "&#233;", and the scan resumes at the very next byte, so a broken
        // sequence costs one byte at a time.
        out += "&#" + std::to_string(c) + ";";
        ++i;
      }
      continue;
    }
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      case '\n': out += line_breaks ? "<br>" : "&#65533;"; break;
      // With line breaks on, "\r" vanishes and "\n" alone makes the "<br>", so "\r\n" gives one
      // break, not two.
      case '\r': if (!line_breaks) out += "&#65533;"; break;
      default:
        if (c < 0x20 || c == 0x7F)
          out += "&#65533;";
        else
          out.push_back(static_cast<char>(c));
    }
    ++i;
  }
  return out;
}

std::string FormatTime(Seconds t) {
  const std::time_t tt = static_cast<std::time_t>(t);
  std::tm tm{};
  // gmtime_r fills the caller's own struct, so request threads can format times at once without
  // sharing a buffer.
  gmtime_r(&tt, &tm);
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M UTC", &tm);
  return buffer;
}

// The title goes in twice, in the head and as the heading, and is not escaped here; like the body
// it must already be HTML.
std::string Page(std::string_view title, std::string_view body) {
  std::string page;
  page.reserve(body.size() + 1200);
  page += "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
          "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"><title>Tumblix - ";
  page += title;
  page += "</title><style>";
  page += STYLE;
  page += "</style></head>\n<body><header><h1>Tumblix</h1><nav>"
          "<a href=\"/tumblix/index.shtml#mboard\">Message board</a>"
          "<a href=\"/tumblix/demo.cgi\">World table</a>"
          "<a href=\"/tumblix/skins/\">Skins</a>"
          "<a href=\"/tumblix/boards/\">Boards</a>"
          "<a href=\"/updates/updates.cgi?TUMBLIX=b138\">Updates</a>"
          "</nav></header>\n<main>\n<h2>";
  page += title;
  page += "</h2>\n";
  page += body;
  page += "</main></body></html>\n";
  return page;
}

}  // namespace server
