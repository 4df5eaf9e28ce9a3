// Plane: the default plane and the shadow matrix, checked on the points the
// floor shadow relies on.
#include <gtest/gtest.h>

#include <array>

#include "tests/scene/PlanePoints.h"
#include "scene/Plane.h"

namespace {

using planetest::ExpectNear;
using planetest::Point;
using planetest::Transform;

TEST(PlaneTest, DefaultIsTheHorizontalPlaneThroughTheOrigin)
{
    Plane plane;
    EXPECT_EQ(plane.a, 0.0f);
    EXPECT_EQ(plane.b, 1.0f);
    EXPECT_EQ(plane.c, 0.0f);
    EXPECT_EQ(plane.d, 0.0f);
}

struct ShadowCase {
    const char* name;
    Plane plane;
    float light[4];
    Point point;
    Point expected;
};

TEST(PlaneTest, ShadowMatrixProjectsPointsOntoThePlane)
{
    const ShadowCase cases[] = {
        {"point on the floor stays put", Plane(0, 1, 0, -0.7f), {3, 4, 2, 0}, {0, -0.7f, 0}, {0, -0.7f, 0}},
        {"start-up light moves points away from it",
         Plane(0, 1, 0, -0.7f),
         {3, 4, 2, 0},
         {1, 1.3f, 2},
         {1 - 0.75f * 2.0f, -0.7f, 2 - 0.5f * 2.0f}},
        {"light straight above drops to y = 0", Plane(0, 1, 0, 0), {0, 1, 0, 0}, {2.5f, 7, -3}, {2.5f, 0, -3}},
        {"point light above the plane", Plane(0, 1, 0, 0), {0, 10, 0, 1}, {1, 5, 1}, {2, 0, 2}},
    };
    for (const ShadowCase& c : cases) {
        float matrix[16];
        c.plane.BuildShadowMatrix(c.light, matrix);
        ExpectNear(Transform(matrix, c.point), c.expected, c.name);
    }
}

TEST(PlaneTest, ShadowMatrixOfTheStartUpFloorHasTheWrittenOutColumns)
{
    const Plane floor(0, 1, 0, -0.7f);
    const float light[4] = {3, 4, 2, 0};
    float matrix[16];
    floor.BuildShadowMatrix(light, matrix);
    // D = 4; columns (D − l·a ...), (−l0·b, D − l1·b, ...), ..., (l0·d, l1·d, l2·d, D + l3·d).
    const float expected[16] = {4, 0, 0, 0, -3, 0, -2, 0, 0, 0, 4, 0, 3 * -0.7f, 4 * -0.7f, 2 * -0.7f, 4};
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(matrix[i], expected[i]) << "element " << i;
}

TEST(PlaneTest, LightParallelToThePlaneGivesADegenerateMatrix)
{
    const Plane floor(0, 1, 0, 0);
    const float light[4] = {1, 0, 0, 0};
    float matrix[16];
    floor.BuildShadowMatrix(light, matrix);
    // D = 0: every diagonal element is 0 here and the matrix has no inverse.
    EXPECT_EQ(matrix[0], 0.0f);
    EXPECT_EQ(matrix[5], 0.0f);
    EXPECT_EQ(matrix[10], 0.0f);
    EXPECT_EQ(matrix[15], 0.0f);
}

} // namespace
