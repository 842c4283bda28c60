// Routing: one table of paths, each with its handler and the kind of answer it gives, so that a
// failure answers in the same kind (a status string for the game's client, a page for a browser).
#include "server/site.h"

#include <array>

#include "server/exchange/demo_exchange.h"
#include "server/exchange/file_transfer.h"
#include "server/exchange/level_exchange.h"
#include "server/exchange/status.h"
#include "server/log.h"
#include "server/pages/html.h"
#include "server/pages/pages.h"

namespace server {
namespace {

// Turns one raw request into one handler call, and turns failures into an answer of the kind the
// caller reads. Handle parses the target, finds the path in ROUTES, checks the method and runs the
// route's function with a Call. A path without a route takes its kind from PROTOCOL_FOLDERS
// instead, so a wrong address below an exchange folder still gets a status string.
enum class Kind { protocol, page };

// Refers to the request and to locals of Handle, so a handler must not keep any of it after
// returning.
struct Call {
  Services& s;
  const Request& request;
  const RequestTarget& target;
  std::string_view rest;  // what follows a prefix route's path
};

struct Route {
  std::string_view path;
  bool prefix;
  Kind kind;
  // A plain function pointer, so the lambdas in the table cannot capture; whatever they need comes
  // through Call.
  Answer (*handle)(const Call&);
};

constexpr std::array ROUTES{
    Route{"/work/putfile.cgi", false, Kind::protocol, [](const Call& c) { return PutFile(c.s, c.target); }},
    Route{"/work/getfile.cgi", false, Kind::protocol, [](const Call& c) { return GetFile(c.s, c.target); }},
    Route{"/tumblix/demo/putdemo.cgi", false, Kind::protocol, [](const Call& c) { return PutDemo(c.s, c.target); }},
    Route{"/tumblix/demo/getdemo.cgi", false, Kind::protocol, [](const Call& c) { return GetDemo(c.s, c.target); }},
    Route{"/tumblix/levels/putlevel.cgi", false, Kind::protocol,
          [](const Call& c) { return PutLevel(c.s, c.target); }},
    Route{"/", false, Kind::page, [](const Call& c) { return MessageBoardPage(c.s); }},
    Route{"/tumblix/", false, Kind::page, [](const Call& c) { return MessageBoardPage(c.s); }},
    Route{"/tumblix/index.shtml", false, Kind::page, [](const Call& c) { return MessageBoardPage(c.s); }},
    Route{"/tumblix/demo.cgi", false, Kind::page, [](const Call& c) { return WorldTablePage(c.s, c.target); }},
    Route{DEMO_FILE_PREFIX, true, Kind::page, [](const Call& c) { return DemoFileDownload(c.s, c.rest); }},
    Route{"/tumblix/boards", false, Kind::page, [](const Call&) { return RedirectAnswer("/tumblix/boards/"); }},
    Route{BOARDS_PREFIX, false, Kind::page, [](const Call& c) { return BoardsPage(c.s); }},
    Route{BOARDS_PREFIX, true, Kind::page, [](const Call& c) { return BoardDownload(c.s, c.rest); }},
    Route{"/tumblix/skins", false, Kind::page, [](const Call&) { return RedirectAnswer("/tumblix/skins/"); }},
    Route{SKINS_PREFIX, false, Kind::page, [](const Call& c) { return SkinsPage(c.s); }},
    Route{SKINS_PREFIX, true, Kind::page, [](const Call& c) { return SkinDownload(c.s, c.rest); }},
    Route{"/updates/updates.cgi", false, Kind::page, [](const Call& c) { return UpdatesPage(c.s, c.target); }},
};

// Folders whose unknown paths still answer the client's way.
constexpr std::array PROTOCOL_FOLDERS{std::string_view("/work/"), std::string_view("/tumblix/demo/"),
                                      std::string_view("/tumblix/levels/")};

const Route* find_route(std::string_view path) {
  // The first match wins. A prefix route needs at least one character after its path, so
  // SKINS_PREFIX alone reaches the listing and SKINS_PREFIX plus "a.zip" reaches the download,
  // whichever of the two stands first.
  for (const Route& r : ROUTES)
    if (r.prefix ? path.starts_with(r.path) && path.size() > r.path.size() : path == r.path) return &r;
  return nullptr;
}

Kind kind_of(std::string_view path) {
  for (std::string_view folder : PROTOCOL_FOLDERS)
    if (path.starts_with(folder)) return Kind::protocol;
  return Kind::page;
}

// The page text goes into the HTML unescaped, so callers pass fixed text and not parts of the
// request.
Answer failure(Kind kind, int http_status, std::string_view status_text, std::string_view page_text) {
  if (kind == Kind::protocol) return StatusAnswer(status_text, http_status);
  return HtmlAnswer(Page("Sorry", "<p>" + std::string(page_text) + "</p>"), http_status);
}

}  // namespace

Answer Site::Handle(const Request& r) {
  const std::optional<RequestTarget> t = ParseRequestTarget(r.target);
  // Without a parsed path there is nothing to tell the kind by, so this failure is always a status
  // string.
  if (!t) return StatusAnswer(status::BAD_REQUEST, 400);
  const Route* route = find_route(t->path);
  const Kind kind = route ? route->kind : kind_of(t->path);
  if (!route) return failure(kind, 404, status::NOT_FOUND, "There is no such page here.");

  const bool post = r.method == "POST";
  // POST is taken at the message board's index address alone, other addresses take GET and HEAD.
  // So POST to "/" gets 405 although GET there shows the same board, and an unknown path has
  // already got its 404 whatever the method.
  if (post ? t->path != "/tumblix/index.shtml" : r.method != "GET" && r.method != "HEAD")
    return failure(kind, 405, status::BAD_REQUEST, "This address does not take that method.");
  try {
    if (post) return PostMessage(s_, r.body);
    // For an exact route rest is the whole path, which those handlers ignore. It views t->path,
    // which lives until Handle returns.
    return route->handle(Call{s_, r, *t, std::string_view(t->path).substr(route->prefix ? route->path.size() : 0)});
  } catch (const StoreError& e) {
    // The store's own message goes to the log, and the caller sees just the general text.
    // Exceptions of other types pass through to Handle's caller.
    LogLine(std::string("store failed: ") + e.what());
    return failure(kind, 503, status::STORE_FAILED, "The server cannot reach its store right now. Try again soon.");
  }
}

}  // namespace server
