// The user pack's record as the editor makes and reads it, without any file: a new pack (200
// levels of empty cells, level count 0, pack id, name and authors zero) and the record a file's
// unpacked bytes give — laid over a new pack, so that a short file fills only its part, and at
// most the record's bytes, so that nothing is read past it.
#pragma once

#include <cstdint>
#include <span>

#include "game/puzzle/pack_record.h"

namespace editor {

puzzle::PackRecord NewUserPack();
puzzle::PackRecord UserPackFromBytes(std::span<const std::uint8_t> unpacked);

}  // namespace editor
