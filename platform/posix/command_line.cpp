// The run-time library's split of the command line. The layer's main sets
// it; in programs with a main of their own it stays empty.
#include <windows.h>

int __argc = 0;
char** __argv = nullptr;
