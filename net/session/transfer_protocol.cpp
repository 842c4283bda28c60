// The upload and download sessions. Any failure abandons the session on the client side without
// telling the server; a request that failed has already said why through the client's lines.
#include "net/session/transfer_protocol.h"

#include <algorithm>
#include <optional>

#include "assets/config/online_settings.h"
#include "net/client/http_client.h"
#include "net/session/answer_text.h"
#include "platform/bootlog/boot_log.h"

namespace net {

namespace {

constexpr std::string_view PUT_PATH = "/work/putfile.cgi";
constexpr std::string_view GET_PATH = "/work/getfile.cgi";

void progress(std::uint32_t percent) { ProgressSink(std::to_string(percent) + "%"); }

// 10 + (E − 10) × done ÷ total, in unsigned arithmetic (E is at least 10).
std::uint32_t part_percent(std::uint32_t end_percent, std::uint64_t done, std::uint64_t total) {
  // The product is formed in 64 bits before the division, so no step is lost to rounding. With an
  // end of 90 and 3000 of 12000 bytes done it gives 10 + 80 × 3000 ÷ 12000 = 30. The total must
  // not be zero; both callers ask only after a full part, so it never is.
  return static_cast<std::uint32_t>(10 + static_cast<std::uint64_t>(end_percent - 10) * done / total);
}

// For a request that came through but whose answer cannot be used. Where the request itself
// failed, the callers return FAILED_SESSION without this stop.
std::string give_up() {
  StopTransfer();
  return std::string(FAILED_SESSION);
}

// The query pieces are joined in the order given and the raw data goes last, directly after
// "&DATA=". Empty data adds nothing.
bool request(std::string_view path, std::initializer_list<std::string_view> query,
             std::span<const std::uint8_t> data = {}) {
  SetRequestPath(path);
  for (std::string_view q : query) AppendQueryText(q);
  if (!data.empty()) AppendQueryBytes(data.data(), static_cast<std::uint32_t>(data.size()));
  return ExecuteRequest() == 0;
}

// Copies `count` bytes of the fetched part after its start marker; false when the answer has no
// marker or ends before the part's bytes do.
bool copy_part(std::span<std::uint8_t> into) {
  const auto answer = AnswerBytes();
  const auto marker = FindMarker(answer, START_MARKER);
  if (!marker) return false;
  const std::size_t from = *marker + START_MARKER.size();
  // The marker was found whole, so from is at most the answer's size and the subtraction cannot
  // wrap. Bytes beyond the part are ignored, and an empty part still needs its marker.
  if (answer.size() - from < into.size()) return false;
  std::copy_n(answer.begin() + static_cast<std::ptrdiff_t>(from), into.size(), into.begin());
  return true;
}

}  // namespace

std::string ConfiguredServer() { return assets::ReadOnlineSettings().server; }

std::string ReadStatusString() {
  std::string status = StatusStringOf(AnswerBytes());
  dxsystem::log_line("ss_string:" + TraceableText(status));
  return status;
}

std::uint32_t AnswerDataStart() {
  const auto answer = AnswerBytes();
  const auto marker = FindMarker(answer, START_MARKER);
  // Without a marker the search ends three bytes before the end, as the system computes it.
  const std::size_t at = marker ? *marker : (answer.size() >= 3 ? answer.size() - 3 : 0);
  return static_cast<std::uint32_t>(at + START_MARKER.size());
}

// A bare "?ID" opens the session and the answer "###<id>" names it. The data then follows in
// parts, each confirmed by "####0" before the next is sent, and "&END=1" closes the session. The
// returned ID is what the caller hands to the next script. end_percent must be at least 10.
std::string UploadFile(std::span<const std::uint8_t> data, std::uint32_t end_percent) {
  progress(0);
  OpenConnection(ConfiguredServer());
  progress(5);
  if (!request(PUT_PATH, {"?ID"})) return std::string(FAILED_SESSION);
  progress(10);
  const std::string opened = ReadStatusString();
  if (!BeginsWith(opened, "###")) return give_up();
  const std::string id = opened.substr(3);
  // "####..." also begins with "###", but its ID would then start with "#", which is refused here.
  // An empty ID is refused as well.
  if (!UrlSafeId(id)) return give_up();

  const std::size_t size = data.size();
  const std::size_t full_parts = size / PART_SIZE;
  for (std::size_t k = 1; k <= full_parts; ++k) {
    if (!request(PUT_PATH, {"?ID=", id, "&DATA="}, data.subspan((k - 1) * PART_SIZE, PART_SIZE)))
      return std::string(FAILED_SESSION);
    progress(part_percent(end_percent, k * PART_SIZE, size));
    if (!BeginsWith(ReadStatusString(), "####0")) return give_up();
  }
  // The remainder is sent even when the size is an exact multiple of PART_SIZE; "&DATA=" is then
  // followed by nothing.
  if (!request(PUT_PATH, {"?ID=", id, "&DATA="}, data.subspan(full_parts * PART_SIZE)))
    return std::string(FAILED_SESSION);
  if (!BeginsWith(ReadStatusString(), "####0")) return give_up();
  if (!request(PUT_PATH, {"?ID=", id, "&END=1"})) return std::string(FAILED_SESSION);
  if (!BeginsWith(ReadStatusString(), "####")) return give_up();
  StopTransfer();
  progress(end_percent);
  return id;
}

// The parts are written straight into the destination, so after a failure it may hold some of the
// file. size is set only once the opening answer is accepted; before that the caller's value
// stays.
std::string DownloadFile(std::string_view file_id, std::span<std::uint8_t> destination, std::uint32_t end_percent,
                         std::uint32_t& size) {
  progress(0);
  if (!UrlSafeId(file_id)) return give_up();
  OpenConnection(ConfiguredServer());
  progress(5);
  if (!request(GET_PATH, {"?ID=", file_id})) return std::string(FAILED_SESSION);
  progress(10);
  const std::string opened = ReadStatusString();
  if (!BeginsWith(opened, "####")) return give_up();
  size = AnnouncedSize(opened);
  // This check keeps every subspan below within the destination, since the last part ends exactly
  // at size.
  if (size > destination.size()) return give_up();

  const std::uint32_t full_parts = size / PART_SIZE;
  // Parts are numbered from 1. The extra turn fetches the remainder, which may be zero bytes long.
  // It reports no percentage, so a size of 0 never reaches the division in part_percent.
  for (std::uint32_t k = 1; k <= full_parts + 1; ++k) {
    if (!request(GET_PATH, {"?ID=", file_id, "&PART=", std::to_string(k)})) return std::string(FAILED_SESSION);
    const std::size_t offset = static_cast<std::size_t>(k - 1) * PART_SIZE;
    const std::size_t count = k <= full_parts ? PART_SIZE : size % PART_SIZE;
    if (!copy_part(destination.subspan(offset, count))) return give_up();
    if (k <= full_parts) progress(part_percent(end_percent, static_cast<std::uint64_t>(k) * PART_SIZE, size));
  }
  // All bytes are in place by now, but the download counts as complete only when the server also
  // confirms the end of the session.
  if (!request(GET_PATH, {"?ID=", file_id, "&TERMINATE=1"})) return std::string(FAILED_SESSION);
  if (!BeginsWith(ReadStatusString(), "####0")) return give_up();
  StopTransfer();
  progress(end_percent);
  return std::string(file_id);
}

}  // namespace net
