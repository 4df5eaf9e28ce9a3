// OffscreenContext over OSMesa: Mesa's llvmpipe (or softpipe, for one small
// picture) drawing into a buffer of ours, with no X server. The process holds
// no libGL: the gl* entry points are OSMesa's own.
#include "offscreen/OffscreenContext.h"

#include <GL/osmesa.h>

#include <cstdlib>
#include <cstring>

namespace {

// Up to this many pixels (a 256-pixel thumbnail) a picture of a model of
// ordinary weight draws fastest on the calling thread alone: llvmpipe's
// rasteriser threads, one per core, cost more to start than they save.
const long singleThreadPixels = 256L * 256L;

// Mesa reads its rasteriser and llvmpipe its thread count when the first
// context makes its screen; what the environment already says stands.
void ChooseRasteriser(int width, int height, ContextUse use)
{
    if (use == ContextUse::ManyTriangles || static_cast<long>(width) * height > singleThreadPixels)
        return;
    setenv("LP_NUM_THREADS", "0", 0);
    // llvmpipe compiles the shaders of every pass before it draws them, which
    // takes longer than softpipe's interpreting them over one small picture;
    // the two give the same pixels to within one level.
    if (use == ContextUse::OneSmallPicture)
        setenv("GALLIUM_DRIVER", "softpipe", 0);
}

} // namespace

struct OffscreenContext::Host {
    OSMesaContext context = nullptr;
    std::vector<unsigned char> buffer; // OSMesa's rows, the bottom row first
};

OffscreenContext::OffscreenContext() = default;

OffscreenContext::~OffscreenContext()
{
    if (host && host->context)
        OSMesaDestroyContext(host->context);
}

bool OffscreenContext::Create(int pictureWidth, int pictureHeight, ContextUse use)
{
    if (host || pictureWidth <= 0 || pictureHeight <= 0)
        return false;
    const int attributes[] = {OSMESA_FORMAT,
                              OSMESA_RGBA,
                              OSMESA_DEPTH_BITS,
                              24,
                              OSMESA_STENCIL_BITS,
                              8,
                              OSMESA_PROFILE,
                              OSMESA_COMPAT_PROFILE,
                              0};
    ChooseRasteriser(pictureWidth, pictureHeight, use);
    std::unique_ptr<Host> created(new Host);
    created->context = OSMesaCreateContextAttribs(attributes, nullptr);
    if (!created->context)
        return false;
    GLint maximum[2] = {0, 0};
    created->buffer.resize(static_cast<size_t>(pictureWidth) * static_cast<size_t>(pictureHeight) * 4);
    if (!OSMesaMakeCurrent(created->context, created->buffer.data(), GL_UNSIGNED_BYTE, pictureWidth, pictureHeight)) {
        OSMesaDestroyContext(created->context);
        return false;
    }
    OSMesaGetIntegerv(OSMESA_MAX_WIDTH, &maximum[0]);
    OSMesaGetIntegerv(OSMESA_MAX_HEIGHT, &maximum[1]);
    if (pictureWidth > maximum[0] || pictureHeight > maximum[1]) {
        OSMesaMakeCurrent(nullptr, nullptr, GL_UNSIGNED_BYTE, 0, 0);
        OSMesaDestroyContext(created->context);
        return false;
    }
    host = std::move(created);
    width = pictureWidth;
    height = pictureHeight;
    return true;
}

void OffscreenContext::ReadPixels(std::vector<unsigned char>& rgba) const
{
    glFinish();
    const size_t row = static_cast<size_t>(width) * 4;
    rgba.resize(row * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y)
        std::memcpy(&rgba[row * static_cast<size_t>(y)], &host->buffer[row * static_cast<size_t>(height - 1 - y)], row);
}
