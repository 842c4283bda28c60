// The editor's own files as it finds them at start-up: damaged ones kept beside as ".bad" with the
// user told (boot log and message box) and replaced by new ones, never by an empty pack without
// the old file kept; short ones filling only their part of the record, longer ones giving only the
// record's bytes.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "assets/codec/codec.h"
#include "assets/files/game_folder.h"
#include "editor/editor_settings.h"
#include "editor/user_pack.h"
#include "platform/host/window_headless.h"
#include "tests/editor/editor_fixture.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes packed(Bytes unpacked) { return assets::PackBytes(unpacked); }

// A record's first bytes: pack id 2, the name "Mine", level count 5.
Bytes pack_head() {
  Bytes b(28, 0);
  b[0] = 2;
  b[4] = 4;
  b[5] = 'M', b[6] = 'i', b[7] = 'n', b[8] = 'e';
  b[26] = 5;
  return b;
}

class Files : public editor_testing::Editor {
 protected:
  void SetUp() override {
    Editor::SetUp();
    make_folder();
  }
  std::string log() const { return folder.read_text("Data/bootlog.txt"); }
};

TEST_F(Files, AFileThatCannotBeUnpackedIsKeptAsBadAndTheUserIsTold) {
  Bytes record(puzzle::PACK_RECORD_SIZE);
  for (std::size_t i = 0; i < record.size(); ++i) record[i] = static_cast<std::uint8_t>(i * i % 13);
  const Bytes whole = packed(record);
  const Bytes cut_short(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(whole.size() / 2));
  struct Case {
    const char* name;
    std::string_view file, bad_file;
    Bytes content;
  };
  const Case cases[] = {
      {"a pack that is not a packed stream", editor::USER_PACK_FILE, editor::USER_PACK_BAD_FILE, Bytes{'h', 'e', 'l', 'l', 'o'}},
      {"a pack cut short", editor::USER_PACK_FILE, editor::USER_PACK_BAD_FILE, cut_short},
      {"a pack larger than any pack", editor::USER_PACK_FILE, editor::USER_PACK_BAD_FILE, Bytes(2u << 20, 0)},
      {"settings that are not a packed stream", editor::EDITOR_SETTINGS_FILE, editor::EDITOR_SETTINGS_BAD_FILE,
       Bytes{0xFF, 0xFF, 0xFF}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Editor::SetUp();
    for (std::string_view name : {editor::USER_PACK_FILE, editor::USER_PACK_BAD_FILE, editor::EDITOR_SETTINGS_FILE,
                                  editor::EDITOR_SETTINGS_BAD_FILE})
      std::filesystem::remove(assets::resolve_name(name));
    assets::write_game_file(c.file, c.content);
    start();
    EXPECT_EQ(assets::read_game_file(c.bad_file), c.content);
    const auto& boxes = dxsystem::host::headless::message_boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text.rfind(std::string(c.file) + " could not be read (", 0), 0u) << boxes[0].text;
    EXPECT_NE(boxes[0].text.find(std::string(c.bad_file)), std::string::npos) << boxes[0].text;
    EXPECT_NE(log().find(std::string(c.file) + " unusable ("), std::string::npos);
    EXPECT_NE(log().find("kept as " + std::string(c.bad_file)), std::string::npos);
    // Started afresh with a file that reads.
    EXPECT_EQ(editor::user_pack.level_count, 0);
    EXPECT_EQ(editor::settings.effects_volume, 99);
    EXPECT_NO_THROW(assets::UnpackBuffer(assets::read_game_file(c.file)));
    stop();
  }
}

TEST_F(Files, ShortFilesFillOnlyTheirPartAndLongerOnesGiveOnlyTheRecord) {
  Bytes longer(puzzle::PACK_RECORD_SIZE + 300, 3);  // every cell a colour, the rest beyond the record
  longer[26] = 9, longer[27] = 0;
  struct Case {
    const char* name;
    Bytes pack, settings;
    int level_count;
    std::uint8_t code;  // of every cell
    editor::EditorSettings read;
    const char* logged;
  };
  const Case cases[] = {
      {"a pack of its first 28 bytes, settings of one byte", pack_head(), Bytes{0}, 5, puzzle::CODE_EMPTY, {0, 0, 99, 99}, "short: 28 of 27428 bytes"},
      {"longer than their records", longer, Bytes{1, 0, 20, 0, 30, 0, 9, 9, 9}, 9, 3, {1, 0, 20, 30}, "starting"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Editor::SetUp();
    assets::write_game_file(editor::USER_PACK_FILE, packed(c.pack));
    assets::write_game_file(editor::EDITOR_SETTINGS_FILE, packed(c.settings));
    start();
    EXPECT_EQ(editor::user_pack.level_count, c.level_count);
    for (int level : {1, 100, 200}) EXPECT_EQ(editor::user_pack.code(10, 12, level), c.code);
    EXPECT_EQ(editor::settings, c.read);
    EXPECT_NE(log().find(c.logged), std::string::npos);
    EXPECT_TRUE(dxsystem::host::headless::message_boxes().empty());
    EXPECT_FALSE(assets::file_exists(editor::USER_PACK_BAD_FILE));
    stop();
    EXPECT_EQ(saved_pack().level_count, c.level_count);  // written back whole
    EXPECT_EQ(assets::UnpackBuffer(assets::read_game_file(editor::USER_PACK_FILE)).size(), puzzle::PACK_RECORD_SIZE);
  }
}

}  // namespace
