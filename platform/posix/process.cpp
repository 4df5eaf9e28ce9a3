// Process-wide calls: the module handle of the executable, the tick count
// and Sleep.
#include <windows.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <sched.h>
#include <string>
#include <strings.h>
#include <unistd.h>

namespace {

// The layer has one module, the executable; its handle is this object's
// address, so it is never null and never names anything else.
struct Module {
    char unused;
} executable;

std::string ExecutableName()
{
    char path[PATH_MAX];
    ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
    if (length <= 0)
        return std::string();
    path[length] = '\0';
    const char* slash = strrchr(path, '/');
    return slash ? slash + 1 : path;
}

// A module name matches with or without the ".exe" Win32 programs give it.
bool NamesExecutable(const char* name)
{
    std::string own = ExecutableName();
    if (own.empty())
        return false;
    if (strcasecmp(name, own.c_str()) == 0)
        return true;
    return strcasecmp(name, (own + ".exe").c_str()) == 0;
}

} // namespace

HMODULE WINAPI GetModuleHandleA(LPCSTR moduleName)
{
    if (moduleName == NULL || NamesExecutable(moduleName))
        return reinterpret_cast<HMODULE>(&executable);
    SetLastError(ERROR_MOD_NOT_FOUND);
    return NULL;
}

// Milliseconds since the system started, wrapping after 49.7 days.
DWORD WINAPI GetTickCount(void)
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    uint64_t milliseconds = static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_nsec) / 1000000u;
    return static_cast<DWORD>(milliseconds);
}

void WINAPI Sleep(DWORD milliseconds)
{
    if (milliseconds == 0) {
        sched_yield();
        return;
    }
    if (milliseconds == INFINITE) {
        for (;;)
            pause();
    }
    timespec remaining{static_cast<time_t>(milliseconds / 1000), static_cast<long>(milliseconds % 1000) * 1000000L};
    while (nanosleep(&remaining, &remaining) != 0 && errno == EINTR) {
    }
}
