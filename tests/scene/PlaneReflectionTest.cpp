// Plane::ApplyReflection: the mirror transform read back from the modelview
// matrix.
#include <gtest/gtest.h>

#include <array>

#include "tests/support/GLContext.h"
#include "tests/scene/PlanePoints.h"
#include "scene/Plane.h"

namespace {

using planetest::ExpectNear;
using planetest::Point;
using planetest::Transform;

using PlaneGLTest = testsupport::GLContextTest;

// Reads the modelview matrix back after ApplyReflection and sends points through it, so the
// fixture's current GL context is required. For these planes with normal (0, 1, 0), d is the
// mirror's height and y becomes 2d - y: with d = -0.7, 0.3 goes to -1.7. The second test checks
// that a transform already on the stack is kept.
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
    // The mirror turns y = 2 into -2 and the earlier translation takes x from 1 to 11; had the
    // reflection replaced the matrix, x would still be 1.
    ExpectNear(Transform(matrix, {1, 2, 3}), {11, -2, 3}, "after a translation");
}

} // namespace
