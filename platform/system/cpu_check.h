// The processor check of the start-up: the identification instruction and its MMX bit.
#pragma once

#include <cstdint>

namespace dxsystem {

struct CpuIdentification {
  bool supported = false;      // the identification instruction exists
  std::uint32_t features = 0;  // feature word 1 (bit 23: MMX)
};

// Reads the processor; a procedure variable so the refusal can be shown without such a processor.
using CpuIdentificationProc = CpuIdentification (*)();
extern CpuIdentificationProc cpu_identification;
CpuIdentification read_cpu_identification();

// Without the identification instruction or without MMX: the message box and exit code 1.
void check_mmx();

}  // namespace dxsystem
