// The reference server (tumblix-server) as the net tests run it: started on a free loopback port
// with a data folder of its own and a game folder whose packs it checks demos against, waited
// for until it listens, stopped when the test ends; and a demo it accepts: one that finishes the
// first level of the tests' pack when its replay runs through the rules.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "game/puzzle/pack_record.h"
#include "tests/net/child_process.h"

namespace net_test {

// Level 1 of pack 1: the cursor starts on the left block of a pair; grabbing it and pushing it
// right finishes the level.
inline constexpr const char* FINISHABLE_LEVEL =
    "##########\n#........#\n#...2.2..#\n##########\n#........#\n#........#\n"
    "#........#\n#........#\n#........#\n#........#\n#........#\n##########\n";
puzzle::PackRecord finishable_pack();

// A demo file of level 1 that finishes it, preceded by `idle` grabs and releases that move
// nothing (they make the file as long as a test needs), claiming the score its replay gives plus
// `raised_score`.
std::string finishing_demo(const puzzle::PackRecord& pack, std::uint32_t idle, std::uint32_t raised_score = 0);

class ReferenceServer {
 public:
  // `packs`: the game folder of data\lev.dat; `work`: where its data and log go.
  ReferenceServer(const std::string& binary, const std::filesystem::path& packs, const std::filesystem::path& work);
  // 0 when it did not start (the log says why).
  std::uint16_t port() const { return port_; }
  std::string address() const { return "127.0.0.1:" + std::to_string(port_); }
  std::string log() const;

 private:
  std::filesystem::path work_;
  std::unique_ptr<ChildProcess> process_;
  std::uint16_t port_ = 0;
};

}  // namespace net_test
