// The display check before the QApplication: DISPLAY (or WAYLAND_DISPLAY) set,
// and an X server answering at DISPLAY, asked through the libxcb that Qt's
// xcb platform loads (taken at run time, so the layer links nothing more).
#include "display.h"

#include <windows.h>

#include <dlfcn.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace platform {
namespace {

bool IsSet(const char* variable)
{
    const char* value = std::getenv(variable);
    return value && *value;
}

// Whether an X server accepts a connection at the display; true when libxcb
// is not there to ask (Qt then tells itself).
bool Answers(const char* display)
{
    void* library = dlopen("libxcb.so.1", RTLD_LAZY | RTLD_LOCAL);
    if (!library)
        return true;
    using Connect = void* (*)(const char*, int*);
    using HasError = int (*)(void*);
    using Disconnect = void (*)(void*);
    auto connect = reinterpret_cast<Connect>(dlsym(library, "xcb_connect"));
    auto hasError = reinterpret_cast<HasError>(dlsym(library, "xcb_connection_has_error"));
    auto disconnect = reinterpret_cast<Disconnect>(dlsym(library, "xcb_disconnect"));
    bool answers = true;
    if (connect && hasError && disconnect) {
        void* connection = connect(display, nullptr);
        answers = hasError(connection) == 0;
        disconnect(connection);
    }
    dlclose(library);
    return answers;
}

// Why no window can be shown, or an empty text when one can.
std::string MissingDisplay()
{
    const char* forced = std::getenv("QT_QPA_PLATFORM");
    const bool xcbForced = forced && std::strncmp(forced, "xcb", 3) == 0;
    // Another platform asked for by name (offscreen, wayland, ...) is Qt's to check.
    if (forced && *forced && !xcbForced)
        return std::string();
    if (!xcbForced && IsSet("WAYLAND_DISPLAY"))
        return std::string();
    if (!IsSet("DISPLAY"))
        return "DISPLAY is not set";
    const char* display = std::getenv("DISPLAY");
    if (!Answers(display))
        return std::string("no X server answers at DISPLAY=") + display;
    return std::string();
}

// The program's name as its user typed it, without the folders.
const char* ProgramName()
{
    const char* path = (__argc > 0 && __argv && __argv[0]) ? __argv[0] : program_invocation_name;
    const char* slash = std::strrchr(path, '/');
    return slash ? slash + 1 : path;
}

} // namespace

void RequireDisplay()
{
    const std::string reason = MissingDisplay();
    if (reason.empty())
        return;
    std::fprintf(stderr, "%s: no display to show the window on (%s)\n", ProgramName(), reason.c_str());
    std::exit(1);
}

} // namespace platform
