// The inputs the fuzzers found faults with, kept in regressions/<target>/
// and compiled into the regression suite (so it needs no path at run time,
// also under Wine).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace fuzz {

struct RegressionInput {
    std::string target; // the folder: md2, pcx, bmp, stb or texture
    std::string name;   // the file name, which says what the fault was
    std::vector<uint8_t> bytes;
};

const std::vector<RegressionInput>& RegressionInputs();

} // namespace fuzz
