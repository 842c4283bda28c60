// The system clock for the site.
#include "server/services.h"

#include <ctime>

namespace server {

Seconds SystemSeconds() { return static_cast<Seconds>(std::time(nullptr)); }

}  // namespace server
