// MakeRenderRunner on Linux: render's command line, already checked, is
// handed unchanged to md2stage-render, which takes this process's place
// (same process, standard streams and exit code).
#include "cli/RenderRunner.h"

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "cli/ExitCodes.h"

namespace {

const char rendererName[] = "md2stage-render";

// The folder of this program's executable, "" when the system does not say.
std::string ExecutableFolder()
{
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path);
    if (length <= 0 || length >= static_cast<ssize_t>(sizeof path))
        return "";
    const std::string self(path, static_cast<size_t>(length));
    return self.substr(0, self.find_last_of('/'));
}

// Where md2stage-render stands: beside md2stage-cli in the build tree, or
// where the install puts it, relative to md2stage-cli's folder.
std::vector<std::string> RendererPaths(const std::string& folder)
{
    return {folder + '/' + rendererName, folder + '/' + MD2STAGE_RENDERER_FROM_BINDIR + '/' + rendererName};
}

int StartRenderer(char** argv)
{
    const std::string folder = ExecutableFolder();
    if (folder.empty()) {
        std::cerr << "md2stage-cli: cannot find " << rendererName << ": the path of md2stage-cli is unknown\n";
        return kExitRefused;
    }
    std::cout.flush();
    std::fflush(nullptr);
    int failure = ENOENT;
    std::string tried;
    for (const std::string& path : RendererPaths(folder)) {
        execv(path.c_str(), argv);
        failure = errno;
        tried = path;
        if (failure != ENOENT)
            break;
    }
    std::cerr << "md2stage-cli: cannot start " << tried << ": " << std::strerror(failure) << '\n';
    return kExitRefused;
}

} // namespace

RenderRunner MakeRenderRunner(char** argv)
{
    return [argv](const RenderRequest&) { return StartRenderer(argv); };
}
