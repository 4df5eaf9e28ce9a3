// Vertex normals computed from the triangles at load time.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/ondo/md2/MD2Fixtures.h"

namespace {

using md2test::Packed;

struct NormalCase {
    const char* what;
    std::vector<std::array<uint8_t, 4>> vertices;
    std::vector<formats::MD2FileTriangle> triangles;
    std::vector<std::array<float, 3>> expected; // per vertex
};

TEST(MD2NormalsTest, NormalsAreTheUnitSumOfTheTriangleNormals)
{
    const float k = 0.24253563f; // 25 / |(0, 25, -100)|
    const NormalCase cases[] = {
        {"square in the XY plane: v x u with u = P2 - P0, v = P2 - P1 faces -Z",
         {Packed(0, 0, 0), Packed(10, 0, 0), Packed(10, 10, 0), Packed(0, 10, 0)},
         {{{0, 1, 2}, {0, 0, 0}}, {{0, 2, 3}, {0, 0, 0}}},
         {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}}},
        {"reversed winding faces +Z",
         {Packed(0, 0, 0), Packed(10, 0, 0), Packed(10, 10, 0)},
         {{{2, 1, 0}, {0, 0, 0}}},
         {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}}},
        {"larger triangles weigh more: (0, 0, -100) + (0, 25, 0) at the shared vertex",
         {Packed(0, 0, 0), Packed(10, 0, 0), Packed(10, 10, 0), Packed(5, 0, 0), Packed(5, 0, 5)},
         {{{0, 1, 2}, {0, 0, 0}}, {{0, 3, 4}, {0, 0, 0}}},
         {{0, k, -4 * k}, {0, 0, -1}, {0, 0, -1}, {0, 1, 0}, {0, 1, 0}}},
        {"a vertex in no triangle gets the zero normal",
         {Packed(0, 0, 0), Packed(10, 0, 0), Packed(10, 10, 0), Packed(3, 3, 3)},
         {{{0, 1, 2}, {0, 0, 0}}},
         {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, 0}}},
        {"a vertex only in degenerate triangles gets the zero normal",
         {Packed(0, 0, 0), Packed(10, 0, 0), Packed(20, 0, 0)},
         {{{0, 1, 2}, {0, 0, 0}}},
         {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}},
        {"a triangle naming one vertex twice",
         {Packed(4, 4, 4), Packed(9, 9, 9)},
         {{{0, 0, 1}, {0, 0, 0}}},
         {{0, 0, 0}, {0, 0, 0}}},
    };
    for (const NormalCase& c : cases) {
        formats::MD2File file;
        file.numVertices = static_cast<int32_t>(c.vertices.size());
        file.texCoords = {{{0, 0}}};
        file.triangles = c.triangles;
        file.frames = {md2test::SceneFrame("a", c.vertices)};
        ondo::MD2Model model;
        ASSERT_EQ(md2test::Load(model, formats::WriteMD2(file)), 1) << c.what;
        for (size_t v = 0; v < c.vertices.size(); ++v) {
            const float* normal = model.GetFrames()[0].vertices[v].normal;
            for (int axis = 0; axis < 3; ++axis) {
                EXPECT_FALSE(std::isnan(normal[axis])) << c.what << ", vertex " << v;
                EXPECT_NEAR(normal[axis], c.expected[v][axis], 1e-6f)
                    << c.what << ", vertex " << v << ", axis " << axis;
            }
        }
    }
}

TEST(MD2NormalsTest, EveryFrameHasItsOwnNormals)
{
    formats::MD2File file;
    file.numVertices = 3;
    file.texCoords = {{{0, 0}}};
    file.triangles = {{{0, 1, 2}, {0, 0, 0}}};
    file.frames = {md2test::SceneFrame("a1", {Packed(0, 0, 0), Packed(10, 0, 0), Packed(10, 10, 0)}),
                   md2test::SceneFrame("a2", {Packed(0, 0, 0), Packed(10, 0, 0), Packed(10, 0, 10)})};
    ondo::MD2Model model;
    ASSERT_EQ(md2test::Load(model, formats::WriteMD2(file)), 1);
    EXPECT_EQ(model.GetFrames()[0].vertices[0].normal[2], -1.0f);
    EXPECT_EQ(model.GetFrames()[1].vertices[0].normal[1], 1.0f);
}

} // namespace
