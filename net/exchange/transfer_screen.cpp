// The transfer screen. It draws only on the thread that owns the window: the client's message
// sink is the platform's show_text_line, which posts a worker's line to the window's queue, and
// the waiting loop's PumpOneMessage draws it from there through TextLineHandler.
#include "net/exchange/transfer_screen.h"

#include "frontend/menu_keys.h"
#include "frontend/menu_text.h"
#include "frontend/screen.h"
#include "net/client/http_client.h"
#include "platform/display/dirty_list.h"
#include "platform/host/host.h"
#include "platform/system/dx_state.h"
#include "platform/system/frame_pacing.h"
#include "platform/system/message_pump.h"
#include "platform/system/text_lines.h"

namespace net {

namespace {

// The lines stand as far into the well as the text pages do: from the designed x 330 they would
// begin on the well's shaded inner edge.
constexpr std::int32_t LINES_X = 345;
constexpr std::int32_t LINES_Y = 55;
constexpr std::int32_t LINE_STEP = 35;
constexpr std::int32_t PERCENT_CENTRE = 532;
constexpr std::int32_t PERCENT_Y = 553;
constexpr std::size_t TEXT_LIMIT = 255;
constexpr std::string_view EDITOR_TITLE = "SEND LEVELS";

std::array<std::string, TRANSFER_LINES> lines;
std::string percent;
TransferKind kind = TransferKind::game;

void no_end_action() {}

void repaint(std::uint8_t) { DrawTransferScreen(); }

// Nothing moves on this screen; the frame only keeps the loop on the frame grid.
void idle_frame() { dxsystem::pace_frame(dxsystem::frame_start()); }

void end_key(std::uint32_t, std::uint8_t up) {
  if (frontend::IsRelease(up)) return;
  TransferEndAction();
}

void cancel_key(std::uint32_t key, std::uint8_t up) {
  if (frontend::IsRelease(up) || key != frontend::KEY_ESC) return;
  StopTransfer();
  if (kind == TransferKind::game) InstallEndKeyHandler();
}

}  // namespace

void (*TransferEndAction)() = no_end_action;

void EnterTransfer(TransferKind k) {
  kind = k;
  frontend::InstallHooks({idle_frame, cancel_key, repaint});
  for (std::string& l : lines) l.clear();
  percent.clear();
  dxsystem::TextLineHandler = PrintTransferLine;
  MessageSink = dxsystem::show_text_line;
  ProgressSink = SetTransferPercent;
  IdleProcedure = PumpOneMessage;
  // The editor enters from its send form's key; a repaint it was inside must not hold the screen.
  if (kind == TransferKind::editor) dxsystem::redraw_in_progress = false;
  DrawTransferScreen();
}

void PrintTransferLine(std::string_view text) {
  for (std::size_t i = 0; i + 1 < TRANSFER_LINES; ++i) lines[i] = std::move(lines[i + 1]);
  lines[TRANSFER_LINES - 1] = std::string(text.substr(0, TEXT_LIMIT));
  DrawTransferScreen();
}

void SetTransferPercent(std::string_view text) {
  percent = std::string(text.substr(0, TEXT_LIMIT));
  DrawTransferScreen();
}

// With no message waiting it rests a millisecond: the request's wait calls it in a loop, which
// otherwise kept a core busy for the whole transfer. The headless host's sleep only moves its clock.
void PumpOneMessage() {
  if (!dxsystem::pump_one_message()) dxsystem::host::window.sleep(1);
}

void InstallEndKeyHandler() { frontend::InstallFrameAndKeyHooks(idle_frame, end_key); }

void DrawTransferScreen() {
  frontend::DrawMenuBackground();
  for (std::size_t i = 0; i < TRANSFER_LINES; ++i)
    frontend::DrawMenuText(frontend::IMAGE_TEXT_FONT, lines[i], LINES_X, LINES_Y + LINE_STEP * static_cast<std::int32_t>(i));
  frontend::DrawMenuText(frontend::IMAGE_NUMBER_FONT, percent, PERCENT_CENTRE - frontend::MenuTextWidth(percent) / 2,
                         PERCENT_Y);
  if (kind == TransferKind::editor) {
    const frontend::TitleBox& t = frontend::title_box;
    frontend::DrawMenuTextCentred(t.image, EDITOR_TITLE, t.left, t.width, t.y);
  }
  dxsystem::update_screen();
}

const std::array<std::string, TRANSFER_LINES>& TransferLines() { return lines; }
const std::string& TransferPercent() { return percent; }

}  // namespace net
