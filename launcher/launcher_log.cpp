// The launcher's log on the boot-log object.
#include "launcher/launcher_log.h"

#include "platform/bootlog/boot_log.h"

namespace launcher {

void CreateLauncherLog() { dxsystem::open_boot_log(LAUNCHER_LOG_NAME, dxsystem::LogBanner::none); }

void WriteLogLine(std::string_view line) {
  dxsystem::log_line(line);
  dxsystem::log_checkpoint();
}

}  // namespace launcher
