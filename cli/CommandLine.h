// The command line of md2stage-cli: the program's --help and --version, the
// subcommands a program adds, their parsing and the exit code.
#pragma once

#include <functional>

namespace CLI {
class App;
}

// Parses argv with the subcommands addCommands adds, runs the one named and
// returns the program's exit code (ExitCodes.h).
int RunCommandLine(int argc, char** argv, const std::function<void(CLI::App&)>& addCommands);
