// What the net tests share: a game folder with its "Data" folder and settings file, the client's
// three procedures recording what the user would see (the message sink is called from the worker
// too, so it records under a lock), and a cancel key that the idle procedure presses once the
// client says it is waiting for the answer (as a player presses Esc then). Tests read the record
// once the client's call has returned (its worker has been joined).
#pragma once

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "net/client/http_client.h"
#include "tests/support/temp_folder.h"

namespace net_test {

struct Transcript {
  std::vector<std::string> lines;
  std::vector<std::string> progress;
  int idle_calls = 0;
  // When set, the idle procedure cancels the request (StopTransfer) once this line has been shown.
  std::string cancel_after;
  bool cancelled = false;
  std::mutex mutex;
};

Transcript& transcript();
void reset_transcript();

class NetTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Writes "Data/online.cfg".
  void settings(const std::string& text) { folder.write("Data/online.cfg", text); }
  // One request of the given path and query on a fresh OpenConnection.
  std::int32_t request_once(const std::string& server, std::string_view path, std::string_view query);
  testing_support::TempGameFolder folder;
};

// The lines a request shows when the answer arrives.
std::vector<std::string> answered_lines();

}  // namespace net_test
