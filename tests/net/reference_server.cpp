// The reference server for the net tests.
#include "tests/net/reference_server.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <vector>

#include "game/puzzle/board_text.h"
#include "game/puzzle/demo.h"
#include "game/puzzle/replay.h"
#include "game/puzzle/rules.h"

namespace net_test {

puzzle::PackRecord finishable_pack() {
  puzzle::PackRecord pack;
  pack.pack_id = puzzle::STANDARD_PACK_ID;
  pack.name.assign("Test boards", ' ');
  pack.level_count = 1;
  const auto board = puzzle::ParseBoardText(FINISHABLE_LEVEL);
  EXPECT_TRUE(board && puzzle::StoreLevelText(*board, pack, 1));
  return pack;
}

std::string finishing_demo(const puzzle::PackRecord& pack, std::uint32_t idle, std::uint32_t raised_score) {
  auto r = std::make_unique<puzzle::DemoRecord>();
  std::uint32_t frame = 10, n = 0;
  for (std::uint32_t i = 0; i < idle; ++i) {
    r->events[n++] = {frame, puzzle::KEY_CTRL, 0};
    frame += 2 + (i * 7) % 5;
    r->events[n++] = {frame, puzzle::KEY_CTRL, 1};
    frame += 2 + (i * 3) % 7;
  }
  for (const puzzle::DemoEvent e : {puzzle::DemoEvent{frame, puzzle::KEY_CTRL, 0}, {frame + 10, puzzle::KEY_RIGHT, 0},
                                    {frame + 12, puzzle::KEY_RIGHT, 1}, {frame + 50, puzzle::KEY_CTRL, 1}})
    r->events[n++] = e;
  r->event_count = n;
  const std::span events(r->events.data(), n);
  puzzle::StartReplay(pack, 1, events);
  const puzzle::ReplayResult result = puzzle::RunReplay(puzzle::DefaultFrameLimit(events));
  EXPECT_TRUE(result.done);
  r->player_name.assign("ANNA", ' ');
  r->score = result.score + raised_score;
  r->level = 1;
  r->pack_id = pack.pack_id;
  return puzzle::EncodeDemoFile(*r);
}

ReferenceServer::ReferenceServer(const std::string& binary, const std::filesystem::path& packs,
                                 const std::filesystem::path& work)
    : work_(work) {
  std::filesystem::create_directories(work);
  const auto port_file = work / "port";
  process_ = std::make_unique<ChildProcess>(
      binary,
      std::vector<std::string>{"--port", "0", "--listen", "127.0.0.1", "--data", (work / "data").string(), "--packs",
                               packs.string(), "--port-file", port_file.string()},
      (work / "log.txt").string());
  // It writes the port once it listens.
  for (int i = 0; i < 2000 && process_->running(); ++i) {
    std::ifstream in(port_file);
    int port = 0;
    if (in >> port && port > 0) {
      port_ = static_cast<std::uint16_t>(port);
      break;
    }
    ::usleep(10000);
  }
  if (port_ != 0 && !process_->wait_for_port(port_)) port_ = 0;
}

std::string ReferenceServer::log() const {
  std::ifstream in(work_ / "log.txt");
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace net_test
