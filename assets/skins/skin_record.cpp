// The skin record's layout, reader and writer (see skin_record.h).
#include "assets/skins/skin_record.h"

#include <stdexcept>

#include "assets/files/byte_order.h"
#include "assets/files/game_folder.h"
#include "assets/files/io_error.h"

namespace assets {
namespace {

// Field offsets of the 242-byte record.
constexpr std::size_t NAME_AT = 0;
// The name's length byte and its 10 characters fill bytes 0 to 10, so byte 11 is filler before
// this field.
constexpr std::size_t IMAGE_FOLDER_AT = 12;
// The folder before it ends at byte 112 and 113 is filler. Twelve two-byte colours take 114 to
// 137, right up to the delay.
constexpr std::size_t COLOURS_AT = 114;
constexpr std::size_t DELAY_AT = 138;
// Length byte plus 100 characters end at 240, which leaves byte 241 as the record's last filler.
constexpr std::size_t MUSIC_FOLDER_AT = 140;

// A skin description is a few hundred bytes; anything unpacking to more is not one.
constexpr std::size_t SKIN_UNPACK_LIMIT = 1u << 16;

std::string read_string(const std::array<std::uint8_t, SKIN_RECORD_SIZE>& r, std::size_t at,
                        std::size_t max, const char* field, std::string_view file) {
  // The first byte of a string field is its length and the characters follow it, with no
  // terminator.
  const std::size_t length = r[at];
  // This check keeps the copy below inside the array: at worst the music folder reads up to byte
  // 140 + 100 = 240 of 242.
  if (length > max)
    throw CorruptDataError("read", std::string(file),
                           std::string("not a usable skin: the ") + field + " claims " +
                               std::to_string(length) + " characters, its field holds " +
                               std::to_string(max));
  return std::string(reinterpret_cast<const char*>(r.data() + at + 1), length);
}

// The file name joined on here is only a sample. The folder is judged as the prefix of a full
// name, the way it will be used.
void check_folder(const std::string& folder, const char* field, std::string_view file) {
  // Every file of the skin is named folder + file name; a folder that leads out of the game
  // folder could only make those reads fail later, far from the file at fault.
  if (const auto why = refuse_name(folder + "skin.gad"))
    throw CorruptDataError("read", std::string(file),
                           std::string("not a usable skin: the ") + field + " \"" + folder +
                               "\" is refused (" + *why + ")");
}

void put_string(std::vector<std::uint8_t>& r, std::size_t at, std::size_t max, const std::string& s,
                const char* field) {
  if (s.size() > max)
    throw std::invalid_argument(std::string("skin record: the ") + field + " \"" + s + "\" is longer than " +
                                std::to_string(max) + " characters");
  // A length that passed the check is at most 100, so the cast to one byte loses nothing. Bytes
  // behind the text stay as the caller set them, here zero.
  r[at] = static_cast<std::uint8_t>(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) r[at + 1 + i] = static_cast<std::uint8_t>(s[i]);
}

}  // namespace

SkinRecord ClassicSkin() {
  SkinRecord s;
  s.name = "Classic";
  s.image_folder = "main\\";
  // Bright colours 1 to 6 come first, then dark 7 to 12, so 0x03E0 pairs with 0x67EC.
  // PercentColour(90, 90, 90) truncates to channels 27, 56, 27, giving 0xDF1B.
  s.font_colours = {0x03E0, PercentColour(90, 90, 90), PercentColour(10, 10, 10), 0x7B23, 0x1B23, 0x526E,
                    0x67EC, 0x9180, 0xFFF2, 0xFE46, 0x3646, 0xFCAC};
  s.celebration_delay = 806;
  s.music_folder = "Main\\";
  return s;
}

SkinRecord ReadSkinRecord(std::span<const std::uint8_t> bytes, std::string_view file) {
  std::array<std::uint8_t, SKIN_RECORD_SIZE> r{};
  const std::size_t n = bytes.size() < SKIN_RECORD_SIZE ? bytes.size() : SKIN_RECORD_SIZE;
  // Copying into a zeroed array lets the field reads below use fixed offsets whatever the input's
  // length. Content of 12 bytes, for example, yields a name, empty folders, black colours and a
  // delay of 0.
  for (std::size_t i = 0; i < n; ++i) r[i] = bytes[i];
  SkinRecord s;
  s.name = read_string(r, NAME_AT, SKIN_NAME_MAX, "name", file);
  s.image_folder = read_string(r, IMAGE_FOLDER_AT, SKIN_FOLDER_MAX, "image folder", file);
  // Colour i + 1 sits at 114 + 2 * i, so the twelfth is read from bytes 136 and 137.
  for (std::size_t i = 0; i < s.font_colours.size(); ++i) s.font_colours[i] = get_u16(r, COLOURS_AT + 2 * i);
  s.celebration_delay = get_u16(r, DELAY_AT);
  s.music_folder = read_string(r, MUSIC_FOLDER_AT, SKIN_FOLDER_MAX, "music folder", file);
  check_folder(s.image_folder, "image folder", file);
  check_folder(s.music_folder, "music folder", file);
  return s;
}

std::vector<std::uint8_t> WriteSkinRecord(const SkinRecord& s) {
  std::vector<std::uint8_t> r(SKIN_RECORD_SIZE, 0);
  put_string(r, NAME_AT, SKIN_NAME_MAX, s.name, "name");
  put_string(r, IMAGE_FOLDER_AT, SKIN_FOLDER_MAX, s.image_folder, "image folder");
  for (std::size_t i = 0; i < s.font_colours.size(); ++i) put_u16(r, COLOURS_AT + 2 * i, s.font_colours[i]);
  put_u16(r, DELAY_AT, s.celebration_delay);
  put_string(r, MUSIC_FOLDER_AT, SKIN_FOLDER_MAX, s.music_folder, "music folder");
  return r;
}

SkinRecord LoadSkinFile(std::string_view name) {
  return ReadSkinRecord(LoadPackedFile(name, SKIN_UNPACK_LIMIT), name);
}

void SaveSkinFile(std::string_view name, const SkinRecord& skin, const PackLimits& limits) {
  // The record is built and packed before the write is called, so a string too long for its field
  // throws while the existing file is still untouched.
  write_game_file(name, PackBytes(WriteSkinRecord(skin), limits));
}

}  // namespace assets
