// The pages the launcher opens, and the downloads they link to. Every text from outside is
// escaped (html.h); every name a request carries is looked up, never turned into a path.
#pragma once

#include <string_view>

#include "server/http/answer.h"
#include "server/http/request_target.h"
#include "server/services.h"

namespace server {

// "/tumblix/index.shtml": the message board, and its form's post.
inline constexpr std::size_t MESSAGE_NAME_MAX = 24, MESSAGE_TEXT_MAX = 500, MESSAGES_SHOWN = 50;
Answer MessageBoardPage(Services& s);
Answer PostMessage(Services& s, std::string_view form_body);

// "/tumblix/demo.cgi[?PACK=N]": the world table of every pack on the shelf (or of one), and the
// demo files it links to, "/tumblix/demo/file/<file ID>/d<pack>_<level>.log".
inline constexpr std::size_t TABLE_ROWS_PER_LEVEL = 10;
inline constexpr std::string_view DEMO_FILE_PREFIX = "/tumblix/demo/file/";
Answer WorldTablePage(Services& s, const RequestTarget& t);
Answer DemoFileDownload(Services& s, std::string_view rest);

// "/tumblix/boards/": the uploaded level sets; "/tumblix/boards/boardset<N>.dat" is set N as a pack
// file the game lists, with a pack id of its own (BoardPackId) and, when the set has no name, the
// name "Board set N".
inline constexpr std::string_view BOARDS_PREFIX = "/tumblix/boards/";
inline constexpr std::size_t BOARD_SETS_SHOWN = 200;
std::uint32_t BoardPackId(std::int64_t number);
Answer BoardsPage(Services& s);
Answer BoardDownload(Services& s, std::string_view name);

// "/tumblix/skins/": the files of the operator's skins folder; "/tumblix/skins/<name>" one of them.
inline constexpr std::string_view SKINS_PREFIX = "/tumblix/skins/";
Answer SkinsPage(Services& s);
Answer SkinDownload(Services& s, std::string_view name);

// "/updates/updates.cgi?TUMBLIX=b138": whether a newer build than the client's exists.
Answer UpdatesPage(Services& s, const RequestTarget& t);

Answer NotFoundPage();

}  // namespace server
