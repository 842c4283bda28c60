// The processor check: the identification instruction (its presence is the flags register's
// identification bit toggling, which the compiler's cpuid support tests on 32-bit processors) and
// feature bit 23, MMX.
#include "platform/system/cpu_check.h"

#include <cstdlib>

#include "platform/system/dx_messages.h"
#include "platform/system/dx_state.h"

#if defined(__i386__) || defined(__x86_64__)
#include <cpuid.h>
#endif

namespace dxsystem {

CpuIdentification read_cpu_identification() {
#if defined(__i386__) || defined(__x86_64__)
  unsigned a = 0, b = 0, c = 0, d = 0;
  if (__get_cpuid(1, &a, &b, &c, &d) == 0) return CpuIdentification{false, 0};
  return CpuIdentification{true, d};
#else
  // Processors of other families have no such instruction; every blend has a plain path there.
  return CpuIdentification{true, 1u << 23};
#endif
}

CpuIdentificationProc cpu_identification = read_cpu_identification;

void check_mmx() {
  const CpuIdentification id = cpu_identification();
  if (id.supported && (id.features & (1u << 23))) return;
  show_dx_message(last_dx_result, "MMX support required to play Tumblix!");
  std::exit(1);
}

}  // namespace dxsystem
