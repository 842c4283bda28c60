// The game's demo exchanges with the web server: sending the player's demo of a level with its
// result to the world-wide table, and fetching the best demo of a level as the local demo. Each
// runs on the transfer screen inside the key handler that started it and returns with the screen
// waiting for a key (TransferEndAction then goes back to where the caller set the view return
// point). The server's key for a demo is its file name without the folder, "d" + pack id + "_" +
// level + ".log".
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace net {

// A demo file larger than this is not a demo of this system and is never sent or stored.
inline constexpr std::size_t DEMO_BUFFER_SIZE = 50001;

// "d1_5.log"
std::string DemoServerName(std::uint32_t pack_id, std::uint32_t level);

void SendDemo(std::uint8_t level, std::uint32_t pack_id);
void FetchDemo(std::uint8_t level, std::uint32_t pack_id);

}  // namespace net
