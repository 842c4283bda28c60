// Windows of this user that other processes can find, standing in for FindWindow across
// processes: each live window (class and title) listens on a Unix socket in a private per-user
// folder ($XDG_RUNTIME_DIR/tumblix, else /tmp/tumblix-<uid>). Another process finds a window by
// connecting to it and asks it to come to the front with a one-byte request; only peers of the
// same user are heard.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace dxsystem::host::instance {

// The folder of this user's endpoints, created private (0700) when missing; none when it exists
// but is not a private folder owned by the user (then nothing is announced or found).
std::optional<std::filesystem::path> endpoint_folder();

// Starts listening for the window; false when no endpoint can be made (or another live window
// already holds the name). One window per process copy of this module.
bool announce(std::string_view class_name, std::string_view title);
// Stops listening and removes the endpoint.
void withdraw();

// Whether a live window of that class and title exists; a stale endpoint left by a process that
// ended without withdrawing is removed on the way.
bool exists(std::string_view class_name, std::string_view title);
// Asks that window to come to the front; false when it is not there.
bool request_front(std::string_view class_name, std::string_view title);

// Takes the requests that arrived since the last call (without waiting when none did); true when
// one of them asked this window to come to the front.
bool take_front_request();

}  // namespace dxsystem::host::instance
