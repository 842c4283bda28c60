// tumblix-pack as a user runs it: pack, unpack, info, and its errors.
#include <gtest/gtest.h>

#include "assets/codec/codec.h"
#include "tests/support/temp_folder.h"

namespace {

using testing_support::run_tool;
using testing_support::TempGameFolder;

const std::string TOOL = std::string(TUMBLIX_TOOLS_DIR) + "/tumblix-pack";

TEST(PackTool, PacksAsTheConfigurationWriterAndUnpacksBack) {
  TempGameFolder f;
  f.write("abc.txt", "abc");
  const std::string dir = f.path().string();
  ASSERT_EQ(run_tool(TOOL + " pack " + dir + "/abc.txt " + dir + "/abc.pak"), 0);
  EXPECT_EQ(f.read_text("abc.pak").size(), 23u);
  ASSERT_EQ(run_tool(TOOL + " unpack " + dir + "/abc.pak " + dir + "/abc.out"), 0);
  EXPECT_EQ(f.read_text("abc.out"), "abc");
  std::string out;
  ASSERT_EQ(run_tool(TOOL + " info " + dir + "/abc.pak", &out), 0);
  EXPECT_NE(out.find("unpacked size: 3"), std::string::npos) << out;
}

TEST(PackTool, ErrorsAreClearWithDistinctExitCodes) {
  TempGameFolder f;
  const std::string dir = f.path().string();
  std::string out;
  EXPECT_EQ(run_tool(TOOL + " squash a b", &out), 64);
  EXPECT_NE(out.find("usage"), std::string::npos);
  EXPECT_EQ(run_tool(TOOL + " pack " + dir + "/none " + dir + "/x", &out), 2);
  EXPECT_NE(out.find("open \"" + dir + "/none\" failed"), std::string::npos) << out;
  f.write("junk.pak", "this is not a packed stream at all");
  EXPECT_EQ(run_tool(TOOL + " unpack " + dir + "/junk.pak " + dir + "/x", &out), 1);
  EXPECT_NE(out.find("junk.pak"), std::string::npos) << out;
  EXPECT_FALSE(std::filesystem::exists(f.path() / "x"));
  f.write("empty", "");
  EXPECT_EQ(run_tool(TOOL + " pack " + dir + "/empty " + dir + "/x", &out), 1);
  // Inputs have their size limit (a device without an end is read no further than it).
  EXPECT_EQ(run_tool(TOOL + " info /dev/zero", &out), 1);
  EXPECT_EQ(out, "tumblix-pack: /dev/zero: larger than 37748736 bytes\n");
  EXPECT_EQ(run_tool(TOOL + " unpack /dev/zero " + dir + "/x", &out), 1);
  EXPECT_FALSE(std::filesystem::exists(f.path() / "x"));
  // A description that cannot be written is a failure with its own exit code.
  f.write("abc.txt", "abc");
  ASSERT_EQ(run_tool(TOOL + " pack " + dir + "/abc.txt " + dir + "/abc.pak"), 0);
  EXPECT_EQ(run_tool("{ " + TOOL + " info " + dir + "/abc.pak 2>&1 >/dev/full; }", &out), 74);
  EXPECT_EQ(out, "tumblix-pack: cannot write the output: No space left on device\n");
}

}  // namespace
