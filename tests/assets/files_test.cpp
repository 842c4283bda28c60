// Game-folder names, directory searches, atomic writes and the run-time input/output error.
#include "assets/files/game_folder.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <condition_variable>
#include <csignal>
#include <cstring>
#include <mutex>
#include <thread>

#include "assets/files/io_error.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TempGameFolder;

// Expected paths are written relative to the temporary folder, so they hold wherever that folder
// was made. fs::relative also accepts names of files that do not exist, which the cases for new
// files need.
std::string relative(const TempGameFolder& f, const fs::path& p) { return fs::relative(p, f.path()).string(); }

struct NameCase {
  const char* name;
  const char* expected;  // relative to the game folder
};

// Both separators are accepted, and each part of the name is matched ignoring case against what is
// on disk. A part with no match is kept as it was given: "Main/sfx\\NEW.wav" finds "SFX" but
// leaves "NEW.wav" alone, and "Missing\\Sub\\File.txt" only has its separators turned. Doubled
// separators count as one.
TEST(GameFolder, WindowsNamesFindTheFilesThatExist) {
  TempGameFolder f;
  f.write("data/lev.dat", "x");
  f.write("data/config.dat", "x");
  f.write("Main/Blocks.GAD", "x");
  f.write("Main/SFX/ready.wav", "x");
  f.write("demo/d1_5.log", "x");
  const NameCase cases[] = {
      {"Data\\config.dat", "data/config.dat"}, {"data\\lev.dat", "data/lev.dat"},
      {"main\\blocks.gad", "Main/Blocks.GAD"}, {"Main\\SFX\\ready.wav", "Main/SFX/ready.wav"},
      {"demo/d1_5.log", "demo/d1_5.log"},      {"DATA\\bootlog_sc.txt", "data/bootlog_sc.txt"},
      {"data\\\\lev.dat", "data/lev.dat"},     {"Main/sfx\\NEW.wav", "Main/SFX/NEW.wav"},
      {"Missing\\Sub\\File.txt", "Missing/Sub/File.txt"},
  };
  for (const auto& c : cases) EXPECT_EQ(relative(f, assets::resolve_name(c.name)), c.expected) << c.name;
  EXPECT_TRUE(assets::file_exists("DATA\\LEV.DAT"));
  EXPECT_FALSE(assets::file_exists("data\\board1.dat"));
  EXPECT_FALSE(assets::file_exists("data"));  // a folder is not a file
}

// Needs a file system that tells case apart, since "data" and "DATA" must be two folders here.
// "Data" equals neither, and "DATA" wins because capitals come before small letters in the listing
// order.
TEST(GameFolder, AnExactMatchWinsOverOtherCases) {
  TempGameFolder f;
  f.write("data/a.txt", "lower");
  f.write("DATA/a.txt", "upper");
  EXPECT_EQ(relative(f, assets::resolve_name("data\\a.txt")), "data/a.txt");
  EXPECT_EQ(relative(f, assets::resolve_name("DATA\\a.txt")), "DATA/a.txt");
  // No exact match: the first in listing order, the same on every machine.
  EXPECT_EQ(relative(f, assets::resolve_name("Data\\a.txt")), "DATA/a.txt");
}

TEST(GameFolder, NamesLeavingTheFolderAreRefused) {
  TempGameFolder f;
  // Parent steps, absolute paths, drive letters and the empty name are all refused. A parent step
  // is refused even when the name would end up inside the folder again, as in "data/../data/x".
  for (const char* name : {"..\\secret", "data\\..\\..\\x", "/etc/passwd", "\\x", "C:\\windows", "c:x", "", "..",
                           "data/../data/x"}) {
    // refuse_name returns a value when the name is refused and an empty optional when it is
    // acceptable. resolve_name turns the same refusal into an IoError with EINVAL.
    EXPECT_TRUE(assets::refuse_name(name).has_value()) << name;
    try {
      assets::resolve_name(name);
      ADD_FAILURE() << name << " was resolved";
    } catch (const assets::IoError& e) {
      EXPECT_EQ(e.code, EINVAL);
    }
  }
  // For a refused name file_exists answers false and does not throw, so callers can ask about a
  // name without a handler.
  EXPECT_FALSE(assets::file_exists("../x"));
  EXPECT_FALSE(assets::refuse_name("data\\.\\lev.dat").has_value());
}

