// Expected screenshots: a picture of what the game shows compared, pixel for pixel, with a PNG
// file checked in beside the test. Setting TUMBLIX_UPDATE_SCREENSHOTS=1 in the environment writes
// the pictures as the new expected files instead (after the art changed, say); look at them
// before checking them in. On a difference the picture is kept as NAME.actual.png in the test's
// working folder, so the two can be looked at side by side.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <vector>

#include "platform/host/png_capture.h"

namespace testing_support {

// Reads an 8-bit RGB PNG without interlacing, every row unfiltered (what the game's captures
// write); nothing for any other file.
std::optional<dxsystem::host::RgbImage> ReadPng(const std::vector<std::uint8_t>& file);

// Success when `picture` equals the expected file (or when the expected file was just written).
::testing::AssertionResult MatchesScreenshot(const dxsystem::host::RgbImage& picture,
                                             const std::filesystem::path& expected);

}  // namespace testing_support
