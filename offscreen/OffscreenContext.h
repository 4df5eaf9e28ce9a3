// OffscreenContext: an OpenGL 1.1 rendering context that draws into memory,
// with no window on the screen and no display: OSMesa on Linux
// (OffscreenContextOsMesa.cpp), a hidden window's WGL context on Windows
// (OffscreenContextWgl.cpp). Colour RGBA 8-8-8-8, 24 depth bits, 8 stencil bits,
// as the viewer's window has besides its alpha.
#pragma once

#include <memory>
#include <vector>

// What a context is for: pictures drawn at the rasteriser's full speed; one
// small picture of a light model, where starting soon counts for more than
// drawing fast; or pictures of so many triangles that even a small one is
// drawn on every core.
enum class ContextUse { Drawing, OneSmallPicture, ManyTriangles };

class OffscreenContext {
public:
    OffscreenContext();
    ~OffscreenContext();
    OffscreenContext(const OffscreenContext&) = delete;
    OffscreenContext& operator=(const OffscreenContext&) = delete;

    // Creates a context whose picture is width by height pixels and makes it
    // current on this thread; false when no such context can be had.
    bool Create(int width, int height, ContextUse use = ContextUse::Drawing);
    // Waits for the drawing and reads the picture: 4 bytes a pixel, red,
    // green, blue, alpha, the top row first.
    void ReadPixels(std::vector<unsigned char>& rgba) const;
    int Width() const { return width; }
    int Height() const { return height; }

private:
    struct Host;
    std::unique_ptr<Host> host;
    int width = 0;
    int height = 0;
};
