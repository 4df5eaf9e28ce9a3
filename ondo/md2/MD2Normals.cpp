// Vertex normals of decoded frames, gathered vertex by vertex from the
// normals of their triangles.
#include "ondo/md2/MD2Normals.h"

namespace ondo {
namespace {

// The sum of the normals of a vertex's triangles, from zero, in triangle order.
Xyz SumOfCorners(const Xyz* triangleNormals, const uint32_t* first, const uint32_t* end)
{
    Xyz sum = ZeroXyz();
    for (const uint32_t* corner = first; corner != end; ++corner)
        sum = sum + triangleNormals[*corner];
    return sum;
}

} // namespace

FrameNormals::FrameNormals(const MD2Triangle* triangles, uint32_t triangleCount, uint32_t vertexCount)
    : triangles_(triangles),
      triangleCount_(triangleCount),
      vertexCount_(vertexCount),
      firstCorner_(static_cast<size_t>(vertexCount) + 1, 0),
      cornerTriangle_(static_cast<size_t>(triangleCount) * 3),
      triangleNormals_(triangleCount)
{
    // Counting sort of the corners by vertex; it keeps them in triangle order.
    for (uint32_t i = 0; i < triangleCount; ++i) {
        for (int k = 0; k < 3; ++k)
            ++firstCorner_[static_cast<size_t>(triangles[i].vertexIndex[k]) + 1];
    }
    for (uint32_t v = 0; v < vertexCount; ++v)
        firstCorner_[v + 1] += firstCorner_[v];
    std::vector<uint32_t> next(firstCorner_.begin(), firstCorner_.end() - 1);
    for (uint32_t i = 0; i < triangleCount; ++i) {
        for (int k = 0; k < 3; ++k)
            cornerTriangle_[next[static_cast<size_t>(triangles[i].vertexIndex[k])]++] = i;
    }
}

void FrameNormals::Compute(MD2Vertex* vertices)
{
    // n = v x u with u = P2 - P0 and v = P2 - P1, not normalised, so that
    // larger triangles weigh more.
    Xyz* triangleNormal = triangleNormals_.data();
    for (uint32_t i = 0; i < triangleCount_; ++i) {
        const int16_t* index = triangles_[i].vertexIndex;
        const Xyz p0 = PositionOf(vertices[index[0]]);
        const Xyz p1 = PositionOf(vertices[index[1]]);
        const Xyz p2 = PositionOf(vertices[index[2]]);
        triangleNormal[i] = Cross(p2 - p1, p2 - p0);
    }

    // Four vertices at a time, so that their normalisations run side by side.
    const uint32_t* corner = cornerTriangle_.data();
    uint32_t v = 0;
    for (; v + 4 <= vertexCount_; v += 4) {
        Xyz sums[4];
        for (int lane = 0; lane < 4; ++lane)
            sums[lane] =
                SumOfCorners(triangleNormal, corner + firstCorner_[v + lane], corner + firstCorner_[v + lane + 1]);
        UnitOrZero4(sums);
        for (int lane = 0; lane < 4; ++lane)
            Store(sums[lane], vertices[v + lane].normal);
    }
    for (; v < vertexCount_; ++v)
        Store(UnitOrZero(SumOfCorners(triangleNormal, corner + firstCorner_[v], corner + firstCorner_[v + 1])),
              vertices[v].normal);
}

} // namespace ondo
