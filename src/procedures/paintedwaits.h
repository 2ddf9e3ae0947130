#pragma once

// The waits of the procedures that keep the window painted: what the user does meanwhile waits for
// the end (user input is left queued).

#include <chrono>
#include <cstdint>
#include <functional>

namespace device {

// Waits for the duration.
void waitPainted(std::chrono::milliseconds duration);
// Runs a device library call on a thread of its own; its result.
int16_t runPainted(const std::function<int16_t()>& call);

} // namespace device
