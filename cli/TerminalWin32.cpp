// StderrIsTerminal on Windows: a console, not a file or a pipe.
#include "cli/Terminal.h"

#include <windows.h>

bool StderrIsTerminal()
{
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
}
