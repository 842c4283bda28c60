// The demo upload and download. A downloaded demo replaces the local one only once it has been
// read back as a valid demo of that level and pack: a broken download must never destroy the
// player's own demo.
#include "net/exchange/demo_exchange.h"

#include <memory>
#include <span>
#include <vector>

#include "assets/files/game_folder.h"
#include "assets/files/io_error.h"
#include "game/puzzle/demo.h"
#include "net/client/http_client.h"
#include "net/session/answer_text.h"
#include "net/session/transfer_protocol.h"
#include "net/exchange/transfer_screen.h"

namespace net {

namespace {

// The exchange's own lines take the client's way to the screen, after the worker's lines that
// still wait in the window's queue.
void show(std::string_view line) { MessageSink(line); }

void finish(std::initializer_list<std::string_view> result) {
  for (std::string_view line : result) show(line);
  show("press any key...");
  InstallEndKeyHandler();
}

void send_failed() { finish({"Demo send failed."}); }
void receive_failed() { finish({"Demo receive failed."}); }

// Whether the bytes are a demo of exactly this level and pack.
bool valid_demo(std::span<const std::uint8_t> bytes, std::uint32_t level, std::uint32_t pack_id) {
  auto record = std::make_unique<puzzle::DemoRecord>();
  return puzzle::DecodeDemoFile(bytes, *record) && record->level == level && record->pack_id == pack_id;
}

}  // namespace

std::string DemoServerName(std::uint32_t pack_id, std::uint32_t level) {
  return "d" + std::to_string(pack_id) + "_" + std::to_string(level) + ".log";
}

void SendDemo(std::uint8_t level, std::uint32_t pack_id) {
  EnterTransfer(TransferKind::game);
  const std::string file = puzzle::DemoFileName(pack_id, level);
  // No demo to send: nothing is shown, and Esc then any key leaves the screen.
  if (!assets::file_exists(file)) return;
  std::vector<std::uint8_t> demo;
  try {
    demo = assets::read_game_file(file, DEMO_BUFFER_SIZE);
  } catch (const assets::FileTooLargeError&) {
    return send_failed();
  }
  const std::string session = UploadFile(demo, 90);
  if (session == FAILED_SESSION) return send_failed();
  OpenConnection(ConfiguredServer());
  SetRequestPath("/tumblix/demo/putdemo.cgi");
  AppendQueryText("?DEMO=");
  AppendQueryText(session);
  if (ExecuteRequest() != 0) return send_failed();
  const std::string status = ReadStatusString();
  SetTransferPercent("100%");
  if (BeginsWith(status, "###2")) return finish({"Your scores too low for", "Tumblix Advanced world", "wide top scores."});
  if (BeginsWith(status, "####0")) return finish({"Your demo and results were", "successfully uploaded."});
  send_failed();
}

void FetchDemo(std::uint8_t level, std::uint32_t pack_id) {
  EnterTransfer(TransferKind::game);
  const std::string name = DemoServerName(pack_id, level);
  show("Get " + name + " file from site.");
  OpenConnection(ConfiguredServer());
  SetRequestPath("/tumblix/demo/getdemo.cgi");
  AppendQueryText("?DEMO=");
  AppendQueryText(name);
  if (ExecuteRequest() != 0) return receive_failed();
  const std::string status = ReadStatusString();
  const std::string file_id = status.size() > 3 ? status.substr(3) : std::string();
  StopTransfer();

  std::vector<std::uint8_t> buffer(DEMO_BUFFER_SIZE, '7');
  std::uint32_t size = 0;
  if (DownloadFile(file_id, buffer, 90, size) == FAILED_SESSION) return receive_failed();
  const std::span<const std::uint8_t> demo(buffer.data(), size);
  if (!valid_demo(demo, level, pack_id)) return receive_failed();
  // The folder is made when missing, as the game does when it stores a demo of its own.
  assets::make_game_folder("demo");
  assets::write_game_file(puzzle::DemoFileName(pack_id, level), demo);
  SetTransferPercent("100%");
  finish({"All done."});
}

}  // namespace net
