// What md2stage's command line asks for before any window exists: --help
// (-h) and --version are answered on stdout, an unknown option on stderr
// with the usage; anything else is paths for the viewer (one mesh, or the
// four paths of model, skin, weapon and weapon skin).
#pragma once

#include <string>

enum class CommandLineRequest {
    ShowViewer,
    PrintUsage,
    PrintVersion,
    UnknownOption,
};

struct CommandLine {
    CommandLineRequest request = CommandLineRequest::ShowViewer;
    // The argument that was not understood, for UnknownOption.
    std::string unknownOption;
};

// Reads the arguments after the program name: the first option decides. An
// argument starting with "-" that names an existing file is a path.
CommandLine ReadCommandLine(int argc, char** argv);

// The usage: both forms, the main keys and where the documentation is.
std::string ViewerUsage();

// "md2stage 1.0", from the project's version.
std::string ViewerVersion();

// Answers --help, --version and an unknown option; returns the exit code
// then (0, 0, 2), or -1 when the viewer is to start.
int AnswerCommandLine(int argc, char** argv);
