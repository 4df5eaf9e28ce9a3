// A model's triangles as one glTF mesh with a morph target per frame: a
// glTF vertex for each distinct pair of model vertex and texture coordinate
// the triangles use, texture coordinates as the viewer's triangle path
// computes them (texels over the skin size of the header), and triangles
// turned counter-clockwise, so that their faces agree with the normals.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <tiny_gltf.h>

#include "cli/GltfBuffer.h"
#include "ondo/md2/MD2Model.h"

struct UnweldedMesh {
    std::vector<uint32_t> sourceVertex; // the model's vertex of each glTF vertex
    std::vector<float> texCoords;       // s, t of each glTF vertex
    std::vector<uint32_t> indices;      // three glTF vertices a triangle
};

UnweldedMesh Unweld(const ondo::MD2Model& model);

// Frames first to last, inclusive, of a model.
struct FrameRange {
    uint32_t first = 0;
    uint32_t last = 0;
    uint32_t Count() const { return last - first + 1; }
};

// Adds the mesh: frame range.first is the base, each frame of the range a
// morph target of POSITION and NORMAL differences (the positions' with the
// bounds glTF requires), named after the frame in extras.targetNames. material is a material index or -1. Returns the
// mesh's index.
int AddMorphMesh(tinygltf::Model& gltf, GltfBuffer& buffer, const ondo::MD2Model& model, const UnweldedMesh& mesh,
                 FrameRange range, int material, const std::string& name);

// A normal as glTF requires it, of unit length: a zero normal (a vertex of
// no area) points up, and one that single precision left off unit length is
// scaled to it.
void UnitNormal(const float in[3], float out[3]);
