// The effect table: 50 places of static buffers, loaded from WAV files and restarted from their
// beginning each time they play.
#include <cstring>
#include <string>

#include "assets/files/game_folder.h"
#include "platform/bootlog/boot_log.h"
#include "platform/sound/sound.h"
#include "platform/sound/sound_detail.h"
#include "platform/sound/wav.h"

namespace dxsystem {
namespace {

constexpr std::uint32_t EFFECT_FLAGS = host::BUFFER_STATIC | host::BUFFER_SOFTWARE | host::BUFFER_CTRL_VOLUME;

host::SoundBuffer effects[MAX_EFFECTS + 1] = {};  // place 0 is never used
int effect_count = 0;

void log_ds(std::string_view label, std::uint32_t result) { log_value_result(label, result, DxForm::both); }

}  // namespace

void sound_detail::empty_effect_table() {
  for (auto& place : effects) place = 0;
  effect_count = 0;
}

int load_sfx(std::string_view path) {
  log_text("wav name - ");
  log_text(path);
  log_end_line();
  if (!sound_ok) return 0;
  // A missing file ends the program with the file error, like every file read of the system.
  const std::vector<std::uint8_t> file = assets::read_game_file(path);
  const std::optional<WavHeader> header = read_wav_header(file);
  if (!header) {
    // Shorter than its header says: refused before anything reads past its end.
    log_value_unsigned("load_sfx read - ", static_cast<std::uint32_t>(file.size()));
    return 0;
  }
  host::SoundBuffer buffer = 0;
  std::uint32_t r = host::create_sound_buffer(EFFECT_FLAGS, header->data_length, header->format(), &buffer);
  log_ds("load_sfx createsoundbuffer - ", r);
  if (r != host::DS_OK) return 0;
  std::uint8_t* data = nullptr;
  std::uint32_t locked = 0;
  r = host::lock_sound_buffer(buffer, 0, 0, true, &data, &locked);
  log_ds("load_sfx lock - ", r);
  if (r != host::DS_OK) {
    host::release_sound_buffer(buffer);
    return 0;
  }
  const auto samples = wav_data(file, *header);
  std::memcpy(data, samples.data(), locked < samples.size() ? locked : samples.size());
  r = host::unlock_sound_buffer(buffer, data, locked);
  log_ds("load_sfx unlock - ", r);
  if (r != host::DS_OK || effect_count == MAX_EFFECTS) {
    // A full table keeps the effects it has: the new one gets place 0, never place 51.
    host::release_sound_buffer(buffer);
    if (r == host::DS_OK) log_value("load_sfx result - ", 0);
    return 0;
  }
  effects[++effect_count] = buffer;
  log_value("load_sfx result - ", effect_count);
  return effect_count;
}

void play_sfx(int place) {
  if (!sound_ok || place <= 0 || place > MAX_EFFECTS || effects[place] == 0) return;
  host::stop_sound_buffer(effects[place]);
  host::set_current_position(effects[place], 0);
  host::play_sound_buffer(effects[place], false);
}

void set_sfx_volume(int v) {
  if (!sound_ok) return;
  for (int place = 1; place <= MAX_EFFECTS; ++place)
    if (effects[place] != 0) host::set_sound_volume(effects[place], attenuation(v));
}

void reload_sfx() {
  for (int place = 0; place <= MAX_EFFECTS; ++place) {
    if (effects[place] == 0) continue;
    const std::uint32_t result = host::release_sound_buffer(effects[place]);
    effects[place] = 0;
    log_text("reload_sfx ");
    log_signed(place);
    log_text(" res - ");
    log_unsigned(result);
    log_end_line();
  }
  effect_count = 0;
}

int loaded_effects() { return effect_count; }

host::SoundBuffer effect_buffer(int place) {
  return place >= 0 && place <= MAX_EFFECTS ? effects[place] : 0;
}

}  // namespace dxsystem
