// The demo exchanges through the game's own screens, on the headless host with the staged data
// set, keys typed as the keyboard sends them: the pause menu's "Get demo" fetches the level's
// best demo, any key returns to the pause menu, which now offers the demo, and the demo plays;
// the level selection's "Send demo" is accepted and then "too low", its "Get demo" stores the
// server's demo, and "View demo" plays it. Against the reference server when it is part of the
// tree (the pause menu's case also against the loopback stand-in otherwise).
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "assets/codec/codec.h"
#include "game/puzzle/demo.h"
#include "game/session/game_flow.h"
#include "game/session/game_state.h"
#include "game/session/menu_entries.h"
#include "game/menu/level_select.h"
#include "game/menu/menus.h"
#include "game/session/pause_menu.h"
#include "game/session/run_game.h"
#include "game/session/play_game.h"
#include "net/exchange/demo_exchange.h"
#include "platform/system/dx_state.h"
#include "net/exchange/transfer_screen.h"
#include "tests/game/session/session_fixture.h"
#include "tests/net/fake_transfer_server.h"
#include "tests/net/reference_server.h"

namespace {

constexpr std::uint32_t KEY_ESC = 27, KEY_ENTER = 13, KEY_DOWN = 40, KEY_LEFT = 37, KEY_A = 65;

std::vector<std::string> shown() {
  std::vector<std::string> s;
  for (const std::string& l : net::TransferLines())
    if (!l.empty()) s.push_back(l);
  return s;
}

class GameExchange : public session_testing::Session {
 protected:
  void SetUp() override {
    Session::SetUp();
    ::unsetenv("http_proxy");
    make_folder({session_testing::Player("ANNA")});
    // As the game library plugs the exchange in.
    session::FetchDemo = net::FetchDemo;
    menu::SendDemo = net::SendDemo;
    net::TransferEndAction = session::ReturnFromDemo;
  }
  void TearDown() override {
    net::TransferEndAction = [] {};
    menu::SendDemo = nullptr;
    Session::TearDown();
  }
  // PLAY_GAME's start with the menus registered, as the game library does it.
  void start_with_menus() {
    session::ResetSession();
    menu::RegisterMenus();
    session::StartUpGame();
    session::BeginRunGame();
    frames(1);
  }
  static std::string result_line() {
    const auto lines = shown();
    return lines.size() < 2 ? std::string() : lines[lines.size() - 2];
  }
  static void choose(std::uint8_t choice) {
    for (int i = 0; i < 4 && menu::level_panel.choice != choice; ++i)
      tap(menu::level_panel.choice < choice ? KEY_DOWN : 38);
    ASSERT_EQ(menu::level_panel.choice, choice);
    tap(KEY_ENTER);
  }
  // The server holds `demo` as the best demo of level 1 of pack 1; returns its address.
  std::string serve(const std::string& demo) {
#ifdef TUMBLIX_SERVER
    reference = std::make_unique<net_test::ReferenceServer>(TUMBLIX_SERVER, folder.path(), folder.path() / "server");
    EXPECT_NE(reference->port(), 0u) << reference->log();
    folder.write("Data/online.cfg", "server=" + reference->address() + "\n");
    // Sent as the level selection sends it, then gone from this machine.
    folder.write("demo/d1_1.log", demo);
    net::SendDemo(1, 1);
    EXPECT_EQ(shown()[shown().size() - 2], "successfully uploaded.");
    std::filesystem::remove(folder.path() / "demo/d1_1.log");
    return reference->address();
#else
    stand_in = std::make_unique<net_test::FakeTransferServer>();
    stand_in->store("F1", demo);
    stand_in->route("/tumblix/demo/getdemo.cgi", [](const std::string&) {
      return net_test::Reply{net_test::status_answer("###F1")};
    });
    folder.write("Data/online.cfg", "server=" + stand_in->address() + "\n");
    return stand_in->address();
#endif
  }
  std::unique_ptr<net_test::ReferenceServer> reference;
  std::unique_ptr<net_test::FakeTransferServer> stand_in;
};

TEST_F(GameExchange, GetDemoFromThePauseMenuStoresTheDemoAndThePauseMenuOffersItToView) {
  // The session fixture's level 1 is the board the finishing demo plays.
  ASSERT_EQ(session_testing::FIXTURE_LEVELS[0], net_test::FINISHABLE_LEVEL);
  const std::string demo = net_test::finishing_demo(net_test::finishable_pack(), 0);
  serve(demo);
  start();
  ASSERT_EQ(session::current_level, 1);
  EXPECT_FALSE(session::demo_available);
  tap(KEY_ESC);
  ASSERT_EQ(session::sub_screen, session::SUB_SCREEN_PAUSE);
  EXPECT_EQ(session::PauseItemAt(2), session::PauseItem::get_demo);
  tap(KEY_DOWN);
  tap(KEY_DOWN);
  tap(KEY_ENTER);
  const auto lines = shown();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2], "All done.");
  EXPECT_EQ(lines.back(), "press any key...");
  EXPECT_EQ(net::TransferPercent(), "100%");
  EXPECT_EQ(read("demo/d1_1.log"), demo);

  // Any key goes back to the pause menu, which finds the demo now.
  tap(KEY_A);
  EXPECT_EQ(session::sub_screen, session::SUB_SCREEN_PAUSE);
  EXPECT_TRUE(session::demo_available);
  ASSERT_EQ(session::PauseItemAt(3), session::PauseItem::view_demo);
  tap(KEY_DOWN);
  tap(KEY_ENTER);  // "Level will be restarted": Yes
  tap(KEY_LEFT);
  tap(KEY_ENTER);
  EXPECT_EQ(session::demo_mode, 1);
  EXPECT_TRUE(frames_until([] { return puzzle::play.level_done; }, 2000));
  stop();
}

