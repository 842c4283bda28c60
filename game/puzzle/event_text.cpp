// Reading and writing the plain-text event list.
#include "game/puzzle/event_text.h"

#include <algorithm>
#include <charconv>

namespace puzzle {

namespace {

// Turns event lists into DemoEvents and back. The parser cuts the text into lines, drops comments,
// splits each line into fields and checks the numbers, their order and the event count; the first
// bad line ends the whole parse without a partial list. The writer does no checks of its own.
template <class T>
std::optional<T> number(std::string_view s) {
  T v{};
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // The whole field must be consumed: "12x" parses as 12 but stops early and is rejected, and
  // "256" is out of range for an 8-bit T.
  if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return v;
}

std::optional<std::vector<DemoEvent>> refuse(std::string* why, std::string reason) {
  if (why) *why = std::move(reason);
  return std::nullopt;
}

}  // namespace

std::optional<std::vector<DemoEvent>> ParseEventText(std::string_view text, std::string* why) {
  std::vector<DemoEvent> events;
  std::uint32_t last = 0;
  int line_number = 0;
  while (!text.empty()) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    std::string_view rest = text.substr(0, end);
    // A last line without a newline has end equal to the size, so the step past the newline is
    // clamped.
    text.remove_prefix(std::min(end + 1, text.size()));
    ++line_number;
    rest = rest.substr(0, std::min(rest.find('#'), rest.size()));
    std::vector<std::string_view> fields;
    // Stopping at a fourth field is enough to tell that a line has too many.
    while (fields.size() < 4) {
      const auto skip = rest.find_first_not_of(" \t\r");
      if (skip == std::string_view::npos) break;
      rest.remove_prefix(skip);
      const auto stop = std::min(rest.find_first_of(" \t\r"), rest.size());
      fields.push_back(rest.substr(0, stop));
      rest.remove_prefix(stop);
    }
    if (fields.empty()) continue;
    const std::string where = "line " + std::to_string(line_number) + ": ";
    if (fields.size() != 3) return refuse(why, where + "expected FRAME KEY UP");
    const auto frame = number<std::uint32_t>(fields[0]);
    const auto key = number<std::uint8_t>(fields[1]);
    const auto up = number<std::uint8_t>(fields[2]);
    if (!frame || !key || !up || *up > 1)
      return refuse(why, where + "expected FRAME (0 … 4294967295) KEY (0 … 255) UP (0 or 1)");
    // Equal frames pass, so several keys can arrive in one frame.
    if (*frame < last)
      return refuse(why, where + "frame " + std::to_string(*frame) + " comes after frame " + std::to_string(last));
    // Tested before the append, so exactly DEMO_EVENTS events are still accepted.
    if (events.size() == DEMO_EVENTS)
      return refuse(why, where + "more than " + std::to_string(DEMO_EVENTS) + " events");
    last = *frame;
    events.push_back(DemoEvent{*frame, *key, *up});
  }
  return events;
}

std::string FormatEventText(const std::vector<DemoEvent>& events) {
  std::string text;
  for (const DemoEvent& e : events)
    text += std::to_string(e.frame) + ' ' + std::to_string(e.key) + ' ' + std::to_string(e.up) + '\n';
  return text;
}

}  // namespace puzzle
