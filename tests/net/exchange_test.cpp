// The demo and level exchanges on the transfer screen, on the headless window against the
// loopback stand-in of the server: what the screen shows and where, the cancel and end keys of
// the game and of the editor, every result line, the requests each exchange makes, and the
// local demo that only a valid download may replace.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "assets/codec/codec.h"
#include "assets/codec/six_bit.h"
#include "assets/files/game_folder.h"
#include "frontend/menu_text.h"
#include "frontend/screen.h"
#include "game/puzzle/demo.h"
#include "net/client/http_client.h"
#include "net/exchange/demo_exchange.h"
#include "net/exchange/level_exchange.h"
#include "net/exchange/transfer_screen.h"
#include "tests/net/fake_transfer_server.h"
#include "tests/net/transfer_fixture.h"

namespace {

using net_test::end_actions;
using net_test::glyph_colour;
using net_test::Reply;
using net_test::Strings;

class Exchange : public net_test::TransferTest {
 protected:
  void SetUp() override {
    TransferTest::SetUp();
    settings("server=" + server.address() + "\n");
  }
  net_test::FakeTransferServer server;
};

// Builds the file text of a demo by ANNA. The events are 10 apart in their first field and
// alternate 0 and 1 in the last: {0, 39, 0}, {10, 39, 1} and so on. `events` must not exceed the
// record's own event array.
std::string demo_text(std::uint32_t pack_id, std::uint32_t level, std::uint32_t events = 30) {
  auto r = std::make_unique<puzzle::DemoRecord>();
  r->player_name.assign("ANNA", ' ');
  r->score = 4200;
  r->level = level;
  r->pack_id = pack_id;
  for (std::uint32_t i = 0; i < events; ++i) r->events[i] = puzzle::DemoEvent{10 * i, 39, static_cast<std::uint8_t>(i % 2)};
  r->event_count = events;
  return puzzle::EncodeDemoFile(*r);
}

// Alphabet text of `size` characters, standing for a demo file the game would send as it is.
std::string alphabet_text(std::size_t size) {
  std::string s(size, '0');
  // 5 has no factor in common with 64, so each run of 64 characters uses the whole alphabet once,
  // and i / 64 shifts every run by one: character 0 takes entry 0, character 1 entry 5, character
  // 64 entry 1. Parts of an upload that were swapped or repeated would therefore show.
  for (std::size_t i = 0; i < size; ++i) s[i] = assets::SIX_BIT_ALPHABET[(i * 5 + i / 64) % 64];
  return s;
}

TEST_F(Exchange, TheScreenScrollsItsFourteenLinesUpAndCentresThePercentage) {
  constexpr int LINES_X = 345;
  net::EnterTransfer(net::TransferKind::game);
  for (int i = 1; i <= 16; ++i) net::PrintTransferLine("line " + std::to_string(i));
  EXPECT_EQ(net::TransferLines().front(), "line 3");
  EXPECT_EQ(net::TransferLines().back(), "line 16");
  EXPECT_EQ(at(LINES_X, 55), glyph_colour(frontend::IMAGE_TEXT_FONT, 'l'));
  // Rows are 35 pixels apart from y = 55, so the fourteenth is at 55 + 35 * 13 = 510.
  EXPECT_EQ(at(LINES_X, 55 + 35 * 13), glyph_colour(frontend::IMAGE_TEXT_FONT, 'l'));
  net::SetTransferPercent("42%");
  // The percentage is centred on x = 532, so its first digit starts half the text's width to the
  // left of that.
  EXPECT_EQ(at(532 - frontend::MenuTextWidth("42%") / 2, 553), glyph_colour(frontend::IMAGE_NUMBER_FONT, '4'));
  // A repaint draws it all again.
  dxsystem::clear_back_buffer();
  dxsystem::RepaintHandler(2);
  EXPECT_EQ(at(LINES_X, 55 + 35 * 13), glyph_colour(frontend::IMAGE_TEXT_FONT, 'l'));
  EXPECT_EQ(at(0, 0), 0x0800u * frontend::IMAGE_BACKGROUND);
  // Entering again clears everything.
  net::EnterTransfer(net::TransferKind::game);
  EXPECT_TRUE(shown().empty());
  EXPECT_EQ(net::TransferPercent(), "");
}

TEST_F(Exchange, OnlyTheEditorsScreenHasTheTitle) {
  const frontend::TitleBox& t = frontend::title_box;
  // Where the "S" of a centred title begins: the box's left edge plus half the width the text
  // leaves free. The same point is then tested on both screens.
  const std::int32_t x = t.left + static_cast<std::int32_t>((t.width - static_cast<std::uint32_t>(frontend::MenuTextWidth("SEND LEVELS"))) / 2);
  net::EnterTransfer(net::TransferKind::game);
  EXPECT_NE(at(x, t.y), glyph_colour(frontend::IMAGE_TITLE_FONT, 'S'));
  net::EnterTransfer(net::TransferKind::editor);
  EXPECT_EQ(at(x, t.y), glyph_colour(frontend::IMAGE_TITLE_FONT, 'S'));
}

// Esc while a transfer screen runs: the game's also makes the next key leave; the editor's only
// cancels, and its exchange installs the end key itself.
TEST_F(Exchange, CancelAndEndKeysOfTheGameAndOfTheEditor) {
  for (const auto kind : {net::TransferKind::game, net::TransferKind::editor}) {
    const bool game = kind == net::TransferKind::game;
    SCOPED_TRACE(game ? "game" : "editor");
    // The counter is shared by both rounds, so it starts again from 0.
    end_actions = 0;
    net::EnterTransfer(kind);
    key(13);
    key(27, 1);
    EXPECT_EQ(end_actions, 0);
    key(27);
    EXPECT_EQ(net::TransferStatus(), net::NET_STOPPED);
    key(65, 1);
    EXPECT_EQ(end_actions, 0);  // releases never leave
    key(65);
    // The game's Esc has already armed the end key, so this press leaves; on the editor's screen
    // it does nothing.
    EXPECT_EQ(end_actions, game ? 1 : 0);
    // From here a press leaves on either screen, adding one to each count: 2 for the game, 1 for
    // the editor.
    net::InstallEndKeyHandler();
    key(13);
    EXPECT_EQ(end_actions, game ? 2 : 1);
  }
}

TEST_F(Exchange, SendDemoShowsTheServersVerdict) {
  struct Case {
    std::string status;
    // Only the last lines are compared; the progress lines of the upload come before them.
    Strings tail;
    const char* percent;
  };
  // The percentage is 100% even when the server refuses the demo, because the upload itself was
  // completed before the verdict.
  const Case cases[] = {
      {"####0", {"Your demo and results were", "successfully uploaded.", "press any key..."}, "100%"},
      {"###2", {"Your scores too low for", "Tumblix Advanced world", "wide top scores.", "press any key..."}, "100%"},
      {"#!baddemo", {"Demo send failed.", "press any key..."}, "100%"},
      {"##2", {"Demo send failed.", "press any key..."}, "100%"},
  };
  const std::string demo = alphabet_text(5000);
  // The helper takes the pack first and then the level, while SendDemo() takes the level first:
  // both calls mean level 5 of pack 1.
  write_demo(1, 5, demo);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    // A server for each case, so that its list of requests and its upload hold this case alone. It
    // ends within the loop's round, before the `c` its route refers to.
    net_test::FakeTransferServer fresh;
    fresh.route("/tumblix/demo/putdemo.cgi", [&](const std::string&) { return Reply{net_test::status_answer(c.status)}; });
    settings("server=" + fresh.address() + "\n");
    end_actions = 0;
    net::SendDemo(5, 1);
    const Strings lines = shown();
    // Guards the iterator arithmetic below, which would otherwise start before the first line.
    ASSERT_GE(lines.size(), c.tail.size());
    EXPECT_EQ(Strings(lines.end() - static_cast<std::ptrdiff_t>(c.tail.size()), lines.end()), c.tail);
    EXPECT_EQ(net::TransferPercent(), c.percent);
    EXPECT_EQ(fresh.uploaded(), demo);
    // The opening, three parts, the close and the final request, each on a connection of its own.
    const Strings targets = fresh.targets();
    ASSERT_EQ(targets.size(), 6u);
    // The closing request and the final one both carry S1, the ID under which the upload was
    // stored.
    EXPECT_EQ(targets[4], "/work/putfile.cgi?ID=S1&END=1");
    EXPECT_EQ(targets[5], "/tumblix/demo/putdemo.cgi?DEMO=S1");
    key(65);
    EXPECT_EQ(end_actions, 1);
  }
}

