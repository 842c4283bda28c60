// The level upload.
#include "net/exchange/level_exchange.h"

#include <algorithm>
#include <span>
#include <string>

#include "assets/codec/codec.h"
#include "assets/codec/six_bit.h"
#include "net/client/http_client.h"
#include "net/exchange/transfer_screen.h"
#include "net/session/answer_text.h"
#include "net/session/transfer_protocol.h"

namespace net {

namespace {

// The exchange's own lines take the client's way to the screen, after the worker's lines that
// still wait in the window's queue.
void show(std::string_view line) { MessageSink(line); }

// Every sender line takes 112 bytes whatever its length. A line of 4 characters gives the length
// byte 4, the 4 characters and 110 - 4 + 1 = 107 zeros. The cut at 110 also keeps the length
// within one byte.
void append_sender(std::vector<std::uint8_t>& record, std::string_view line) {
  const std::size_t n = std::min(line.size(), SENDER_LINE_LIMIT);
  record.push_back(static_cast<std::uint8_t>(n));
  record.insert(record.end(), line.begin(), line.begin() + static_cast<std::ptrdiff_t>(n));
  record.insert(record.end(), SENDER_LINE_LIMIT - n + 1, 0);
}

void finish(std::string_view result) {
  show(result);
  show("press any key...");
  // This comes last because it replaces the handler that only reacts to Esc: from here on any key
  // leaves the screen.
  InstallEndKeyHandler();
}

void send_failed() { finish("Levels send failed."); }

}  // namespace

std::vector<std::uint8_t> LevelSendRecord(const puzzle::PackRecord& pack, std::string_view sender_line1,
                                          std::string_view sender_line2) {
  // The two sender blocks add 224 bytes, which leaves 27,428 of the 27,652 for the pack record.
  std::vector<std::uint8_t> record = puzzle::WritePackRecord(pack);
  append_sender(record, sender_line1);
  append_sender(record, sender_line2);
  return record;
}

void SendLevels(const puzzle::PackRecord& pack, std::string_view sender_line1, std::string_view sender_line2) {
  EnterTransfer(TransferKind::editor);
  const std::vector<std::uint8_t> record = LevelSendRecord(pack, sender_line1, sender_line2);
  std::string text;
  // Packing comes before any connection is opened, so a record the codec refuses ends here with
  // nothing sent.
  try {
    text = assets::LevelText(assets::PackBuffer(record, assets::EDITOR_PACK_LIMITS));
  } catch (const assets::CodecError&) {
    return send_failed();
  }
  const std::string session =
      UploadFile(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), 90);
  if (session == FAILED_SESSION) return send_failed();
  // UploadFile has ended its own transfer by now, so the hand-over to the level store opens a new
  // connection and names the upload by its session ID.
  OpenConnection(ConfiguredServer());
  SetRequestPath("/tumblix/levels/putlevel.cgi");
  AppendQueryText("?ID=");
  AppendQueryText(session);
  if (ExecuteRequest() != 0) return send_failed();
  const std::string status = ReadStatusString();
  StopTransfer();
  // The upload alone left the percentage at 90. Only an answer starting with "####0" from the
  // level store takes it to 100.
  if (!BeginsWith(status, "####0")) return send_failed();
  SetTransferPercent("100%");
  finish("All done.");
}

}  // namespace net
