// Lines of text from other threads: they reach the window's queue, arrive in their order on the
// window's thread one message at a time, and a line shown on the window's thread comes after the
// ones posted before it. Runs in the ThreadSanitizer tree too.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "tests/platform/window_fixture.h"

namespace {

using namespace dxsystem;
using namespace window_testing;

struct Shown {
  std::string text;
  std::thread::id thread;
};
std::vector<Shown> shown;
void record_line(std::string_view text) { shown.push_back(Shown{std::string(text), std::this_thread::get_id()}); }

std::vector<std::string> texts() {
  std::vector<std::string> t;
  for (const Shown& s : shown) t.push_back(s.text);
  return t;
}

int frames = 0;
void count_frame() { ++frames; }

class TextLines : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    shown.clear();
    frames = 0;
    ASSERT_TRUE(start());
    TextLineHandler = record_line;
    FrameHandler = count_frame;
  }
  void TearDown() override {
    stop();
    WindowTest::TearDown();
  }
};

TEST_F(TextLines, AWorkersLinesAreDrawnInOrderOnTheWindowsThreadWhileTheLoopRuns) {
  constexpr int count = 300;
  std::thread worker([] {
    for (int i = 0; i < count; ++i) post_text_line("line " + std::to_string(i));
  });
  // The main loop keeps running frames between the lines, one message a pass.
  for (int pass = 0; pass < 1000000 && shown.size() < count; ++pass) main_loop_pass(GAME_MAIN_LOOP);
  worker.join();
  pump();
  ASSERT_EQ(shown.size(), static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    EXPECT_EQ(shown[i].text, "line " + std::to_string(i));
    EXPECT_EQ(shown[i].thread, std::this_thread::get_id());
  }
}

TEST_F(TextLines, OnePassOfTheLoopTakesOneLineAndNoFrame) {
  std::thread([] {
    post_text_line("first");
    post_text_line("second");
  }).join();
  main_loop_pass(GAME_MAIN_LOOP);
  EXPECT_EQ(texts(), std::vector<std::string>{"first"});
  EXPECT_EQ(frames, 0);
  main_loop_pass(GAME_MAIN_LOOP);
  main_loop_pass(GAME_MAIN_LOOP);
  EXPECT_EQ(texts(), (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(frames, 1);
}

TEST_F(TextLines, ALineShownOnTheWindowsThreadComesAfterThoseWaiting) {
  std::thread([] {
    post_text_line("sent");
    show_text_line("waiting for answer");  // off the window's thread: posted like the others
  }).join();
  EXPECT_TRUE(shown.empty());
  show_text_line("User terminated.");
  EXPECT_EQ(texts(), (std::vector<std::string>{"sent", "waiting for answer", "User terminated."}));
  // The messages of the lines already drawn find nothing left.
  pump();
  EXPECT_EQ(shown.size(), 3u);
}

TEST_F(TextLines, AWorkerWaitsOutARedrawBeforeItsLine) {
  redraw_in_progress = true;
  std::thread worker([] {
    while (redraw_in_progress) std::this_thread::yield();
    post_text_line("after the redraw");
  });
  pump();
  EXPECT_TRUE(shown.empty());
  redraw_in_progress = false;
  worker.join();
  pump();
  EXPECT_EQ(texts(), std::vector<std::string>{"after the redraw"});
}

TEST_F(TextLines, ANewStartDropsWaitingLinesAndTheScreensHandler) {
  std::thread([] { post_text_line("left over"); }).join();
  stop();
  ASSERT_TRUE(start());
  EXPECT_EQ(TextLineHandler, no_text_line_handler);
  TextLineHandler = record_line;
  pump();
  EXPECT_TRUE(shown.empty());
}

}  // namespace
