// The host's tables, with the headless host in place until a host is chosen (host_select.cpp),
// and the screen size the display halves share with the window model.
#include "platform/host/host.h"

#include "platform/host/audio_headless.h"
#include "platform/host/display_headless.h"
#include "platform/host/window_headless.h"

namespace dxsystem::host {

DisplayTable display = headless_display_table();
WindowTable window = headless_window_table();
AudioTable audio = headless_audio_table();

namespace {
ScreenSize size;
}

const ScreenSize& screen_size() { return size; }
void note_screen_size(std::int32_t width, std::int32_t height) { size = ScreenSize{width, height}; }

}  // namespace dxsystem::host
