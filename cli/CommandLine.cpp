// RunCommandLine: md2stage-cli's command line, parsed by CLI11.
#include "cli/CommandLine.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <string>

#include "cli/ExitCodes.h"

namespace {

// CLI11 reports a word that names no subcommand only as a missing one.
bool NamesSubcommand(CLI::App& app, const std::string& word)
{
    for (const CLI::App* subcommand : app.get_subcommands([](CLI::App*) { return true; })) {
        if (subcommand->get_name() == word)
            return true;
    }
    return false;
}

} // namespace

int RunCommandLine(int argc, char** argv, const std::function<void(CLI::App&)>& addCommands)
{
    CLI::App app("Information about MD2 models and their images, conversion of models to glTF 2.0, and pictures "
                 "of the viewer's scene.",
                 "md2stage-cli");
    app.set_version_flag("--version", "md2stage-cli 1.0");
    // Options are --name on every host: on Windows CLI11 would take an
    // absolute path written with slashes ("/models/tris.md2") as an option.
    app.allow_windows_style_options(false);
    app.require_subcommand(1);
    addCommands(app);

    if (argc > 1 && argv[1][0] != '-' && !NamesSubcommand(app, argv[1])) {
        std::fprintf(stderr, "md2stage-cli: no subcommand named %s\nRun with --help for more information.\n", argv[1]);
        return kExitUsage;
    }
    try {
        app.parse(argc, argv);
    } catch (const CLI::RuntimeError& finished) {
        return finished.get_exit_code();
    } catch (const CLI::ParseError& error) {
        // Help and version print to stdout and end with 0; anything else
        // is a usage error, printed to stderr.
        const int code = app.exit(error);
        return code == 0 ? kExitDone : kExitUsage;
    }
    return kExitDone;
}
