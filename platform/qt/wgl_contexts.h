// OpenGL rendering contexts over QOpenGLContext, and the context each thread
// has current.
#pragma once

#include <windows.h>

#include <QOpenGLContext>

#include <memory>

namespace platform {

struct RenderingContext {
    std::unique_ptr<QOpenGLContext> context;
    // Win32 sets the viewport to the window the first time a context is made current.
    bool viewportSet = false;
};

std::shared_ptr<RenderingContext> FindRenderingContext(HGLRC context);

} // namespace platform