#ifdef TUMBLIX_SERVER
TEST_F(GameExchange, SendGetAndViewFromTheLevelSelection) {
  ASSERT_EQ(session_testing::FIXTURE_LEVELS[0], net_test::FINISHABLE_LEVEL);
  const std::string demo = net_test::finishing_demo(net_test::finishable_pack(), 0);
  reference = std::make_unique<net_test::ReferenceServer>(TUMBLIX_SERVER, folder.path(), folder.path() / "server");
  ASSERT_NE(reference->port(), 0u) << reference->log();
  folder.write("Data/online.cfg", "server=" + reference->address() + "\n");
  folder.write("demo/d1_1.log", demo);  // the player's own demo of level 1
  assets::configuration.first_player_prompt = 1;  // ANNA has played before
  assets::SaveConfiguration();

  start_with_menus();
  tap(KEY_ENTER);  // Game
  tap(KEY_ENTER);  // the fixture boards
  tap(KEY_ENTER);  // ANNA
  ASSERT_EQ(dxsystem::KeyHandler, menu::LevelSelectKey);
  ASSERT_EQ(session::current_level, 1);
  ASSERT_TRUE(session::demo_available);

  choose(menu::CHOICE_SEND);
  EXPECT_EQ(result_line(), "successfully uploaded.");
  tap(KEY_A);
  ASSERT_EQ(dxsystem::KeyHandler, menu::LevelSelectKey);
  choose(menu::CHOICE_SEND);
  EXPECT_EQ(result_line(), "wide top scores.");  // the same score again is too low
  tap(KEY_A);

  // The player's demo is lost; the server's comes back and plays.
  std::filesystem::remove(folder.path() / "demo/d1_1.log");
  choose(menu::CHOICE_GET);
  EXPECT_EQ(result_line(), "All done.");
  EXPECT_EQ(read("demo/d1_1.log"), demo);
  tap(KEY_A);
  ASSERT_EQ(dxsystem::KeyHandler, menu::LevelSelectKey);
  EXPECT_TRUE(session::demo_available);
  choose(menu::CHOICE_VIEW_OR_GET);
  EXPECT_EQ(session::demo_mode, 1);
  EXPECT_TRUE(frames_until([] { return puzzle::play.level_done; }, 2000));
  stop();
}
#endif

}  // namespace
