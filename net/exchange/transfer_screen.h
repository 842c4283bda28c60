// The transfer screen the demo and level exchanges run on: fourteen lines of the client's
// messages scrolling up from the bottom, a percentage below them, and (in the editor) the title
// "SEND LEVELS". Entering it installs its hooks and makes its routines the client's message sink,
// progress sink and idle procedure. While an exchange runs, Esc cancels the request in flight;
// once the exchange has shown its last line, any key leaves through TransferEndAction.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace net {

inline constexpr std::size_t TRANSFER_LINES = 14;

enum class TransferKind : std::uint8_t {
  game,    // Esc also installs the end key, so that a stopped exchange can always be left
  editor,  // Esc only cancels; the title "SEND LEVELS" is drawn
};

// What any key does once an exchange is over: the game returns to where the exchange began
// (ReturnFromDemo), the editor to its main menu. Each library sets it at its start.
extern void (*TransferEndAction)();

// Installs the hooks, clears the lines and the percentage, plugs the client's procedures in and
// draws the screen.
void EnterTransfer(TransferKind kind);
// The message sink: lines move up one, the text becomes the bottom line, the screen is redrawn.
void PrintTransferLine(std::string_view text);
// The progress sink: the text becomes the percentage, the screen is redrawn.
void SetTransferPercent(std::string_view text);
// The idle procedure: handles at most one window message, or rests a millisecond.
void PumpOneMessage();
// The key handler once the exchange has shown its last line.
void InstallEndKeyHandler();

// Draws the whole screen and presents it.
void DrawTransferScreen();

// What the screen shows, for tests.
const std::array<std::string, TRANSFER_LINES>& TransferLines();
const std::string& TransferPercent();

}  // namespace net
