// Turns a triangle list into the strips and fans of an MD2 GL command list.
// A strip or fan may only pass from one triangle to the next across an edge
// whose two corners agree in vertex and texture coordinate, so the commands
// draw exactly the picture of the triangle list.
#pragma once

#include "tools/assets/Mesh.h"

#include "tools/formats/Formats.h"

#include <vector>

namespace assets {

// s and t of a command are the triangle's texel coordinates divided by the
// skin size. Every triangle lands in exactly one command, with its winding.
std::vector<formats::MD2FileGLCommand> BuildGLCommands(const std::vector<MeshTriangle>& triangles,
                                                       const std::vector<std::array<int16_t, 2>>& texCoords,
                                                       int skinWidth, int skinHeight);

} // namespace assets
