// A mesh's triangles as one glTF mesh with a morph target per frame: a glTF
// vertex for each distinct pair of mesh vertex and texture coordinate the
// triangles use.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <tiny_gltf.h>

#include "export/GltfBuffer.h"
#include "export/ExportModel.h"

struct UnweldedMesh {
    std::vector<uint32_t> sourceVertex; // the mesh's vertex of each glTF vertex
    std::vector<float> texCoords;       // s, t of each glTF vertex
    std::vector<uint32_t> indices;      // three glTF vertices a triangle
};

UnweldedMesh Unweld(const ExportMesh& mesh);

struct PositionBox;

// Adds the mesh: its first frame is the base, each frame a morph target of
// POSITION and NORMAL differences (the positions' with the bounds glTF
// requires), named after the frame in extras.targetNames, each name once. material is a
// material index or -1. The frames are floats, or quantised in box
// (GltfQuantize.h) when it is given. Returns the mesh's index.
int AddMorphMesh(tinygltf::Model& gltf, GltfBuffer& buffer, const ExportMesh& source, const UnweldedMesh& mesh,
                 int material, const PositionBox* box = nullptr);

// A normal as glTF requires it, of unit length: a zero normal (a vertex of
// no area) points up, and one that single precision left off unit length is
// scaled to it.
void UnitNormal(const float in[3], float out[3]);
