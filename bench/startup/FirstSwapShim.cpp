// Preloaded into a program under test (LD_PRELOAD) to time its first frame:
// the first glXSwapBuffers is passed on, then the CLOCK_MONOTONIC time at
// which it returned is written as 8 bytes to the descriptor named by
// MD2BENCH_SWAP_FD, and the process ends at once. Nothing of the program
// itself changes; without the variable the shim only passes swaps on.
#include <GL/glx.h>

#include <dlfcn.h>
#include <stdint.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

extern "C" void glXSwapBuffers(Display* display, GLXDrawable drawable)
{
    using Swap = void (*)(Display*, GLXDrawable);
    static Swap realSwap = reinterpret_cast<Swap>(dlsym(RTLD_NEXT, "glXSwapBuffers"));
    realSwap(display, drawable);

    const char* descriptor = getenv("MD2BENCH_SWAP_FD");
    if (!descriptor)
        return;
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    const int64_t nanoseconds = static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
    const ssize_t written = write(atoi(descriptor), &nanoseconds, sizeof nanoseconds);
    _exit(written == sizeof nanoseconds ? 0 : 1);
}
