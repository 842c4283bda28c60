// A loopback stand-in for the web server's session protocol, for the client's tests before and
// beside the reference server: upload sessions ("/work/putfile.cgi") collect their parts into a
// file, download sessions ("/work/getfile.cgi") serve stored files in 2,048-byte parts, and the
// test can replace the answer to any request whose target contains a given text (faults, hostile
// IDs, answers without markers). Every request is recorded as it arrived.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/net/recording_server.h"

namespace net_test {

class FakeTransferServer {
 public:
  FakeTransferServer();
  std::string address() const { return server_->address(); }
  std::uint16_t port() const { return server_->port(); }

  // The session ID the next upload is given.
  void set_session_id(std::string id) { session_id_ = std::move(id); }
  // A file download sessions can fetch by this ID.
  void store(const std::string& file_id, std::string bytes);
  // The answer to every request whose target contains `text`, instead of the protocol's.
  void answer(const std::string& text, Reply reply);
  // The same for the one request whose target is exactly `target`.
  void answer_exactly(const std::string& target, Reply reply);
  // Answers to the other paths (the exchanges' own scripts), by target prefix.
  void route(const std::string& prefix, std::function<Reply(const std::string& target)> handler);

  // The bytes of the last completed upload.
  std::string uploaded() const;
  // The request targets in order ("/work/putfile.cgi?ID", ...).
  std::vector<std::string> targets() const;
  std::vector<std::string> requests() const { return server_->requests(); }

 private:
  Reply respond(const std::string& request);
  mutable std::mutex mutex_;
  std::string session_id_ = "S1";
  std::map<std::string, std::string> files_;
  std::vector<std::pair<std::string, Reply>> overrides_;
  std::map<std::string, Reply> exact_;
  std::vector<std::pair<std::string, std::function<Reply(const std::string&)>>> routes_;
  std::string collecting_;
  std::string uploaded_;
  std::unique_ptr<RecordingServer> server_;
};

// The request target of a recorded request ("GET <target> HTTP/1.1").
std::string target_of(const std::string& request);

}  // namespace net_test
