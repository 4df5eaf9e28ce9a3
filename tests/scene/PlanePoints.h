// Points through 4x4 matrices, shared by the plane tests.
#pragma once

#include <gtest/gtest.h>

#include <array>

namespace planetest {

using Point = std::array<float, 3>;

// Applies a column-major 4x4 matrix to (x, y, z, 1) and divides by w.
inline Point Transform(const float matrix[16], const Point& p)
{
    float out[4];
    for (int row = 0; row < 4; ++row)
        out[row] = matrix[row] * p[0] + matrix[4 + row] * p[1] + matrix[8 + row] * p[2] + matrix[12 + row];
    return {out[0] / out[3], out[1] / out[3], out[2] / out[3]};
}

inline void ExpectNear(const Point& actual, const Point& expected, const char* what)
{
    for (int axis = 0; axis < 3; ++axis)
        EXPECT_NEAR(actual[axis], expected[axis], 1e-5f) << what << ", axis " << axis;
}

} // namespace planetest
