// A GUI program of the layer's entry point: WinMain checks that __argc and
// __argv hold the command line given by the test (see CMakeLists.txt) and
// returns what the last argument asks, so the exit code is checked too.
#include <windows.h>

#include <cstdlib>
#include <cstring>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int)
{
    const char* const expected[] = {"alpha", "two words", "", "7"};
    if (!instance || previous || !commandLine)
        return 1;
    if (__argc != 5 || !__argv || !__argv[0] || __argv[5] != nullptr)
        return 2;
    for (int i = 0; i < 4; ++i)
        if (std::strcmp(__argv[i + 1], expected[i]) != 0)
            return 3;
    return std::atoi(__argv[4]);
}