TEST(GameFolder, SearchesListMatchesSortedByNameIgnoringCase) {
  TempGameFolder f;
  for (const char* name : {"board2.dat", "Board1.DAT", "board10.dat", "boardX.txt", "lev.dat", "BOARDa.dat"})
    f.write(std::string("data/") + name, "x");
  fs::create_directories(f.path() / "data" / "board3.dat");  // folders are not listed
  // The order compares character by character ignoring case, not by number: "board10" comes before
  // "board2" because '1' is less than '2', and "Board1.DAT" comes first because '.' is less than
  // '0'.
  const std::vector<std::string> expected{"Board1.DAT", "board10.dat", "board2.dat", "BOARDa.dat"};
  EXPECT_EQ(assets::find_files("data\\board*.dat"), expected);
  EXPECT_EQ(assets::find_files("DATA/BOARD*.DAT"), expected);
  // A missing folder and a refused pattern both give an empty list, not an error.
  EXPECT_TRUE(assets::find_files("Skins\\*.skn").empty());
  EXPECT_TRUE(assets::find_files("..\\*.dat").empty());
}

// The pattern must cover the whole name. A star may stand for nothing, so "board*.dat" takes
// "board.dat", while a question mark needs exactly one character. "*a*b" fails on "xxAyyBzz"
// because "zz" is left over after the last b.
TEST(GameFolder, WildcardsMatchIgnoringCase) {
  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  } cases[] = {{"*.skn", "Blue.SKN", true},   {"board*.dat", "board.dat", true}, {"board*.dat", "board1.dat.bak", false},
               {"b?ard.dat", "BOARD.dat", true}, {"*", "", true},                {"?", "", false},
               {"*a*b*", "xxAyyBzz", true},   {"*a*b", "xxAyyBzz", false},       {"abc", "abcd", false}};
  for (const auto& c : cases) EXPECT_EQ(assets::wildcard_match(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
}

// The limit itself is still allowed: 100 bytes pass with a limit of 100 and fail with 99.
TEST(BoundedRead, RefusesMoreThanTheLimitFromFilesPipesAndDevices) {
  TempGameFolder f;
  f.write("demo/d1_1.log", std::string(100, 'a'));
  f.write("demo/empty.log", "");
  EXPECT_EQ(assets::read_game_file("DEMO\\d1_1.log", 100).size(), 100u);
  EXPECT_EQ(assets::read_game_file("demo/empty.log", 0).size(), 0u);
  try {
    assets::read_game_file("demo/d1_1.log", 99);
    ADD_FAILURE() << "read past the limit";
  } catch (const assets::FileTooLargeError& e) {
    EXPECT_EQ(e.code, EFBIG);
    EXPECT_EQ(e.limit, 99u);
    EXPECT_EQ(assets::io_error_message(e),
              "Run-time input/output error: read \"demo/d1_1.log\" failed: larger than 99 bytes (error 27)");
  }
  // A device without a size and a pipe: read only up to the limit, then refused.
  EXPECT_THROW(assets::read_os_file("/dev/zero", 1000), assets::FileTooLargeError);
  EXPECT_EQ(assets::read_os_file("/dev/null", 0).size(), 0u);
  const fs::path fifo = f.path() / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // Opening a pipe for writing blocks until someone opens it for reading, so the writer needs a
  // thread of its own. It offers 100 times 10 bytes, 1000 in all, which is twice the limit of 500
  // used by the read below.
  std::thread writer([&] {
    std::FILE* out = std::fopen(fifo.c_str(), "w");
    for (int i = 0; out && i < 100 && std::fputs("0123456789", out) >= 0; ++i) {
    }
    if (out) std::fclose(out);
  });
  EXPECT_THROW(assets::read_os_file(fifo, 500), assets::FileTooLargeError);
  // The thread uses the local path by reference and must end before the path and the folder go
  // away.
  writer.join();
  EXPECT_THROW(assets::read_game_file("demo", 10), assets::IoError);  // a folder
}

TEST(AtomicWrite, ReplacesTheFileAndLeavesNoTemporaryBehind) {
  TempGameFolder f;
  f.write("data/config.dat", "old");
  const std::string text = "new contents";
  assets::write_game_file("Data\\Config.dat", std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
  EXPECT_EQ(f.read_text("data/config.dat"), text);
  // A count of one proves two things: no temporary was left, and "Config.dat" replaced the
  // existing "config.dat" instead of being created beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(f.path() / "data"), fs::directory_iterator()), 1);
}

TEST(AtomicWrite, AFailedWriteKeepsTheOldFile) {
  TempGameFolder f;
  f.write("data/config.dat", "old");
  // One MiB is well above the limit of 65536 bytes set below, so the failure comes after part of
  // the data has been written.
  std::vector<std::uint8_t> big(1 << 20, 0x55);
  // The file-size limit makes the write fail part-way, as a full disk would.
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  // By default SIGXFSZ ends the process when a write passes the limit. With the signal ignored,
  // the write returns EFBIG and the code under test gets to handle it.
  auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  // Only the soft limit is lowered. The hard limit stays, so an ordinary user can raise the soft
  // one again afterwards.
  small.rlim_cur = 65536;
  setrlimit(RLIMIT_FSIZE, &small);
  try {
    assets::write_game_file("data\\config.dat", big);
    ADD_FAILURE() << "the write succeeded";
  } catch (const assets::IoError& e) {
    EXPECT_EQ(e.operation, "write");
    EXPECT_EQ(e.code, EFBIG);
    // The error carries the name the caller gave, backslash included, not the resolved path or a
    // temporary's name.
    EXPECT_EQ(e.file, "data\\config.dat");
  }
  // The limit and the signal handler belong to the whole process, so both are put back before
  // later tests write anything.
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, old_handler);
  EXPECT_EQ(f.read_text("data/config.dat"), "old");
  EXPECT_EQ(std::distance(fs::directory_iterator(f.path() / "data"), fs::directory_iterator()), 1);
}

// Writing does not create missing folders. The caller has to run make_game_folder first, after
// which the same write succeeds.
TEST(AtomicWrite, AMissingFolderIsAnErrorNamingTheFile) {
  TempGameFolder f;
  try {
    assets::write_game_file("demo\\d1_5.log", std::vector<std::uint8_t>{1});
    ADD_FAILURE();
  } catch (const assets::IoError& e) {
    EXPECT_EQ(e.code, ENOENT);
    EXPECT_EQ(e.file, "demo\\d1_5.log");
  }
  assets::make_game_folder("demo");
  assets::write_game_file("demo\\d1_5.log", std::vector<std::uint8_t>{1});
  EXPECT_TRUE(assets::file_exists("Demo\\D1_5.log"));
}

TEST(AtomicWrite, DevicesAndPipesAreWrittenInPlaceNeverReplaced) {
  TempGameFolder f;
  const std::vector<std::uint8_t> bytes{'a', 'b', 'c'};
  const fs::path fifo = f.path() / "out.fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::string received;
  // The write blocks until the pipe has a reader, hence the thread. The loop ends at end of file,
  // which arrives once the writing side is closed.
  std::thread reader([&] {
    std::FILE* in = std::fopen(fifo.c_str(), "r");
    for (int c; in && (c = std::fgetc(in)) != EOF;) received += static_cast<char>(c);
    if (in) std::fclose(in);
  });
  assets::write_os_file_atomic(fifo, bytes);
  // Only after the join may this thread read the received text, as no lock guards it.
  reader.join();
  EXPECT_EQ(received, "abc");
  // Renaming a temporary over the path would have left a regular file here, and the reader would
  // have received nothing.
  EXPECT_TRUE(fs::is_fifo(fifo));
  EXPECT_EQ(std::distance(fs::directory_iterator(f.path()), fs::directory_iterator()), 1) << "no temporary beside it";

  assets::write_os_file_atomic("/dev/null", bytes);
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
  try {
    // Writes to /dev/full fail with ENOSPC, which gives a full disk without filling one.
    assets::write_os_file_atomic("/dev/full", bytes);
    ADD_FAILURE() << "a full device took the bytes";
  } catch (const assets::IoError& e) {
    EXPECT_EQ(e.operation, "write");
    EXPECT_EQ(e.code, ENOSPC);
  }
  EXPECT_TRUE(fs::is_character_file("/dev/full"));
}

// The message holds the operation, the name as it was asked for, the system's text and the error
// number. That number is also the exit code, so ENOENT ends the program with 2.
TEST(IoErrorReport, NamesOperationFileAndTheSystemsError) {
  TempGameFolder f;
  try {
    assets::read_game_file("data\\lev.dat");
    FAIL();
  } catch (const assets::IoError& e) {
    EXPECT_EQ(assets::io_error_message(e),
              std::string("Run-time input/output error: open \"data\\lev.dat\" failed: ") + std::strerror(ENOENT) +
                  " (error 2)");
    EXPECT_EQ(assets::io_error_exit_code(e), ENOENT);
  }
}

// A string_view need not end in a zero byte, so its length is passed as the precision, which
// printf takes as an int.
void log_sink(std::string_view m) { std::fprintf(stderr, "LOG[%.*s]\n", static_cast<int>(m.size()), m.data()); }
// There is no return statement, which is fine only because throw_io_error always leaves by an
// exception.
int throws_io(void*) { assets::throw_io_error("read", "data\\text.dat", EACCES); }
int throws_other(void*) { throw std::logic_error("boom"); }
int returns_seven(void*) { return 7; }

TEST(IoErrorReport, GuardedEntriesReportAndExitWithTheErrorNumber) {
  EXPECT_EQ(assets::run_guarded(returns_seven, nullptr), 7);
  // The statement runs in a child process, so the two hooks set in it do not reach other tests.
  // The pattern also fixes the order: the message on stderr first, then the log, then the hook
  // before the exit.
  EXPECT_EXIT(
      {
        assets::io_error_log_sink = log_sink;
        assets::before_io_error_exit = [](const assets::IoError&) { std::fprintf(stderr, "SAVED\n"); };
        assets::run_guarded(throws_io, nullptr);
      },
      ::testing::ExitedWithCode(EACCES), "read \"data\\\\text.dat\" failed.*\nLOG\\[Run-time.*\nSAVED");
  // An exception that is not an IoError has no error number to pass on, so the exit code is 1.
  EXPECT_EXIT(assets::run_guarded(throws_other, nullptr), ::testing::ExitedWithCode(1), "internal error: boom");
}

// The sound stream's thread waits on a condition variable of static duration for as long as the
// program runs. Ending through the destructors of static objects destroyed it under the waiting
// thread, which blocks for ever: the game hung with its window open after its error message.
// (The alarm only turns such a hang into a failure.)
TEST(IoErrorReport, TheProcessEndsWhileAThreadWaitsOnAStaticObject) {
  // The thread has to be started inside the statement, because a forked child keeps only the
  // thread that called fork.
  EXPECT_EXIT(
      {
        static std::mutex mutex;
        static std::condition_variable woken;
        static std::condition_variable started;
        static bool waiting = false;
        std::thread([] {
          // The objects are static, so the lambda reaches them without a capture and they outlive
          // the block that started the detached thread.
          std::unique_lock lock(mutex);
          waiting = true;
          started.notify_one();
          // The predicate is never true, so even a spurious wake-up sends the thread back to
          // waiting.
          woken.wait(lock, [] { return false; });
        }).detach();
        {
          // The mutex comes back only once the thread waits (its wait lets go of it).
          std::unique_lock lock(mutex);
          started.wait(lock, [] { return waiting; });
        }
        alarm(10);
        assets::run_guarded(throws_io, nullptr);
      },
      ::testing::ExitedWithCode(EACCES), "read \"data\\\\text.dat\" failed");
}

}  // namespace
