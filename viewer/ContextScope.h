// ContextScope: makes a rendering context current for the length of a scope
// when the thread has none current, and releases it at the end only in that
// case, so that code reached both from inside the frame's own OpenGL work and
// from a menu command between frames leaves the thread as it found it.
#pragma once

#include <windows.h>

class ContextScope {
public:
    ContextScope(HDC deviceContext, HGLRC renderContext) : madeCurrent(false)
    {
        if (!wglGetCurrentContext())
            madeCurrent = wglMakeCurrent(deviceContext, renderContext) != FALSE;
    }
    ~ContextScope()
    {
        if (madeCurrent)
            wglMakeCurrent(NULL, NULL);
    }
    ContextScope(const ContextScope&) = delete;
    ContextScope& operator=(const ContextScope&) = delete;

private:
    bool madeCurrent;
};
