// What the boot log may show of a request or an answer. An upload session's ID is the one
// credential of the exchange: while the session is open, whoever holds it can add parts to the
// upload or close it. The boot log is a plain file that users pass on to support, so its traces
// keep every byte as sent and received except those IDs, which become '*' of the same length.
// Download file IDs name published demos and stay as they are.
#pragma once

#include <string>
#include <string_view>

namespace net {

// `text` as it may be traced for a request to `path`: on the upload path the value of the query's
// "ID=" and a status's text after "###" (not "####") are masked.
std::string RedactSessionIds(std::string_view path, std::string_view text);

}  // namespace net
