// "/tumblix/levels/putlevel.cgi?ID=<session>": the level set of a completed upload session. The
// level text is decoded to the send record and stored with its two sender lines; the boards page
// offers it from then on.
#pragma once

#include "server/http/answer.h"
#include "server/http/request_target.h"
#include "server/services.h"

namespace server {

Answer PutLevel(Services& s, const RequestTarget& t);

}  // namespace server
