// Vertex normals of a frame: the sum of the unnormalised normals of the
// triangles around each vertex, scaled to unit length, all in single precision.
#include <cmath>

#include "md2/MD2Model.h"

namespace ondo {
namespace {

void Accumulate(float* normal, const float* add)
{
    normal[0] += add[0];
    normal[1] += add[1];
    normal[2] += add[2];
}

// A vertex without area around it (or whose sum does not scale to a finite
// unit vector) gets the zero normal.
void Normalise(float* normal)
{
    const float inverseLength =
        1.0f / std::sqrt(normal[0] * normal[0] + normal[1] * normal[1] + normal[2] * normal[2]);
    float unit[3] = {normal[0] * inverseLength, normal[1] * inverseLength, normal[2] * inverseLength};
    if (!std::isfinite(unit[0]) || !std::isfinite(unit[1]) || !std::isfinite(unit[2]))
        unit[0] = unit[1] = unit[2] = 0.0f;
    normal[0] = unit[0];
    normal[1] = unit[1];
    normal[2] = unit[2];
}

} // namespace

void MD2Model::ComputeNormals(MD2Frame& frame)
{
    const uint32_t vertexCount = static_cast<uint32_t>(header.numVertices);
    MD2Vertex* vertices = frame.vertices;
    for (uint32_t i = 0; i < vertexCount; ++i)
        vertices[i].normal[0] = vertices[i].normal[1] = vertices[i].normal[2] = 0.0f;

    for (uint32_t i = 0; i < static_cast<uint32_t>(header.numTriangles); ++i) {
        const int16_t* index = triangles[i].vertexIndex;
        const float* p0 = vertices[index[0]].position;
        const float* p1 = vertices[index[1]].position;
        const float* p2 = vertices[index[2]].position;
        const float u[3] = {p2[0] - p0[0], p2[1] - p0[1], p2[2] - p0[2]};
        const float v[3] = {p2[0] - p1[0], p2[1] - p1[1], p2[2] - p1[2]};
        const float n[3] = {v[1] * u[2] - v[2] * u[1], v[2] * u[0] - v[0] * u[2], v[0] * u[1] - v[1] * u[0]};
        Accumulate(vertices[index[0]].normal, n);
        Accumulate(vertices[index[1]].normal, n);
        Accumulate(vertices[index[2]].normal, n);
    }

    for (uint32_t i = 0; i < vertexCount; ++i)
        Normalise(vertices[i].normal);
}

} // namespace ondo
