// Fuzzing what md2stage-cli render and the thumbnailer do with a model that
// loads before anything is drawn: its frame runs, their bounds, the fitting
// scale and the fitted camera, which must stay finite for any model.
#include <cmath>
#include <vector>

#include "ondo/md2/MD2Model.h"
#include "scene/Framing.h"
#include "scene/SceneSetup.h"
#include "tests/fuzz/FuzzCheck.h"
#include "tests/fuzz/FuzzEntries.h"

namespace fuzz {
namespace {

const float kViewerScale = sceneModelScale;

bool Finite(const CameraPlacement& camera)
{
    return std::isfinite(camera.distance) && camera.distance >= 0.0f && std::isfinite(camera.target[0]) &&
           std::isfinite(camera.target[1]) && std::isfinite(camera.target[2]);
}

void CheckRuns(const ondo::MD2Model& model)
{
    const std::vector<FrameRun> runs = SequenceRuns(model);
    FUZZ_CHECK(runs.empty() == (model.GetFrameCount() == 0));
    size_t frames = 0;
    for (const FrameRun& run : runs) {
        FUZZ_CHECK(!run.frames.empty());
        for (uint32_t frame : run.frames)
            FUZZ_CHECK(frame < model.GetFrameCount());
        frames += run.frames.size();
        FrameRun found;
        if (model.GetSequenceCount() > 0)
            FUZZ_CHECK(FindSequence(model, run.name, found) && !found.frames.empty());
    }
    // Frames before the first named one belong to no sequence.
    FUZZ_CHECK(frames <= model.GetFrameCount());
    FUZZ_CHECK(AllFrames(model).frames.size() == model.GetFrameCount());
}

} // namespace

void FrameModel(const uint8_t* data, size_t size)
{
    ondo::MD2Model model;
    if (!model.LoadFromMemory(data, static_cast<uint32_t>(size), kViewerScale))
        return;
    CheckRuns(model);

    Bounds bounds;
    AddFrameBounds(model, AllFrames(model).frames, bounds);
    FUZZ_CHECK(bounds.empty == (model.header.numVertices <= 0 || model.GetFrameCount() == 0));
    const float scale = FittingScale(bounds);
    FUZZ_CHECK(std::isfinite(scale) && scale > 0.0f);
    Bounds scaled = bounds;
    for (int axis = 0; axis < 3; ++axis) {
        scaled.min[axis] *= scale;
        scaled.max[axis] *= scale;
    }
    FUZZ_CHECK(bounds.empty || scaled.Finite());
    const float views[][3] = {
        {-90.0f, 0.0f, 346.0f / 477.0f}, {-62.0f, 8.0f, 1.0f}, {30.0f, 90.0f, 2.0f}, {180.0f, -90.0f, 0.01f}};
    for (const float* view : views) {
        const CameraPlacement camera = FitCamera(scaled, view[0], view[1], 30.0f, view[2], 0.1f, 0.9f);
        FUZZ_CHECK(Finite(camera));
        if (!scaled.empty)
            FUZZ_CHECK(camera.distance >= 0.2f);
    }
}

} // namespace fuzz
