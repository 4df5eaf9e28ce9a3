// StartDrawingProgram on Linux: execv of the program beside the caller, or
// where the install puts it relative to the caller's folder.
#include "render/DrawingProgram.h"

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

namespace {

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

std::vector<std::string> ProgramPaths(const std::string& folder, const char* program)
{
    return {folder + '/' + program, folder + '/' + MD2STAGE_DRAWING_PROGRAMS_FROM_BINDIR + '/' + program};
}

} // namespace

void StartDrawingProgram(const char* program, const char* caller, char** argv)
{
    const std::string folder = ExecutableFolder();
    if (folder.empty()) {
        std::cerr << caller << ": cannot find " << program << ": the path of " << caller << " is unknown\n";
        return;
    }
    // What this process wrote must come out before the program's own output.
    std::cout.flush();
    std::fflush(nullptr);
    int failure = ENOENT;
    std::string tried;
    for (const std::string& path : ProgramPaths(folder, program)) {
        execv(path.c_str(), argv);
        failure = errno;
        tried = path;
        if (failure != ENOENT)
            break;
    }
    std::cerr << caller << ": cannot start " << tried << ": " << std::strerror(failure) << '\n';
}
