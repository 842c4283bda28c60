// The whole site behind the HTTP layer: one request in, one answer out, with no sockets, so that
// the tests and the fuzz target drive it directly. Routes by path: the session transfer, the
// demo and level exchanges, and the pages the launcher opens. A store failure answers with a
// failure status (or an error page) and writes nothing.
#pragma once

#include <string>

#include "server/http/answer.h"
#include "server/services.h"

namespace server {

struct Request {
  std::string method;        // "GET", "HEAD", "POST"
  std::string target;        // the request line's target, raw
  std::string content_type;  // of a POST body
  std::string body;
};

class Site {
 public:
  explicit Site(Services& services) : s_(services) {}
  Answer Handle(const Request& request);

 private:
  Services& s_;
};

}  // namespace server
