// Random identifiers from getrandom(2), drawn without bias by rejecting bytes above the largest
// multiple of 62.
#include "server/exchange/random_id.h"

#include <sys/random.h>

#include <cerrno>
#include <cstdint>
#include <stdexcept>
#include <string_view>

namespace server {
namespace {

// Makes identifiers from kernel random bytes and recognises text of the same form. Both functions
// depend on this string, and RandomId also on its length of 62.
constexpr std::string_view ID_CHARACTERS = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";

}  // namespace

std::string RandomId() {
  std::string id;
  std::uint8_t pool[64];
  while (id.size() < RANDOM_ID_LENGTH) {
    const ssize_t n = getrandom(pool, sizeof pool, 0);
    // An interrupted call is simply repeated; any other error throws, so no weaker identifier is
    // ever returned.
    if (n < 0) {
      if (errno == EINTR) continue;
      throw std::runtime_error("getrandom failed");
    }
    // 248 is 4 × 62, so each character has four byte values: 247 gives Z, while 248 is dropped.
    for (ssize_t i = 0; i < n && id.size() < RANDOM_ID_LENGTH; ++i)
      if (pool[i] < 248) id.push_back(ID_CHARACTERS[pool[i] % 62]);
  }
  return id;
}

bool IsIdText(std::string_view id) {
  if (id.empty() || id.size() > 64) return false;
  for (char c : id)
    if (ID_CHARACTERS.find(c) == std::string_view::npos) return false;
  return true;
}

}  // namespace server
