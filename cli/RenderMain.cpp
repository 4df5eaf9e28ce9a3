// md2stage-render: md2stage-cli's render subcommand as a program of its own,
// which md2stage-cli starts with its own command line on Linux (see
// RenderRunner.h). Run by hand it takes the same command line.
#include "cli/CommandLine.h"
#include "cli/Commands.h"
#include "cli/RenderRunner.h"

int main(int argc, char** argv)
{
    return RunCommandLine(argc, argv, [](CLI::App& app) { AddRenderCommand(app, DrawRequest); });
}
