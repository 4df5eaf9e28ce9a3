// The entry point of GUI programs: main keeps the argument vector for
// __argc and __argv and runs WinMain; its result is the exit code.
#include <windows.h>

#include <string>

// The program's entry point, which the program defines.
int WINAPI WinMain(HINSTANCE instance, HINSTANCE previousInstance, LPSTR commandLine, int showCommand);

namespace {

// The command line after the program name, as Win32 hands it to WinMain:
// the arguments joined by spaces, quoted where they hold a space.
std::string CommandLineTail(int argc, char** argv)
{
    std::string line;
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
        if (!line.empty())
            line += ' ';
        if (argument.empty() || argument.find_first_of(" \t") != std::string::npos)
            line += '"' + argument + '"';
        else
            line += argument;
    }
    return line;
}

} // namespace

int main(int argc, char** argv)
{
    __argc = argc;
    __argv = argv;
    static std::string commandLine = CommandLineTail(argc, argv);
    return WinMain(GetModuleHandleA(NULL), NULL, &commandLine[0], SW_SHOWDEFAULT);
}
