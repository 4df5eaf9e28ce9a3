// --fps, as convert and render both take it: frames a second, a decimal.
#pragma once

#include <CLI/CLI.hpp>

#include <string>

#include "cli/NumberRange.h"

// The rates --fps takes. Checked as a float, the type it is read into, so
// that a value too small or too large for one is refused rather than read
// as 0 or infinity; the bounds keep a frame's time between a millisecond
// and ten seconds.
const float lowestFramesPerSecond = 0.1f;
const float highestFramesPerSecond = 1000.0f;

inline CLI::Option* AddFramesPerSecondOption(CLI::App& command, float& fps, const std::string& description)
{
    return command.add_option("--fps", fps, description)
        ->capture_default_str()
        ->check(FiniteRange(lowestFramesPerSecond, highestFramesPerSecond));
}
