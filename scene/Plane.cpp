// Plane: the floor's mirror transform and shadow projection.
#include "scene/Plane.h"

#include <windows.h>

#include <GL/gl.h>

Plane::Plane() : a(0.0f), b(1.0f), c(0.0f), d(0.0f) { }

Plane::Plane(float normalX, float normalY, float normalZ, float distance)
    : a(normalX), b(normalY), c(normalZ), d(distance)
{ }

void Plane::ApplyReflection() const
{
    glTranslatef(2.0f * a * d, 2.0f * b * d, 2.0f * c * d);
    glScalef(1.0f - 2.0f * a, 1.0f - 2.0f * b, 1.0f - 2.0f * c);
}

void Plane::BuildShadowMatrix(const float light[4], float matrix[16]) const
{
    // Row i, column j is D·δij − light[i]·plane[j], with the plane as a·x + b·y + c·z − d = 0.
    const float plane[4] = {a, b, c, -d};
    const float dot = plane[0] * light[0] + plane[1] * light[1] + plane[2] * light[2] + plane[3] * light[3];
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            float element = -light[row] * plane[column];
            if (row == column)
                element += dot;
            matrix[4 * column + row] = element;
        }
    }
}
