// Runs md2stage-cli as a script would, on both hosts: the arguments as
// given, stdout and stderr caught in files of the scratch folder, and the
// exit code.
#pragma once

#include <string>
#include <vector>

namespace clitest {

struct ProcessResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// The program is the md2stage-cli built beside this test program.
ProcessResult RunCli(const std::vector<std::string>& arguments, const std::string& scratchFolder);

} // namespace clitest
