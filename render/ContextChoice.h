// Which rasteriser a job's pictures are drawn by, from what the job asks for
// and the triangles its models hold; and how many triangles a thumbnail draws
// at most.
#pragma once

#include <cstdint>

#include "offscreen/OffscreenContext.h"

// Up to this many triangles a small picture starts and draws soonest on
// softpipe; from it on llvmpipe's compiled passes win, by three times at
// 65,000 triangles (measured: docs/performance.md).
const uint64_t kLightModelTriangles = 2000;
// From this many triangles llvmpipe's rasteriser threads pay for themselves
// even in a thumbnail.
const uint64_t kManyTriangles = 100000;
// A thumbnail of more triangles is refused: it would take the file manager
// seconds (the most a game's model holds is 4096).
const uint64_t kMostThumbnailTriangles = 2000000;

// A thumbnail (OneSmallPicture) of a light model stays on softpipe; a heavier
// one goes to llvmpipe, on every core for ManyTriangles. Other uses stay.
ContextUse ContextForWork(ContextUse requested, uint64_t triangles);