TEST_F(Exchange, SendDemoWithoutADemoShowsNothingAndEscThenAnyKeyLeaves) {
  // No demo was written for level 7, so the exchange ends before its first request and before it
  // arms the end key. That is why the first press of 65 does nothing and Esc has to come first.
  net::SendDemo(7, 1);
  EXPECT_TRUE(shown().empty());
  EXPECT_TRUE(server.targets().empty());
  key(65);
  EXPECT_EQ(end_actions, 0);
  key(27);
  key(65);
  EXPECT_EQ(end_actions, 1);
}

TEST_F(Exchange, ADemoFileTooLargeForTheBufferIsNeverSent) {
  // One character over the limit is refused before any request is made; exactly DEMO_BUFFER_SIZE
  // characters still go through below.
  write_demo(1, 5, alphabet_text(net::DEMO_BUFFER_SIZE + 1));
  net::SendDemo(5, 1);
  EXPECT_EQ(shown(), (Strings{"Demo send failed.", "press any key..."}));
  EXPECT_TRUE(server.targets().empty());
  write_demo(1, 5, alphabet_text(net::DEMO_BUFFER_SIZE));
  net::SendDemo(5, 1);
  EXPECT_EQ(server.uploaded().size(), net::DEMO_BUFFER_SIZE);
}

