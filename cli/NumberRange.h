// The check of a decimal option's range. CLI11's Range lets "nan" through,
// since no comparison holds for it; this one refuses every value that is not
// a finite float within the bounds, naming them, and keeps Range's
// description for --help ("FLOAT in [0.1 - 1000]").
#pragma once

#include <CLI/CLI.hpp>

#include <cmath>
#include <sstream>
#include <string>

class FiniteRange : public CLI::Range {
public:
    FiniteRange(float lowest, float highest) : CLI::Range(lowest, highest)
    {
        std::ostringstream range;
        range << "[" << lowest << " - " << highest << "]";
        func_ = [lowest, highest, bounds = range.str()](std::string& input) {
            float value = 0.0f;
            if (CLI::detail::lexical_cast(input, value) && std::isfinite(value) && value >= lowest && value <= highest)
                return std::string();
            return "Value " + input + " not in range " + bounds;
        };
    }
};
