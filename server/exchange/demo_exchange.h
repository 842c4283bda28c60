// The world table's two endpoints. "/tumblix/demo/putdemo.cgi?DEMO=<session>" takes the demo of a
// completed upload session, has it checked and offers it to the table: "####0" when it enters,
// "###2" when it is valid but not above the level's best, a failure otherwise.
// "/tumblix/demo/getdemo.cgi?DEMO=d<pack>_<level>.log" answers "###" and the file ID of the
// level's best demo, which the client then fetches through the download session.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

#include "server/http/answer.h"
#include "server/http/request_target.h"
#include "server/services.h"

namespace server {

Answer PutDemo(Services& s, const RequestTarget& t);
Answer GetDemo(Services& s, const RequestTarget& t);

// (pack id, level) of a demo's name "d<pack>_<level>.log" (decimal without leading zeros), or
// nullopt for anything else.
std::optional<std::pair<std::uint32_t, std::uint32_t>> ParseDemoName(std::string_view name);

}  // namespace server
