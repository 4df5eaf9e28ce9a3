// A morph-target mesh in KHR_mesh_quantization's integers. Every frame's
// positions lie in one box, stored as normalised SHORT relative to its
// centre over one scale for all three axes (so that normals keep their
// directions), which the node's translation and scale bring back; the scale
// is also at least the largest move of a vertex from frame 0, so that the
// frames' differences, the integers' own, fit normalised SHORT as well.
// Normals are normalised BYTE; a frame's normal differences too where every
// one fits [-1, 1], else floats from the quantised base. Texture coordinates
// stay floats: the extension would take them back through
// KHR_texture_transform, and they are a small part of a file.
#pragma once

#include <tiny_gltf.h>

#include "export/ExportModel.h"
#include "export/GltfBuffer.h"
#include "export/GltfMesh.h"

// Where the stored positions lie: a position is translation + scale *
// (stored / 32767).
struct PositionBox {
    float translation[3] = {0, 0, 0};
    float scale = 1;
};

// The box of the mesh's positions over all its frames.
PositionBox QuantisationBox(const ExportMesh& source, const UnweldedMesh& mesh);

// The node's translation and scale that bring the stored positions back.
void PlaceQuantised(const PositionBox& box, tinygltf::Node& node);

// The primitive's POSITION and NORMAL, frame 0's, and a morph target of
// each frame's differences.
void AddQuantisedFrames(tinygltf::Model& gltf, tinygltf::Primitive& primitive, GltfBuffer& buffer,
                        const ExportMesh& source, const UnweldedMesh& mesh, const PositionBox& box);

// Names the extension in extensionsUsed and extensionsRequired: readers
// without it cannot read the integers.
void RequireMeshQuantization(tinygltf::Model& gltf);