TEST_F(Exchange, EscDuringAnUploadShowsUserTerminatedThenTheFailureAndAnyKeyLeaves) {
  write_demo(1, 5, alphabet_text(3000));
  // The opening request gets no answer and its connection stays open, so the exchange keeps
  // waiting until the player cancels it.
  server.answer_exactly("/work/putfile.cgi?ID", {"", Reply::After::hold_open});
  // The player's Esc waits in the window's queue; the exchange's waiting loop handles it.
  dxsystem::host::headless::press_key(dxsystem::VK_ESCAPE);
  net::SendDemo(5, 1);
  const Strings lines = shown();
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(Strings(lines.end() - 3, lines.end()), (Strings{"User terminated.", "Demo send failed.", "press any key..."}));
  EXPECT_EQ(lines.front(), "connetcting to server...");
  // The release of Esc reaches the window only after the end key has been armed, and it must not
  // count as the key that leaves.
  dxsystem::host::headless::release_key(dxsystem::VK_ESCAPE);
  pump();
  EXPECT_EQ(end_actions, 0);
  dxsystem::host::headless::tap_key('A');
  pump();
  EXPECT_EQ(end_actions, 1);
}

TEST_F(Exchange, AServerThatIsDownShowsTheClientsLinesThenTheExchangesFailure) {
  // Nothing listens on this port, so the connection fails at once instead of waiting for an
  // answer.
  const std::string address = "127.0.0.1:" + std::to_string(net_test::unused_port());
  settings("server=" + address + "\n");
  write_demo(1, 5, alphabet_text(100));
  net::SendDemo(5, 1);
  EXPECT_EQ(shown(), (Strings{"connetcting to server...", "cannot connect to server", "send data packet...",
                              "send data error", "Can not connect to", address, "Please, check your Internet",
                              "settings and try again.", "Demo send failed.", "press any key..."}));
  // The percentage stays where it stood when the first request failed.
  EXPECT_EQ(net::TransferPercent(), "5%");
}

TEST_F(Exchange, FetchDemoStoresAValidDemoOfThatLevelAndPackOnly) {
  // Seven events against the thirty of the served demos, so the two texts differ and the file
  // shows which of them it holds.
  const std::string mine = demo_text(1, 5, 7);
  struct Case {
    const char* name;
    std::string served;
    bool stored;
  };
  // FetchDemo() is asked for level 5 of pack 1, so a well-formed demo with another level or pack
  // is refused just like text that is no demo.
  const Case cases[] = {
      {"a demo of the level", demo_text(1, 5), true},
      {"a demo of another level", demo_text(1, 6), false},
      {"a demo of another pack", demo_text(3, 5), false},
      {"not a demo", alphabet_text(3000), false},
      {"nothing", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Written again for every case, since a stored download replaces it.
    write_demo(1, 5, mine);
    net_test::FakeTransferServer fresh;
    fresh.store("F7", c.served);
    fresh.route("/tumblix/demo/getdemo.cgi", [](const std::string& target) {
      // Only the exact file name is answered with the ID of the stored text, so a request with
      // pack and level swapped would fail.
      return Reply{net_test::status_answer(target == "/tumblix/demo/getdemo.cgi?DEMO=d1_5.log" ? "###F7" : "#!nodemo")};
    });
    settings("server=" + fresh.address() + "\n");
    end_actions = 0;
    net::FetchDemo(5, 1);
    const Strings lines = shown();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines.back(), "press any key...");
    EXPECT_EQ(lines[lines.size() - 2], c.stored ? "All done." : "Demo receive failed.");
    // Either the whole download is in place or the player's own demo is unchanged.
    EXPECT_EQ(folder.read_text("demo/d1_5.log"), c.stored ? c.served : mine);
    if (c.stored) {
      EXPECT_EQ(net::TransferPercent(), "100%");
    }
    key(65);
    EXPECT_EQ(end_actions, 1);
  }
}

TEST_F(Exchange, FetchDemoOfALevelTheServerHasNoDemoOfFails) {
  server.route("/tumblix/demo/getdemo.cgi", [](const std::string&) { return Reply{net_test::status_answer("#!nodemo")}; });
  net::FetchDemo(9, 1);
  const Strings lines = shown();
  // Thirteen lines fit on the fourteen-line screen, so none has scrolled off and the first is
  // still the opening line.
  ASSERT_EQ(lines.size(), 13u);
  EXPECT_EQ(lines.front(), "Get d1_9.log file from site.");
  EXPECT_EQ(lines[1], "connetcting to server...");
  EXPECT_EQ(Strings(lines.end() - 2, lines.end()), (Strings{"Demo receive failed.", "press any key..."}));
  // A failed download must not leave an empty or partial file behind.
  EXPECT_FALSE(assets::file_exists("demo/d1_9.log"));
}

