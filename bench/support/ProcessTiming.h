// Programs timed from process start to exit: spawned with the clock started
// right before posix_spawn and stopped when they have exited. Linux only.
#pragma once

#include <string>
#include <vector>

namespace bench {

// Seconds on the monotonic clock, from an arbitrary start.
double MonotonicSeconds();

// This process's environment, as "NAME=value" entries.
std::vector<std::string> CurrentEnvironment();

// Runs command (its first word a path or a name on PATH) with the whole
// given environment, its standard output and error to /dev/null. The
// seconds from spawn to exit; negative when it did not start or exited with
// other than exitCode.
double SecondsToExit(const std::vector<std::string>& command,
                     const std::vector<std::string>& environment = CurrentEnvironment(), int exitCode = 0);

} // namespace bench
