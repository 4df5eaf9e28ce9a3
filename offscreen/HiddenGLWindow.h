// A hidden window with an OpenGL rendering context, made through the Win32
// calls alone, so the same GL tests and benchmarks run on our layer and on
// real Win32.
#pragma once

#include <windows.h>

#include "offscreen/WindowContext.h"

namespace offscreen {

class HiddenGLWindow {
public:
    // Creates the window (outer size width x height) and its context, and
    // makes the context current.
    bool Create(int width, int height);
    void Destroy();
    bool MakeCurrent();
    ~HiddenGLWindow() { Destroy(); }

    HWND window = nullptr;
    HDC deviceContext = nullptr;
    HGLRC renderContext = nullptr;
};

} // namespace offscreen
