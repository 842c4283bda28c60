// What the stream and effect halves of the sound layer share inside it.
#pragma once

namespace dxsystem::sound_detail {

// Forgets every effect place without releasing (the DirectSound object that owned them is gone
// or about to be made anew).
void empty_effect_table();

}  // namespace dxsystem::sound_detail
