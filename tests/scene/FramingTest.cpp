// Framing: the fitted camera puts every corner of the bounds inside the
// middle of the picture, and the fitting scale brings any size to one.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

#include "scene/Framing.h"

namespace {

// Fits a camera to axis-aligned boxes and checks the result by projecting the box corners through
// a separate double-precision copy of the camera arithmetic. BoxBounds supplies the boxes,
// FitCamera places the camera, and Project turns each corner into normalized device coordinates to
// compare with the 0.9 margin. The remaining tests cover the lower limit on distance and the scale
// factor, including bounds that have no usable extent.
const double degrees = 3.14159265358979323846 / 180.0;

// Where a point lands in normalized device coordinates with the scene's camera.
void Project(const CameraPlacement& camera, float fieldOfView, float aspect, const float point[3], double out[2])
{
    // The order matters: move the target to the origin, turn by yaw about y, then by pitch about
    // x, and last step back by the distance along z.
    const double x = point[0] - camera.target[0], y = point[1] - camera.target[1], z = point[2] - camera.target[2];
    const double cy = std::cos(camera.yaw * degrees), sy = std::sin(camera.yaw * degrees);
    const double cp = std::cos(camera.pitch * degrees), sp = std::sin(camera.pitch * degrees);
    const double tx = cy * x + sy * z, tz = -sy * x + cy * z;
    const double ex = tx, ey = cp * y - sp * tz, ez = sp * y + cp * tz - camera.distance;
    const double focal = 1.0 / std::tan(0.5 * fieldOfView * degrees);
    // The eye looks down negative z, so -ez is the depth in front of it. The field of view is the
    // full vertical angle, hence only x is divided by the aspect.
    out[0] = focal / aspect * ex / -ez;
    out[1] = focal * ey / -ez;
}

Bounds BoxBounds(float x0, float y0, float z0, float x1, float y1, float z1)
{
    Bounds bounds;
    const float min[3] = {x0, y0, z0}, max[3] = {x1, y1, z1};
    bounds.Add(min, max);
    return bounds;
}

TEST(FramingTest, FittedCornersLieInTheMiddleAndOneReachesTheMargin)
{
    const struct {
        Bounds bounds;
        float yaw, pitch, aspect;
    } cases[] = {
        {BoxBounds(-0.25f, -0.7f, -0.25f, 0.25f, 0.8f, 0.25f), -90.0f, 0.0f, 346.0f / 477.0f},
        {BoxBounds(3.0f, 1.0f, -2.0f, 9.0f, 1.5f, 4.0f), -62.0f, 8.0f, 1.0f},
        {BoxBounds(-1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f), 30.0f, 60.0f, 2.0f},
        {BoxBounds(0.0f, 0.0f, 0.0f, 4.0f, 0.1f, 0.5f), 0.0f, -30.0f, 0.5f},
    };
    for (const auto& c : cases) {
        const CameraPlacement camera = FitCamera(c.bounds, c.yaw, c.pitch, 30.0f, c.aspect, 0.1f, 0.9f);
        double largest = 0.0;
        for (int corner = 0; corner < 8; ++corner) {
            // Bits 0, 1 and 2 of the corner pick max over min for x, y and z: corner 5 is max x,
            // min y, max z.
            const float point[3] = {(corner & 1) ? c.bounds.max[0] : c.bounds.min[0],
                                    (corner & 2) ? c.bounds.max[1] : c.bounds.min[1],
                                    (corner & 4) ? c.bounds.max[2] : c.bounds.min[2]};
            double ndc[2];
            Project(camera, 30.0f, c.aspect, point, ndc);
            EXPECT_LE(std::fabs(ndc[0]), 0.9 + 1e-5) << "yaw " << c.yaw << " corner " << corner;
            EXPECT_LE(std::fabs(ndc[1]), 0.9 + 1e-5) << "yaw " << c.yaw << " corner " << corner;
            largest = std::max({largest, std::fabs(ndc[0]), std::fabs(ndc[1])});
        }
        // The upper limits alone would also pass for a camera much too far away; this requires
        // some corner to come within 0.02 of the margin.
        EXPECT_NEAR(0.9, largest, 0.02) << "yaw " << c.yaw << ": the bounds fill the margin";
    }
}

TEST(FramingTest, TinyBoundsStayBeyondTheNearPlane)
{
    const CameraPlacement camera =
        FitCamera(BoxBounds(0.0f, 0.0f, 0.0f, 0.001f, 0.002f, 0.001f), 0.0f, 0.0f, 30.0f, 1.0f, 0.1f, 0.9f);
    EXPECT_GE(camera.distance, 0.2f);
}

TEST(FramingTest, FittingScaleBringsTheLargestExtentToTheDefaultModels)
{
    EXPECT_FLOAT_EQ(fittedExtent / 200.0f, FittingScale(BoxBounds(0, 0, 0, 10, 200, 20)));
    EXPECT_FLOAT_EQ(fittedExtent / 0.002f, FittingScale(BoxBounds(0, 0, 0, 0.001f, 0.002f, 0.001f)));
    // The extent, twice FLT_MAX, is infinite as a float, so the expected value is divided in
    // double and only then narrowed.
    EXPECT_FLOAT_EQ(static_cast<float>(fittedExtent / (2.0 * FLT_MAX)),
                    FittingScale(BoxBounds(-FLT_MAX, 0, 0, FLT_MAX, 1, 1)))
        << "an extent past the floats' range";
    EXPECT_EQ(1.0f, FittingScale(Bounds())) << "no bounds";
    // A zero extent would otherwise be a division by zero; the scale of 1 leaves sizes unchanged.
    EXPECT_EQ(1.0f, FittingScale(BoxBounds(1, 1, 1, 1, 1, 1))) << "a point";
    EXPECT_EQ(1.0f, FittingScale(BoxBounds(0, 0, 0, INFINITY, 1, 1))) << "not finite";
}

} // namespace
