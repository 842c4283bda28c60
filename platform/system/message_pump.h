// The message pump the main loops and the network wait loop use: one message of the game window
// at a time — looked at without removing, taken, offered to the accelerator table, and otherwise
// translated and dispatched.
#pragma once

namespace dxsystem {

// Whether a message of the game window is waiting.
bool message_waiting();
// Handles one message of the game window; false when none was waiting.
bool pump_one_message();

}  // namespace dxsystem
