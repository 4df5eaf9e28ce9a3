// Framing the stage's models: scale, floor and camera.
#include "scene/StageFraming.h"

#include <cmath>

namespace {

Bounds ShownBounds(const StageState& stage, const std::vector<uint32_t>& frames)
{
    Bounds bounds;
    AddFrameBounds(stage.model, frames, bounds);
    AddFrameBounds(stage.weapon, frames, bounds);
    return bounds;
}

// The floor at the main model's feet in its first frame, its square centred
// under the bounds; a model without vertices or finite bounds leaves it.
void PlaceFloor(StageState& stage, const Bounds& bounds)
{
    if (stage.model.header.numVertices <= 0 || stage.model.GetFrameCount() == 0)
        return;
    float lowest[3];
    float highest[3];
    stage.model.GetBounds(0, lowest, highest);
    if (std::isfinite(lowest[1]))
        stage.SetFloorHeight(lowest[1]);
    if (!bounds.Finite())
        return;
    const float centreX = 0.5f * bounds.min[0] + 0.5f * bounds.max[0];
    const float centreZ = 0.5f * bounds.min[2] + 0.5f * bounds.max[2];
    stage.floorCentre[0] = std::isfinite(centreX) ? centreX : 0.0f;
    stage.floorCentre[1] = std::isfinite(centreZ) ? centreZ : 0.0f;
}

} // namespace

void ScaleModel(ondo::MD2Model& model, ondo::MD2Animator& animator, double factor)
{
    const uint32_t vertexCount = model.header.numVertices > 0 ? static_cast<uint32_t>(model.header.numVertices) : 0;
    for (uint32_t frame = 0; frame < model.GetFrameCount(); ++frame) {
        ondo::MD2Vertex* vertices = model.GetFrames()[frame].vertices.get();
        for (uint32_t i = 0; i < vertexCount; ++i) {
            for (float& coordinate : vertices[i].position)
                coordinate = static_cast<float>(coordinate * factor);
        }
    }
    // The blended frame is a copy: blended again where the animator stands.
    if (animator.GetModel() == &model) {
        uint32_t frame = 0;
        float fraction = 0.0f;
        animator.GetFrameAndFraction(frame, fraction);
        animator.Interpolate(frame, animator.GetNextFrame(), fraction);
    }
}

StageFraming FrameStage(StageState& stage, const std::vector<uint32_t>& frames, float yaw, float pitch, float aspect)
{
    StageFraming framing;
    Bounds bounds = ShownBounds(stage, frames);
    framing.scale = FittingScale(bounds);
    if (framing.scale != 1.0f) {
        ScaleModel(stage.model, stage.modelAnim, framing.scale);
        ScaleModel(stage.weapon, stage.weaponAnim, framing.scale);
        bounds = ShownBounds(stage, frames);
    }
    PlaceFloor(stage, bounds);
    framing.camera = FitCamera(bounds, yaw, pitch, sceneFieldOfView, aspect, sceneNearPlane, fittingMargin);
    if (!(framing.camera.distance > 0.0f) || !std::isfinite(framing.camera.distance))
        framing.camera.distance = 0.0f;
    return framing;
}
