// md2stage-cli: the command line, its subcommands, and the exit code.
#include <CLI/CLI.hpp>

#include "cli/Commands.h"
#include "cli/ExitCodes.h"

int main(int argc, char** argv)
{
    CLI::App app("Information about MD2 models and their images, conversion of models to glTF 2.0, and pictures "
                 "of the viewer's scene.",
                 "md2stage-cli");
    app.set_version_flag("--version", "md2stage-cli 1.0");
    app.require_subcommand(1);
    AddInfoCommand(app);
    AddConvertCommand(app);
    AddRenderCommand(app);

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
