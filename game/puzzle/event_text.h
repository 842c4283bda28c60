// The plain-text list of key events that the simulator replays and that level designers write by
// hand: one "FRAME KEY UP" line per event (decimal; FRAME the frame counter at which the event is
// handed to the game, KEY the key code 0 … 255, UP 0 for a press and 1 for a release), frames
// never decreasing, at most as many events as a demo records. '#' starts a comment; blank lines
// are skipped; fields are separated by spaces, tabs or carriage returns.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/puzzle/demo.h"

namespace puzzle {

// The events of a list, or nothing with the reason (naming the line) in `why`.
std::optional<std::vector<DemoEvent>> ParseEventText(std::string_view text, std::string* why = nullptr);

// The list of these events, one line each, that ParseEventText reads back.
std::string FormatEventText(const std::vector<DemoEvent>& events);

}  // namespace puzzle