TEST_F(Exchange, TheLevelSendRecordHoldsThePackAndTheTwoSenderLines) {
  puzzle::PackRecord pack;
  pack.pack_id = 2;
  pack.name.assign("Mine", ' ');
  // The second line is longer than the 110 characters a sender line can hold, to show that it is
  // cut.
  const auto record = net::LevelSendRecord(pack, "From Anna", std::string(120, 'x'));
  ASSERT_EQ(record.size(), net::LEVEL_SEND_RECORD_SIZE);
  // The pack fills bytes 0 to 27427. Each sender line then takes 112 bytes: a length, 110
  // characters and a zero.
  EXPECT_EQ(std::vector<std::uint8_t>(record.begin(), record.begin() + 27428), puzzle::WritePackRecord(pack));
  // "From Anna" has 9 characters, so its text runs from 27429 to 27437 and zeros follow, up to the
  // slot's last byte at 27539.
  EXPECT_EQ(record[27428], 9);
  EXPECT_EQ(std::string(record.begin() + 27429, record.begin() + 27438), "From Anna");
  EXPECT_EQ(record[27438], 0);
  EXPECT_EQ(record[27539], 0);
  // The second slot starts at 27428 + 112 = 27540. Its length is that of the cut text, 110 and not
  // 120, and the closing zero at 27651 is still there.
  EXPECT_EQ(record[27540], 110);
  EXPECT_EQ(std::string(record.begin() + 27541, record.begin() + 27651), std::string(110, 'x'));
  EXPECT_EQ(record[27651], 0);
}

TEST_F(Exchange, SendLevelsUploadsTheLevelTextAndShowsTheResult) {
  puzzle::PackRecord pack;
  pack.pack_id = 2;
  pack.level_count = 3;
  // Puts a row of walls into each of the three levels, so that the round trip below carries more
  // than an empty pack.
  for (int level = 1; level <= 3; ++level)
    for (int x = 1; x <= 10; ++x) pack.set_code(x, 12, level, puzzle::CODE_WALL);
  struct Case {
    std::string status;
    const char* result;
  };
  for (const Case& c : {Case{"####0", "All done."}, Case{"#!badlevels", "Levels send failed."}}) {
    SCOPED_TRACE(c.status);
    net_test::FakeTransferServer fresh;
    fresh.route("/tumblix/levels/putlevel.cgi", [&](const std::string&) { return Reply{net_test::status_answer(c.status)}; });
    settings("server=" + fresh.address() + "\n");
    end_actions = 0;
    net::SendLevels(pack, "Anna", "Berlin");
    const Strings lines = shown();
    EXPECT_EQ(Strings(lines.end() - 2, lines.end()), (Strings{c.result, "press any key..."}));
    const std::string text = fresh.uploaded();
    // front() and back() need a character, and with fewer than two a single "$" would pass for
    // both marks.
    ASSERT_GE(text.size(), 2u);
    EXPECT_EQ(text.front(), '$');
    EXPECT_EQ(text.back(), '$');
    // Undoes the packing step by step, from the text between the marks to the packed stream and
    // then to the record. Comparing the result shows that the levels and both sender lines arrived
    // whole.
    const auto stream = assets::LevelTextStream(text);
    ASSERT_TRUE(stream);
    EXPECT_EQ(assets::UnpackBuffer(*stream), net::LevelSendRecord(pack, "Anna", "Berlin"));
    EXPECT_EQ(fresh.targets().back(), "/tumblix/levels/putlevel.cgi?ID=S1");
    key(65);
    EXPECT_EQ(end_actions, 1);
  }
}

TEST_F(Exchange, EscDuringALevelUploadOnlyCancelsUntilTheFailureIsShown) {
  server.answer_exactly("/work/putfile.cgi?ID", {"", Reply::After::hold_open});
  dxsystem::host::headless::press_key(dxsystem::VK_ESCAPE);
  // An empty pack is enough, because the upload never gets past its opening request.
  net::SendLevels(puzzle::PackRecord{}, "", "");
  const Strings lines = shown();
  EXPECT_EQ(Strings(lines.end() - 3, lines.end()), (Strings{"User terminated.", "Levels send failed.", "press any key..."}));
  dxsystem::host::headless::release_key(dxsystem::VK_ESCAPE);
  dxsystem::host::headless::tap_key('A');
  pump();
  // On the editor's screen Esc does not arm the end key, so this one action comes from the handler
  // the exchange installs with its failure lines.
  EXPECT_EQ(end_actions, 1);
}

}  // namespace
