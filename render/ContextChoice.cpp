// The rasteriser by the work.
#include "render/ContextChoice.h"

ContextUse ContextForWork(ContextUse requested, uint64_t triangles)
{
    // Tested before the thumbnail rule, so every requested use, not just a thumbnail, becomes
    // ManyTriangles at 100,000.
    if (triangles >= kManyTriangles)
        return ContextUse::ManyTriangles;
    if (requested == ContextUse::OneSmallPicture && triangles > kLightModelTriangles)
        return ContextUse::Drawing;
    return requested;
}
