// Malformed files from the fuzz corpora: the seeds cut short or with a
// count, offset or index that does not fit, and the inputs the fuzzers kept
// as regressions. Each is named after its seed and what was done to it.
#pragma once

#include <string>
#include <vector>

#include "tools/formats/Formats.h"

namespace clitest {

struct MalformedInput {
    std::string name; // a file name with the format's ending
    formats::Bytes bytes;
};

std::vector<MalformedInput> MalformedModels();
std::vector<MalformedInput> MalformedImages();
// The fuzzers' regressions of the formats a command reads (md2, pcx, bmp).
std::vector<MalformedInput> RegressionFiles();

} // namespace clitest
