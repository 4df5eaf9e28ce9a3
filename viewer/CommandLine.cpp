// md2stage's command line, read before the window is created. The program is
// a GUI program on Windows: what it prints goes to the standard handles it
// was given (a redirection or a pipe), else to the console of the program
// that started it, else nowhere.
#include "viewer/CommandLine.h"

#include <windows.h>

#include <cstdio>

#ifndef MD2STAGE_VERSION
#error "MD2STAGE_VERSION is defined by CMake from the project's version"
#endif

namespace {

// clang-format off
const char* const usageText =
    "Usage: md2stage [MODEL.md2]\n"
    "       md2stage MODEL.md2 MODEL_SKIN WEAPON.md2 WEAPON_SKIN\n"
    "       md2stage --help | --version\n"
    "\n"
    "One path opens that mesh, wearing its own skin when one is found. Four paths\n"
    "are the model mesh, its skin, the weapon mesh and its skin; an empty skin\n"
    "(\"\") is looked for as for one mesh. Without paths the embedded warrior is\n"
    "shown.\n"
    "\n"
    "Keys:\n"
    "  A                  next animation\n"
    "  P, I               pause, interpolate between frames\n"
    "  comma, period      while paused, one frame back, one frame on\n"
    "  W, T, R, S, L      wireframe, textures, reflection, shadow, lighting\n"
    "  F, G, N            floor, fog, the overlay\n"
    "  K, Shift+K         the model's next skin, the weapon's\n"
    "  V                  swap interval 0, 1, 2, 3\n"
    "  Home               back to the framed view, or the start view\n"
    "  Z                  frame the model shown, or take the framing back\n"
    "  Page Up/Page Down  zoom out, zoom in\n"
    "  F12                save a picture of the view in the Pictures folder\n"
    "  arrows             turn the camera\n"
    "  Alt+Q              quit\n"
    "\n"
    "The menu, the mouse and the files md2stage reads: README.md, man md2stage.\n";
// clang-format on

bool IsUsable(HANDLE handle) { return handle != NULL && handle != INVALID_HANDLE_VALUE; }

// Writes to stdout or stderr (STD_OUTPUT_HANDLE, STD_ERROR_HANDLE).
void WriteStandard(DWORD which, const std::string& text)
{
    HANDLE handle = GetStdHandle(which);
    // Started from a console without redirection, a GUI program has no
    // standard handles; attaching to its parent's console gives them.
    if (!IsUsable(handle) && AttachConsole(ATTACH_PARENT_PROCESS))
        handle = GetStdHandle(which);
    if (!IsUsable(handle))
        return;
    DWORD written = 0;
    WriteFile(handle, text.data(), static_cast<DWORD>(text.size()), &written, NULL);
}

bool IsOption(const std::string& argument) { return !argument.empty() && argument[0] == '-'; }

bool FileExists(const char* path)
{
    FILE* file = std::fopen(path, "rb");
    if (!file)
        return false;
    std::fclose(file);
    return true;
}

} // namespace

CommandLine ReadCommandLine(int argc, char** argv)
{
    CommandLine line;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i] ? argv[i] : "";
        if (argument == "--help" || argument == "-h") {
            line.request = CommandLineRequest::PrintUsage;
            return line;
        }
        if (argument == "--version") {
            line.request = CommandLineRequest::PrintVersion;
            return line;
        }
        if (IsOption(argument) && !FileExists(argument.c_str())) {
            line.request = CommandLineRequest::UnknownOption;
            line.unknownOption = argument;
            return line;
        }
    }
    return line;
}

std::string ViewerUsage() { return usageText; }

std::string ViewerVersion() { return std::string("md2stage ") + MD2STAGE_VERSION; }

int AnswerCommandLine(int argc, char** argv)
{
    const CommandLine line = ReadCommandLine(argc, argv);
    switch (line.request) {
    case CommandLineRequest::ShowViewer:
        return -1;
    case CommandLineRequest::PrintUsage:
        WriteStandard(STD_OUTPUT_HANDLE, ViewerUsage());
        return 0;
    case CommandLineRequest::PrintVersion:
        WriteStandard(STD_OUTPUT_HANDLE, ViewerVersion() + "\n");
        return 0;
    case CommandLineRequest::UnknownOption:
        WriteStandard(STD_ERROR_HANDLE, "md2stage: unknown option '" + line.unknownOption + "'\n" + ViewerUsage());
        return 2;
    }
    return -1;
}
