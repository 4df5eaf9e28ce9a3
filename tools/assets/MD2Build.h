// Packs animated positions into an MD2 model: per frame a scale and
// translation per axis and one byte per coordinate, plus the triangle list,
// texture coordinates and GL commands of the mesh.
#pragma once

#include "tools/assets/Mesh.h"

#include "tools/formats/Formats.h"

#include <string>
#include <vector>

namespace assets {

struct AnimatedFrame {
    std::string name;
    std::vector<Vec3> positions; // file units, Z up
};

formats::MD2File BuildMD2(const Mesh& mesh, const std::vector<AnimatedFrame>& frames, const std::string& skinName);

// Quantises one frame; exposed for the tests.
formats::MD2FileFrame PackFrame(const AnimatedFrame& frame);

// Where the loader puts a packed vertex, in file units (before any scale).
Vec3 UnpackVertex(const formats::MD2FileFrame& frame, size_t index);

} // namespace assets
