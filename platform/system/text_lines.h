// Lines of text for the window from other threads. SDL draws only on the thread that owns the
// window, so a worker (the HTTP client's, which reports its progress as status lines) cannot draw
// them itself: it hands each line to the window's queue, and the window's thread draws it when
// the main loop or a pumping wait dispatches that message, through the TextLineHandler slot.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/host/win_defs.h"

namespace dxsystem {

// The message that carries one posted line to the window procedure.
inline constexpr std::uint32_t WM_TEXTLINE = WM_USER + 2;

// Shows one line on the window's thread: a screen that lists lines (a transfer screen) installs
// its own; the default drops the line.
using TextLineProc = void (*)(std::string_view text);
extern TextLineProc TextLineHandler;
void no_text_line_handler(std::string_view text);

// Any thread: the line waits in order and WM_TEXTLINE is posted to the window's queue.
void post_text_line(std::string_view text);
// Any thread: on the window's thread the lines posted before are drawn and then this one, at
// once; on any other thread it is post_text_line.
void show_text_line(std::string_view text);
// The window's thread: draws the oldest waiting line (WM_TEXTLINE); false when none waits.
bool draw_posted_line();

// The thread that calls this becomes the window's thread; waiting lines are dropped and the
// slot gets its default (init_dxsystem calls it).
void reset_text_lines();

}  // namespace dxsystem
