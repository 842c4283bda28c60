// A game folder with a boot log and the headless host's virtual sound device, for the sound tests.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "platform/bootlog/boot_log.h"
#include "platform/host/audio_headless.h"
#include "platform/host/host.h"
#include "platform/music/music.h"
#include "platform/sound/sound.h"
#include "platform/sound/sound_list.h"
#include "platform/system/dx_state.h"
#include "tests/support/music_files.h"
#include "tests/support/temp_folder.h"

namespace sound_testing {

class SoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dxsystem::reset_dx_state();
    dxsystem::host::select_host(dxsystem::host::HostKind::headless);
    dxsystem::host::headless::set_audio_present(true);
    dxsystem::host::headless::clear_audio_output();
    folder.write("Data/.keep", std::string());
    dxsystem::open_boot_log();
  }
  void TearDown() override {
    dxsystem::stop_sound();
    dxsystem::close_boot_log();
  }

  // The boot log so far, forced to disk.
  std::string log() {
    dxsystem::log_checkpoint();
    return folder.read_text("Data/bootlog.txt");
  }

  void write_effects() const {
    for (const std::string_view name : dxsystem::SOUND_LIST) {
      std::string path = "main/" + std::string(name);
      std::replace(path.begin(), path.end(), '\\', '/');
      folder.write(path, samples::wav_file16(11025, std::vector<std::int16_t>(200, 1000)));
    }
  }

  testing_support::TempGameFolder folder;
};

}  // namespace sound_testing
