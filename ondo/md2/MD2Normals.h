// Vertex normals of decoded frames: each vertex's normal is the sum, in
// triangle order, of the unnormalised normals of the triangles that use it,
// scaled to unit length; a vertex without area around it gets zero. All
// arithmetic is single precision.
#pragma once

#include <cstdint>
#include <vector>

#include "ondo/md2/MD2Model.h"
#include "ondo/md2/Xyz.h"

namespace ondo {

// Computes the normals of any number of frames of one mesh. It lists, once,
// the triangle corners of every vertex in triangle order; each frame then
// takes its triangles' normals in one pass and sums them vertex by vertex,
// so that a sum is built in a register, in the same order and with the same
// floats as adding each triangle's normal to its three corners in turn.
// The triangles' indices must lie inside the vertices.
class FrameNormals {
public:
    FrameNormals(const MD2Triangle* triangles, uint32_t triangleCount, uint32_t vertexCount);
    // Writes the normal of every vertex from the positions.
    void Compute(MD2Vertex* vertices);

private:
    const MD2Triangle* triangles_;
    uint32_t triangleCount_;
    uint32_t vertexCount_;
    std::vector<uint32_t> firstCorner_;    // vertexCount + 1 entries into cornerTriangle_
    std::vector<uint32_t> cornerTriangle_; // the triangle of each corner, grouped by vertex
    std::vector<Xyz> triangleNormals_;     // of each triangle of the current frame
};

} // namespace ondo
