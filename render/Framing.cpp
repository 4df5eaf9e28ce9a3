// Framing: frame runs, bounds, the fitting scale and the fitted camera.
#include "render/Framing.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace {

const double degrees = 3.14159265358979323846 / 180.0;

// Compares without regard to case, so "Stand" finds "stand".
bool SameName(const std::string& a, const char* b)
{
    size_t i = 0;
    for (; i < a.size() && b[i]; ++i) {
        // The casts matter where char is signed: std::tolower is undefined for negative values,
        // which bytes above 127 would give.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    // Both must end together, or "run" would match "run1".
    return i == a.size() && b[i] == '\0';
}

FrameRun RunOf(const ondo::MD2Sequence& sequence)
{
    FrameRun run;
    run.name = sequence.name;
    // lastFrame is part of the sequence: first 40 and last 45 give six frames. A last frame below
    // the first gives an empty run.
    for (uint32_t frame = sequence.firstFrame; frame <= sequence.lastFrame; ++frame)
        run.frames.push_back(frame);
    return run;
}

} // namespace

void Bounds::Add(const float pointMin[3], const float pointMax[3])
{
    for (int axis = 0; axis < 3; ++axis) {
        // The first box is copied rather than merged, so whatever min and max held before cannot
        // widen the bounds.
        min[axis] = empty ? pointMin[axis] : std::min(min[axis], pointMin[axis]);
        max[axis] = empty ? pointMax[axis] : std::max(max[axis], pointMax[axis]);
    }
    empty = false;
}

bool Bounds::Finite() const
{
    for (int axis = 0; axis < 3; ++axis) {
        if (!std::isfinite(min[axis]) || !std::isfinite(max[axis]))
            return false;
    }
    // Empty bounds count as not finite, so FittingScale and FitCamera need no separate test for
    // them.
    return !empty;
}

float Bounds::LargestExtent() const
{
    if (empty)
        return 0.0f;
    return std::max({max[0] - min[0], max[1] - min[1], max[2] - min[2]});
}

std::vector<FrameRun> SequenceRuns(const ondo::MD2Model& model)
{
    std::vector<FrameRun> runs;
    for (uint32_t i = 0; i < model.GetSequenceCount(); ++i) {
        ondo::MD2Sequence sequence;
        model.GetSequence(i, sequence);
        runs.push_back(RunOf(sequence));
    }
    // A model with frames but no sequences still gets one run, so RenderJob may take front() once
    // it has refused a model without frames.
    if (runs.empty() && model.GetFrameCount() > 0)
        runs.push_back(AllFrames(model));
    return runs;
}

FrameRun AllFrames(const ondo::MD2Model& model)
{
    FrameRun run;
    run.name = "all";
    for (uint32_t frame = 0; frame < model.GetFrameCount(); ++frame)
        run.frames.push_back(frame);
    return run;
}

// The first sequence of that name wins; run is left untouched when none matches.
bool FindSequence(const ondo::MD2Model& model, const std::string& name, FrameRun& run)
{
    for (uint32_t i = 0; i < model.GetSequenceCount(); ++i) {
        ondo::MD2Sequence sequence;
        model.GetSequence(i, sequence);
        if (SameName(name, sequence.name)) {
            run = RunOf(sequence);
            return true;
        }
    }
    return false;
}

void AddFrameBounds(const ondo::MD2Model& model, const std::vector<uint32_t>& frames, Bounds& bounds)
{
    if (model.header.numVertices <= 0)
        return;
    for (uint32_t frame : frames) {
        // Frame numbers past the model's end are skipped, so a weapon with fewer frames than the
        // model adds only those it has.
        if (frame >= model.GetFrameCount())
            continue;
        float min[3];
        float max[3];
        model.GetBounds(frame, min, max);
        bounds.Add(min, max);
    }
}

float FittingScale(const Bounds& bounds)
{
    const float extent = bounds.LargestExtent();
    // Written as !(extent > 0) so that a NaN extent is caught along with zero; either way the
    // model keeps its size.
    if (!bounds.Finite() || !(extent > 0.0f))
        return 1.0f;
    const float scale = fittedExtent / extent;
    // A minute extent can make the division overflow to infinity, which would ruin every
    // coordinate scaled by it.
    return std::isfinite(scale) ? scale : 1.0f;
}

CameraPlacement FitCamera(const Bounds& bounds, float yaw, float pitch, float fieldOfView, float aspect,
                          float nearPlane, float margin)
{
    CameraPlacement camera = {yaw, pitch, 0.0f, {0.0f, 0.0f, 0.0f}};
    // The distance of 0 tells the caller that nothing was fitted: RenderJob::Frame then keeps the
    // view's own camera.
    if (!bounds.Finite())
        return camera;
    for (int axis = 0; axis < 3; ++axis)
        camera.target[axis] = 0.5f * (bounds.min[axis] + bounds.max[axis]);

    // The corners in the camera's frame, turned as glRotatef turns them:
    // first about y by the yaw, then about x by the pitch.
    const double cy = std::cos(yaw * degrees), sy = std::sin(yaw * degrees);
    const double cp = std::cos(pitch * degrees), sp = std::sin(pitch * degrees);
    // The focal factors turn a slope into a share of the half picture: a 90 degree field gives
    // focalY 1, and an aspect of 2 then gives focalX 0.5.
    const double focalY = 1.0 / std::tan(0.5 * fieldOfView * degrees);
    const double focalX = focalY / aspect;
    double distance = 0.0;
    // The bits of corner pick the maximum or minimum on x, y and z: corner 5 is maximum x, minimum
    // y, maximum z.
    for (int corner = 0; corner < 8; ++corner) {
        const double x = ((corner & 1) ? bounds.max[0] : bounds.min[0]) - camera.target[0];
        const double y = ((corner & 2) ? bounds.max[1] : bounds.min[1]) - camera.target[1];
        const double z = ((corner & 4) ? bounds.max[2] : bounds.min[2]) - camera.target[2];
        const double turnedX = cy * x + sy * z;
        const double turnedZ = -sy * x + cy * z;
        const double eyeX = turnedX;
        const double eyeY = cp * y - sp * turnedZ;
        const double eyeZ = sp * y + cp * turnedZ;
        // The corner lies distance - eyeZ in front of the camera.
        distance = std::max(distance, eyeZ + focalX * std::fabs(eyeX) / margin);
        // A corner appears at focalY * |eyeY| / (distance - eyeZ), which must not pass margin;
        // solved for distance, that is this line. With focalY 1, eyeY 9, eyeZ 2 and margin 0.9 the
        // distance is 12, and 9 / 10 is 0.9.
        distance = std::max(distance, eyeZ + focalY * std::fabs(eyeY) / margin);
        // Keeps each corner at least twice the near plane's distance ahead, so a box that is
        // narrow but deep is not clipped at the front.
        distance = std::max(distance, eyeZ + 2.0 * nearPlane);
    }
    camera.distance = static_cast<float>(distance);
    return camera;
}
