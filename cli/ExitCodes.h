// The exit codes of md2stage-cli, which scripts may rely on, and how a
// subcommand hands its code to main.
#pragma once

#include <CLI/CLI.hpp>

enum ExitCode {
    kExitDone = 0,    // every input was read, every output written
    kExitRefused = 1, // some input was refused (its reason is on stderr)
    kExitUsage = 2,   // the command line was not understood
};

// Ends a subcommand's callback with its exit code: CLI11 passes a
// RuntimeError through parse() to main without printing anything.
inline void FinishCommand(int code)
{
    if (code != kExitDone)
        throw CLI::RuntimeError(code);
}

// A command line that parsed but does not make sense (options that do not
// go together): main prints it with the hint to --help and exits with 2.
inline void RefuseUsage(const std::string& message) { throw CLI::ValidationError(message); }
