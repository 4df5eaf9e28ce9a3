// A window with an OpenGL rendering context, made through Win32 calls, for
// the benchmarks that upload textures or build fonts.
#pragma once

#include <windows.h>

namespace bench {

class HiddenGLWindow {
public:
    // Creates the window and its context and makes the context current;
    // false when any step fails.
    bool Create(int width, int height);
    ~HiddenGLWindow();

    HWND window = nullptr;
    HDC deviceContext = nullptr;
    HGLRC renderContext = nullptr;
};

} // namespace bench
