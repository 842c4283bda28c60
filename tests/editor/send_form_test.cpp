// The send form on the headless host: the character keys with and without Shift, the two lines'
// limits, Backspace, the scrolling of a long line, the blink, the keys between the lines, and the
// upload through SendLevels to a loopback stand-in of the web server, whose end returns to the
// main menu; and the same upload stored by the reference server and listed on its boards page.
#include <gtest/gtest.h>

#include <optional>

#include "assets/codec/codec.h"
#include "assets/codec/six_bit.h"
#include "editor/menus.h"
#include "editor/screens.h"
#include "editor/send_form.h"
#include "editor/user_pack.h"
#include "frontend/menu_keys.h"
#include "frontend/menu_text.h"
#include "frontend/screen.h"
#include "net/exchange/level_exchange.h"
#include "net/client/http_client.h"
#include "net/exchange/transfer_screen.h"
#include "platform/system/dx_state.h"
#include "tests/editor/editor_fixture.h"
#include "tests/net/fake_transfer_server.h"
#include "tests/net/recording_server.h"
#include "tests/net/reference_server.h"

namespace {

using namespace frontend;
using Sounds = std::set<std::string>;
// Held with press() and release() around other taps, since Shift changes what those keys type.
constexpr std::uint32_t KEY_SHIFT = 16;

// A plain TEST without the fixture: CharacterOfKey is called directly with a key code and the
// Shift state, so no editor has to run.
TEST(SendFormCharacters, EachKeyTypesItsCharacterWithAndWithoutShift) {
  struct Case {
    std::uint32_t key;
    std::optional<char> plain, shifted;
  };
  // Both ends of each run of typing keys are here (48 and 57, 65 and 90, 186 and 192, 219 and
  // 222). The rows with {} expect no character: the codes just outside those runs, such as 47, 58,
  // 185 and 223, and also 13 and 107.
  const Case cases[] = {
      {32, ' ', ' '},   {48, '0', ')'},   {50, '2', '@'},   {57, '9', '('},    {65, 'a', 'A'},   {90, 'z', 'Z'},
      {186, ';', ':'},  {187, '=', '+'},  {188, ',', '<'},  {189, '-', '_'},   {190, '.', '>'},  {191, '/', '?'},
      {192, '`', '~'},  {219, '[', '{'},  {220, '\\', '|'}, {221, ']', '}'},   {222, '\'', '"'},
      {13, {}, {}},     {47, {}, {}},     {58, {}, {}},     {64, {}, {}},      {91, {}, {}},     {185, {}, {}},
      {193, {}, {}},    {218, {}, {}},    {223, {}, {}},    {107, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(editor::CharacterOfKey(c.key, false), c.plain);
    EXPECT_EQ(editor::CharacterOfKey(c.key, true), c.shifted);
  }
}

// Starts each test on a fresh send form with the first item selected and neither line being typed
// in. Inside this class the bare name SendForm means the fixture, so the editor's own type needs
// its editor:: prefix.
class SendForm : public editor_testing::Editor {
 protected:
  // The order matters: the pack is written into the folder, and the editor reads it when it
  // starts.
  void SetUp() override {
    Editor::SetUp();
    make_folder();
    write_user_pack({"##########\n#........#\n#...2.2..#\n##########\n#........#\n#........#\n"
                     "#........#\n#........#\n#........#\n#........#\n#........#\n##########\n"});
    start();
    // Three steps down from the first main-menu item; the second Enter takes the item the
    // send-levels screen opens on. If the form did not open, the ASSERT keeps the test body from
    // running.
    tap_all({KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_ENTER, KEY_ENTER});  // Send levels, Go on
    ASSERT_EQ(dxsystem::KeyHandler, editor::SendFormKey);
  }
  // Letter keys carry the code of the capital, so 'a' goes out as 65 and arrives as 'a' while
  // Shift is up. Other characters are sent as their own code, which fits digits and the space but
  // not punctuation: '.' is key 190, not 46.
  static void type(std::string_view text) {
    for (char c : text) tap(static_cast<std::uint8_t>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c));
  }
  static const editor::SendForm& form() { return editor::send_form; }
};

TEST_F(SendForm, ShiftTwoTypesAtAndBackspaceErasesInBothLines) {
  tap(KEY_ENTER);
  ASSERT_EQ(form().edit_state, 1u);
  // The same two keys are typed with Shift down and then up, giving "@A" and "2a".
  press(KEY_SHIFT);
  tap('2');
  tap('A');
  release(KEY_SHIFT);
  tap('2');
  tap('A');
  EXPECT_EQ(form().line1, "@A2a");
  hush();
  tap(KEY_BACKSPACE);
  EXPECT_EQ(form().line1, "@A2");
  EXPECT_EQ(sounded(), Sounds{"menutext"});
  // Enter while typing ends the edit and keeps the text; edit_state goes back to 0, and the arrows
  // choose items again.
  tap(KEY_ENTER);
  EXPECT_EQ(form().edit_state, 0u);

  tap(KEY_DOWN);
  tap(KEY_ENTER);
  ASSERT_EQ(form().edit_state, 2u);
  type("ab");
  tap(KEY_BACKSPACE), tap(KEY_BACKSPACE);
  EXPECT_EQ(form().line2, "");
  hush();
  tap(KEY_BACKSPACE);  // nothing left: nothing happens
  EXPECT_EQ(sounded(), Sounds{});
  EXPECT_EQ(form().line1, "@A2");
}

TEST_F(SendForm, LineOneStopsAtAHundredLineTwoAtAHundredAndTenAndALongLineShowsItsEnd) {
  tap(KEY_ENTER);
  std::string typed;
  // 120 characters exceed both limits. The running alphabet makes the comparison with the first
  // characters of `typed` show that the surplus is dropped at the end, not at the start.
  for (int i = 0; i < 120; ++i) typed += static_cast<char>('a' + i % 26);
  type(typed);
  EXPECT_EQ(form().line1, typed.substr(0, editor::LINE_1_LIMIT));
  const std::string shown = editor::ShownLineEnd(form().line1);
  ASSERT_FALSE(shown.empty());
  EXPECT_TRUE(form().line1.ends_with(shown));
  EXPECT_LE(MenuTextWidth(shown + "_"), editor::SHOWN_LINE_WIDTH);
  // Proves that the shown end is the longest that fits: one character more, with the underscore
  // cursor, is too wide. This needs a line too long to be shown whole, or the start position would
  // fall below zero.
  const std::string one_more = form().line1.substr(form().line1.size() - shown.size() - 1);
  EXPECT_GT(MenuTextWidth(one_more + "_"), editor::SHOWN_LINE_WIDTH);
  EXPECT_EQ(editor::ShownLineEnd("short"), "short");

  tap(KEY_ENTER);
  tap(KEY_DOWN);
  tap(KEY_ENTER);
  type(typed);
  EXPECT_EQ(form().line2, typed.substr(0, editor::LINE_2_LIMIT));
}

TEST_F(SendForm, UpAndDownChooseWithinTheThreeItemsAndEscReturnsToTheMainMenu) {
  struct Step {
    std::uint32_t key;
    std::uint8_t selection;
    Sounds sounds;
  };
  // Starting from item 0, a step past either end leaves the selection alone and makes no sound.
  // The last step leaves item 1 selected, so the Enter below opens line two.
  for (const Step& s : {Step{KEY_UP, 0, {}}, Step{KEY_DOWN, 1, {"curmenu"}}, Step{JOY_DOWN, 2, {"curmenu"}},
                        Step{KEY_DOWN, 2, {}}, Step{JOY_UP, 1, {"curmenu"}}}) {
    hush();
    tap(s.key);
    EXPECT_EQ(form().selection, s.selection);
    EXPECT_EQ(sounded(), s.sounds);
  }
  // The cursor blinks: a space at first, then every four selector steps the nearly invisible
  // glyph and the underscore in turn.
  tap(KEY_ENTER);
  EXPECT_EQ(form().cursor, ' ');
  // Each wait is long enough for one change of the cursor and too short for two.
  frames(80);
  EXPECT_EQ(form().cursor, editor::HIDDEN_CURSOR);
  frames(80);
  EXPECT_EQ(form().cursor, '_');
  tap(KEY_ESC);  // while typing
  EXPECT_EQ(screen_state, editor::MAIN_MENU_STATE);
  // Leaving the form puts the main menu back on its first item, so the same three steps down reach
  // Send levels again.
  EXPECT_EQ(editor::main_selection, 0);
  tap_all({KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_ENTER, KEY_ENTER});
  EXPECT_EQ(form().line2, "");  // a fresh form
  tap(KEY_ESC);  // while choosing
  EXPECT_EQ(screen_state, editor::MAIN_MENU_STATE);
}

TEST_F(SendForm, SendSendsTheLevelsWithBothLinesAndAnyKeyAtTheEndReturnsToTheMainMenu) {
  struct Case {
    std::string status;
    const char* result;
  };
  for (const Case& c : {Case{"####0", "All done."}, Case{"#!refused", "Levels send failed."}}) {
    SCOPED_TRACE(c.result);
    net_test::FakeTransferServer server;
    // The handler holds `c` by reference, which is sound because the server lives only for this
    // pass of the loop.
    server.route("/tumblix/levels/putlevel.cgi", [&](const std::string&) { return net_test::Reply{net_test::status_answer(c.status)}; });
    // Written before Send is chosen, so that the upload goes to this pass's server.
    folder.write("Data/online.cfg", "server=" + server.address() + "\n");
    tap(KEY_ENTER);
    type("ann");
    tap(KEY_ENTER);
    tap_all({KEY_DOWN, KEY_ENTER});
    type("hello");
    tap(KEY_ENTER);
    tap_all({KEY_DOWN, KEY_ENTER});  // Send
    const auto& lines = net::TransferLines();
    // The transfer is over once the tap on Send returns; the result is the last line but one,
    // above the prompt.
    EXPECT_EQ(lines[lines.size() - 2], c.result);
    EXPECT_EQ(lines.back(), "press any key...");
    // Undoes the upload's wrapping, from text to packed stream to record, and compares it with a
    // record built from the same pack and lines. The refused case is checked too, as its levels
    // also reach the server before the answer.
    const auto stream = assets::LevelTextStream(server.uploaded());
    ASSERT_TRUE(stream);
    EXPECT_EQ(assets::UnpackBuffer(*stream), net::LevelSendRecord(editor::user_pack, "ann", "hello"));
    tap('A');
    EXPECT_EQ(screen_state, editor::MAIN_MENU_STATE);
    EXPECT_EQ(dxsystem::KeyHandler, editor::ListMenuKey);
    // Opens a fresh form for the next case, with both lines empty.
    tap_all({KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_ENTER, KEY_ENTER});
  }
}

#ifdef TUMBLIX_SERVER
TEST_F(SendForm, TheReferenceServerStoresTheLevelsAndListsThemUnderTheSendersLines) {
  net_test::ReferenceServer reference(TUMBLIX_SERVER, folder.path(), folder.path() / "server");
  // Port 0 means the server did not come up; its log is printed with the failure.
  ASSERT_NE(reference.port(), 0u) << reference.log();
  folder.write("Data/online.cfg", "server=" + reference.address() + "\n");
  tap(KEY_ENTER);
  type("zyxw");
  tap(KEY_ENTER);
  tap_all({KEY_DOWN, KEY_ENTER});
  type("qvkj");
  tap(KEY_ENTER);
  tap_all({KEY_DOWN, KEY_ENTER});  // Send
  const auto& lines = net::TransferLines();
  ASSERT_EQ(lines[lines.size() - 2], "All done.") << reference.log();
  // The test fetches the boards page itself through the game's HTTP client: connection, path,
  // request, and only then the answer's bytes.
  net::OpenConnection(reference.address());
  net::SetRequestPath("/tumblix/boards/");
  ASSERT_EQ(net::ExecuteRequest(), net::NET_ANSWERED);
  const auto page = net::AnswerBytes();
  const std::string text(page.begin(), page.end());
  EXPECT_NE(text.find("boardset1.dat"), std::string::npos) << text;
  // Letter runs this unlikely on the page by chance show that both lines were stored with the
  // levels.
  EXPECT_NE(text.find("zyxw"), std::string::npos);
  EXPECT_NE(text.find("qvkj"), std::string::npos);
}
#endif

}  // namespace
