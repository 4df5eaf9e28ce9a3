// The one surface format of the layer's windows and GL contexts: RGB 8-8-8
// without alpha, 24 depth and 8 stencil bits, double-buffered, the
// compatibility profile. It needs nothing of the layer, so that the start-up
// benchmark's plain Qt program asks for the very same format.
#pragma once

#include <QSurfaceFormat>

namespace platform {

inline QSurfaceFormat FixedSurfaceFormat()
{
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setRedBufferSize(8);
    format.setGreenBufferSize(8);
    format.setBlueBufferSize(8);
    format.setAlphaBufferSize(0);
    format.setDepthBufferSize(24);
    format.setStencilBufferSize(8);
    format.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
    format.setSwapInterval(1);
    return format;
}

} // namespace platform
