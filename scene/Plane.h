// Plane: a·x + b·y + c·z = d, with the two pieces of geometry the floor needs:
// the mirror transform for the reflection and the matrix for the planar shadow.
#pragma once

class Plane {
public:
    // The horizontal plane y = 0.
    Plane();
    Plane(float a, float b, float c, float d);

    // Multiplies the current OpenGL matrix by the mirror transform about the plane.
    void ApplyReflection() const;
    // Fills matrix (column-major, as glMultMatrixf takes it) with the projection
    // of every point from the homogeneous light position onto the plane.
    void BuildShadowMatrix(const float light[4], float matrix[16]) const;

    float a;
    float b;
    float c;
    float d;
};
