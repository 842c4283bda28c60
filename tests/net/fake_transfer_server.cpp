// The fake session-protocol server.
#include "tests/net/fake_transfer_server.h"

namespace net_test {

namespace {

// The value of `key` in a query ("?ID=S1&DATA=..."): up to the next "&", except DATA, which runs
// to the end (its bytes are raw).
std::optional<std::string> value_of(const std::string& target, const std::string& key) {
  // The key must stand right after "?" or "&" and carry a "=", so the bare "?ID" that opens an
  // upload yields no value.
  std::size_t at = target.find("?" + key + "=");
  if (at == std::string::npos) at = target.find("&" + key + "=");
  if (at == std::string::npos) return std::nullopt;
  // Steps over the separator, the key and the "=": in "?ID=S1" the match is at 0 and the value
  // starts at 4.
  const std::size_t from = at + key.size() + 2;
  if (key == "DATA") return target.substr(from);
  // Without a further "&" the count is npos minus from, which substr cuts down to the end of the
  // target.
  return target.substr(from, target.find('&', from) - from);
}

}  // namespace

std::string target_of(const std::string& request) {
  // Searched from the back, because raw DATA bytes may hold the same text earlier in the request.
  const std::size_t end = request.rfind(" HTTP/1.1\r\n");
  if (request.rfind("GET ", 0) != 0 || end == std::string::npos) return {};
  return request.substr(4, end - 4);
}

FakeTransferServer::FakeTransferServer()
    : server_(std::make_unique<RecordingServer>([this](const std::string& r) { return respond(r); })) {}

void FakeTransferServer::store(const std::string& file_id, std::string bytes) {
  const std::lock_guard lock(mutex_);
  files_[file_id] = std::move(bytes);
}

void FakeTransferServer::answer(const std::string& text, Reply reply) {
  const std::lock_guard lock(mutex_);
  overrides_.emplace_back(text, std::move(reply));
}

void FakeTransferServer::answer_exactly(const std::string& target, Reply reply) {
  const std::lock_guard lock(mutex_);
  exact_[target] = std::move(reply);
}

void FakeTransferServer::route(const std::string& prefix, std::function<Reply(const std::string&)> handler) {
  const std::lock_guard lock(mutex_);
  routes_.emplace_back(prefix, std::move(handler));
}

std::string FakeTransferServer::uploaded() const {
  const std::lock_guard lock(mutex_);
  return uploaded_;
}

std::vector<std::string> FakeTransferServer::targets() const {
  std::vector<std::string> out;
  for (const std::string& r : server_->requests()) out.push_back(target_of(r));
  return out;
}

// The first match wins: exact targets, then overrides and routes in the order they were added,
// then the protocol. The mutex stays locked while a route's handler runs, so a handler must not
// call this object's locking methods.
Reply FakeTransferServer::respond(const std::string& request) {
  const std::lock_guard lock(mutex_);
  std::string target = target_of(request);
  // A request in absolute form (through a proxy) is served like one in origin form.
  if (target.rfind("http://", 0) == 0) target = target.substr(target.find('/', 7));
  if (const auto exact = exact_.find(target); exact != exact_.end()) return exact->second;
  for (const auto& [text, reply] : overrides_)
    if (target.find(text) != std::string::npos) return reply;
  for (const auto& [prefix, handler] : routes_)
    if (target.rfind(prefix, 0) == 0) return handler(target);
  if (target.rfind("/work/putfile.cgi", 0) == 0) {
    const auto id = value_of(target, "ID");
    // An ID is missing only in the opening request, which also drops the parts of an upload that
    // never reached END.
    if (!id) {
      collecting_.clear();
      return {status_answer("###" + session_id_)};
    }
    // Tested before END, since the raw DATA bytes could themselves contain "&END=".
    if (const auto data = value_of(target, "DATA")) {
      collecting_ += *data;
      return {status_answer("####0")};
    }
    if (value_of(target, "END")) {
      uploaded_ = collecting_;
      // The upload is filed under the ID its END request carried, so a download session can fetch
      // it by that ID.
      files_[*id] = collecting_;
      return {status_answer("####0")};
    }
  } else if (target.rfind("/work/getfile.cgi", 0) == 0) {
    const auto id = value_of(target, "ID");
    const auto file = id ? files_.find(*id) : files_.end();
    if (file == files_.end()) return {status_answer("###1")};
    if (const auto part = value_of(target, "PART")) {
      const std::size_t k = std::stoul(*part);
      // Parts count from 1. A file of 5000 bytes gives 2048 bytes for parts 1 and 2, 904 for part
      // 3 and nothing from part 4 on.
      const std::string data = (k - 1) * 2048 < file->second.size() ? file->second.substr((k - 1) * 2048, 2048) : "";
      return {http_answer("[[=-=]]" + data)};
    }
    if (value_of(target, "TERMINATE")) return {status_answer("####0")};
    return {status_answer("####" + std::to_string(file->second.size()))};
  }
  return {http_answer("not found")};
}

}  // namespace net_test
