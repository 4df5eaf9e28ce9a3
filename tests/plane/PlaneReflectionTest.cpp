// Plane::ApplyReflection: the mirror transform read back from the modelview
// matrix.
#include <gtest/gtest.h>

#include <array>

#include "tests/support/GLContext.h"
#include "viewer/Plane.h"

namespace {

using Point = std::array<float, 3>;

// Applies a column-major 4x4 matrix to (x, y, z, 1) and divides by w.
Point Transform(const float matrix[16], const Point& p)
{
    float out[4];
    for (int row = 0; row < 4; ++row)
        out[row] = matrix[row] * p[0] + matrix[4 + row] * p[1] + matrix[8 + row] * p[2] + matrix[12 + row];
    return {out[0] / out[3], out[1] / out[3], out[2] / out[3]};
}

void ExpectNear(const Point& actual, const Point& expected, const char* what)
{
    for (int axis = 0; axis < 3; ++axis)
        EXPECT_NEAR(actual[axis], expected[axis], 1e-5f) << what << ", axis " << axis;
}

using PlaneGLTest = testsupport::GLContextTest;

TEST_F(PlaneGLTest, ReflectionMirrorsPointsInTheFloor)
{
    struct Case {
        Plane plane;
        Point point;
        Point expected;
    } const cases[] = {
        {Plane(0, 1, 0, -0.7f), {1, 0.3f, 2}, {1, -1.7f, 2}},
        {Plane(0, 1, 0, 0), {4, 5, 6}, {4, -5, 6}},
        {Plane(0, 1, 0, 2), {0, 1, 0}, {0, 3, 0}},
    };
    for (const Case& c : cases) {
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        c.plane.ApplyReflection();
        float matrix[16];
        glGetFloatv(GL_MODELVIEW_MATRIX, matrix);
        ExpectNear(Transform(matrix, c.point), c.expected, "mirror image");
    }
}

TEST_F(PlaneGLTest, ReflectionMultipliesTheCurrentMatrix)
{
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(10, 0, 0);
    Plane(0, 1, 0, 0).ApplyReflection();
    float matrix[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, matrix);
    ExpectNear(Transform(matrix, {1, 2, 3}), {11, -2, 3}, "after a translation");
}

} // namespace
