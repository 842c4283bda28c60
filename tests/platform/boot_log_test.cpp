// The boot log: banner, truncation, buffering and checkpoints, value encodings, failures.
#include "platform/bootlog/boot_log.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <sstream>

#include "assets/files/io_error.h"
#include "tests/support/temp_folder.h"

namespace {

using testing_support::TempGameFolder;

// Splits at CR LF only, so a lone LF stays inside its line. Text after the last CR LF becomes a
// final line, while text that ends in CR LF adds no empty one: "a\r\nb" and "a\r\nb\r\n" both give
// two lines.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0, end;
  while ((end = text.find("\r\n", start)) != std::string::npos) {
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

// Cuts the banner off by its length without comparing it, so it suits only logs opened with the
// banner. A file shorter than the banner makes substr throw and fails the test.
std::string body_of(const TempGameFolder& f) {
  return f.read_text("Data/bootlog.txt").substr(dxsystem::boot_log_banner().size());
}

// The log is global state, while each test gets its own fixture object and folder. TearDown closes
// the log before the folder member is destroyed.
class BootLog : public ::testing::Test {
 protected:
  // Writing a file makes the Data folder exist; opening the log fails without it.
  void SetUp() override { folder.write("Data/keep", ""); }
  // Also covers tests that stop early at a fatal check, which would otherwise leave the log open
  // for the next test.
  void TearDown() override { dxsystem::close_boot_log(); }
  TempGameFolder folder;
};

TEST_F(BootLog, BannerLinesAreSeventyEightCharactersEndingInCrLf) {
  dxsystem::open_boot_log();
  dxsystem::close_boot_log();
  const std::string text = folder.read_text("Data/bootlog.txt");
  // The first LF must be the second half of the first CR LF, so no bare LF comes before it.
  EXPECT_EQ(text.find('\n'), text.find("\r\n") + 1);
  const auto lines = lines_of(text);
  ASSERT_GE(lines.size(), 5u);
  for (const auto& l : lines) EXPECT_EQ(l.size(), 78u) << l;
  EXPECT_EQ(lines.front(), std::string(78, '*'));
  EXPECT_EQ(lines.back(), std::string(78, '*'));
  // 17 characters of text, 60 spaces and the closing star make 78.
  EXPECT_EQ(lines[lines.size() - 2], "* Starting log..." + std::string(60, ' ') + "*");
  EXPECT_EQ(lines[lines.size() - 3], "*" + std::string(76, ' ') + "*");
  // Leaves out the first line and the last three, which are compared exactly above.
  for (std::size_t i = 1; i + 3 < lines.size(); ++i) {
    EXPECT_EQ(lines[i].front(), '*');
    EXPECT_EQ(lines[i].back(), '*');
  }
}

TEST_F(BootLog, EachStartTruncatesTheLog) {
  dxsystem::open_boot_log();
  dxsystem::log_line("first run");
  dxsystem::close_boot_log();
  dxsystem::open_boot_log();
  dxsystem::log_line("second run");
  dxsystem::close_boot_log();
  EXPECT_EQ(body_of(folder), "second run\r\n");
}

TEST_F(BootLog, ValuesAreWrittenInTheirEncodings) {
  dxsystem::open_boot_log();
  dxsystem::log_value("mb - ", -1);
  dxsystem::log_value("wx - ", 806);
  // The largest 32-bit value shows that the number is written unsigned; as a signed one it would
  // read -1.
  dxsystem::log_value_unsigned("caps - ", 4294967295u);
  dxsystem::log_value_bool("surfaces_ready - ", true);
  dxsystem::log_value_bool("DW - ", false);
  const std::uint32_t failed = 0x88760245u;  // a failed DirectDraw call, error number 581
  // The same failed result in its three forms: full is the whole number in decimal, 2289435205;
  // low16 is 0x0245, or 581; both writes the two with a space between.
  dxsystem::log_value_result("createsurface (p) - ", failed, dxsystem::DxForm::full);
  dxsystem::log_value_result("setdisplaymode -- ", failed, dxsystem::DxForm::low16);
  dxsystem::log_value_result("createsoundbuffer - ", failed, dxsystem::DxForm::both);
  dxsystem::log_value_result("queryinterface - ", 0);
  // log_text ends no line, so the next value continues on the same one.
  dxsystem::log_text("MESSAGE -> WM_ACTIVATE - ");
  dxsystem::log_value_bool("app_active_flag - ", true);
  dxsystem::log_separator('-', 19);
  dxsystem::log_separator('!', 36);
  dxsystem::close_boot_log();
  EXPECT_EQ(body_of(folder),
            "mb - -1\r\nwx - 806\r\ncaps - 4294967295\r\nsurfaces_ready - TRUE\r\nDW - FALSE\r\n"
            "createsurface (p) - 2289435205\r\nsetdisplaymode -- 581\r\ncreatesoundbuffer - 2289435205 581\r\n"
            "queryinterface - 0\r\nMESSAGE -> WM_ACTIVATE - app_active_flag - TRUE\r\n" +
                std::string(19, '-') + "\r\n" + std::string(36, '!') + "\r\n");
}

TEST_F(BootLog, ALogOfItsOwnKindHasNoBannerAndIsReplacedAtEachStart) {
  // The old content must be gone afterwards, and the path given with a backslash and in capitals
  // must lead to this same file.
  folder.write("Data/bootlog_sc.txt", "an old run");
  dxsystem::open_boot_log("DATA\\bootlog_sc.txt", dxsystem::LogBanner::none);
  dxsystem::log_line("checkpoint 1");
  dxsystem::log_checkpoint();
  // The whole file is compared, not body_of, because this log has no banner to cut off.
  EXPECT_EQ(folder.read_text("Data/bootlog_sc.txt"), "checkpoint 1\r\n");
  dxsystem::close_boot_log();
}

TEST_F(BootLog, WritesReachTheDiskAtCheckpointsNotBefore) {
  dxsystem::open_boot_log();
  dxsystem::log_line("starting init_window_system");
  // The search is case-sensitive, so the banner's own "Starting log..." does not match.
  EXPECT_EQ(folder.read_text("Data/bootlog.txt").find("starting"), std::string::npos);  // still buffered
  dxsystem::log_checkpoint();
  EXPECT_EQ(body_of(folder), "starting init_window_system\r\n");
  dxsystem::log_line("exit from init_window_system");
  dxsystem::log_checkpoint();
  EXPECT_EQ(body_of(folder), "starting init_window_system\r\nexit from init_window_system\r\n");
}

TEST_F(BootLog, AnAbnormalEndKeepsEverythingBeforeTheLastCheckpoint) {
  // The block runs in a child process. _exit ends it without destructors or stream flushing, so
  // the line after the checkpoint is lost with the buffer, and the parent then reads what reached
  // the disk.
  EXPECT_EXIT(
      {
        dxsystem::open_boot_log();
        dxsystem::log_line("before the checkpoint");
        dxsystem::log_checkpoint();
        dxsystem::log_line("after the checkpoint");
        _exit(3);
      },
      ::testing::ExitedWithCode(3), "");
  EXPECT_EQ(body_of(folder), "before the checkpoint\r\n");
}

TEST_F(BootLog, WritesWhileClosedDoNothing) {
  dxsystem::log_line("nobody reads this");
  dxsystem::log_checkpoint();
  EXPECT_FALSE(dxsystem::boot_log_is_open());
  // Writing while closed must not create the file either.
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "Data" / "bootlog.txt"));
}

TEST_F(BootLog, AMissingDataFolderIsARunTimeError) {
  // Undoes what SetUp prepared, so the log has no folder to be created in.
  std::filesystem::remove_all(folder.path() / "Data");
  try {
    dxsystem::open_boot_log();
    FAIL();
  } catch (const assets::IoError& e) {
    EXPECT_EQ(e.operation, "create");
    EXPECT_EQ(e.file, "Data\\bootlog.txt");
    EXPECT_EQ(e.code, ENOENT);
  }
}

TEST_F(BootLog, ARunTimeErrorIsItsLastLine) {
  // The block neither closes the log nor sets a checkpoint, so the failure path itself must bring
  // both the buffered line and the error message to the disk before it exits with code 2.
  EXPECT_EXIT(
      {
        dxsystem::open_boot_log();
        dxsystem::log_line("starting");
        assets::fail_with_io_error(assets::IoError("open", "data\\lev.dat", 2, "No such file or directory"));
      },
      ::testing::ExitedWithCode(2), "");
  EXPECT_EQ(body_of(folder),
            "starting\r\nRun-time input/output error: open \"data\\lev.dat\" failed: No such file or directory "
            "(error 2)\r\n");
}

}  // namespace
