// Result codes of the calls the host layer stands in for, with DirectDraw's numeric values, so the
// boot log shows the numbers a support engineer knows (low 16 bits: the DirectX error number).
#pragma once

#include <cstdint>

namespace dxsystem::host {

inline constexpr std::uint32_t DD_OK = 0;
inline constexpr std::uint32_t DDERR_GENERIC = 0x80004005;
inline constexpr std::uint32_t DDERR_OUTOFMEMORY = 0x8007000E;
inline constexpr std::uint32_t DDERR_INVALIDPARAMS = 0x80070057;
inline constexpr std::uint32_t DDERR_INVALIDRECT = 0x88760096;          // 150
inline constexpr std::uint32_t DDERR_OUTOFVIDEOMEMORY = 0x8876017C;     // 380
inline constexpr std::uint32_t DDERR_SURFACELOST = 0x887601C2;          // 450
inline constexpr std::uint32_t DDERR_HWNDALREADYSET = 0x8876023B;       // 571
inline constexpr std::uint32_t DDERR_EXCLUSIVEMODEALREADYSET = 0x88760245;  // 581
inline constexpr std::uint32_t DDERR_NOTLOCKED = 0x887602E6;            // 742

inline constexpr std::uint32_t DDERR_NODIRECTDRAWSUPPORT = 0x88760230;   // 560
inline constexpr std::uint32_t E_NOINTERFACE = 0x80004002;

// DirectInput's codes, for the joystick calls.
inline constexpr std::uint32_t DI_OK = 0;
inline constexpr std::uint32_t DI_NOEFFECT = 1;                           // S_FALSE
inline constexpr std::uint32_t DIERR_OBJECTNOTFOUND = 0x80070002;
inline constexpr std::uint32_t DIERR_OTHERAPPHASPRIO = 0x80070005;
inline constexpr std::uint32_t DIERR_NOTACQUIRED = 0x8007000C;
inline constexpr std::uint32_t DIERR_NOTINITIALIZED = 0x80070015;
inline constexpr std::uint32_t DIERR_INPUTLOST = 0x8007001E;
inline constexpr std::uint32_t DIERR_INVALIDPARAM = 0x80070057;
inline constexpr std::uint32_t DIERR_DEVICENOTREG = 0x80040154;

inline bool succeeded(std::uint32_t result) { return (result & 0x80000000u) == 0; }

}  // namespace dxsystem::host
