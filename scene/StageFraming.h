// Framing the stage's models, one rule for md2stage-cli render --fit and the
// viewer's opened models: both models brought to the default model's size,
// the floor under the main model and the camera placed to fit what is shown.
#pragma once

#include <cstdint>
#include <vector>

#include "ondo/md2/MD2Animator.h"
#include "ondo/md2/MD2Model.h"
#include "scene/Framing.h"
#include "scene/StageState.h"

// What fitting leaves around the bounds: they lie within the middle 90 % of the picture.
const float fittingMargin = 0.9f;

// Multiplies every position of the model by factor, as loading it at that
// much larger a scale would, without reading the file again; the normals
// stay, since a uniform scale keeps their directions. A bound animator keeps
// its place in its frames and shows the scaled ones. The factor is a double
// so that the inverse of a very small scale, which takes it back, stays in
// range.
void ScaleModel(ondo::MD2Model& model, ondo::MD2Animator& animator, double factor);

struct StageFraming {
    float scale = 1.0f;     // the factor both models were scaled by
    CameraPlacement camera; // distance 0 when the models have no finite bounds
};

// Scales both models so that the bounds of the listed frames reach
// fittedExtent (FittingScale), puts the floor at the lowest point of the main
// model's first frame, centred under those bounds, and places the camera,
// turned to yaw and pitch, that fits them into fittingMargin of a view of
// aspect (width / height).
StageFraming FrameStage(StageState& stage, const std::vector<uint32_t>& frames, float yaw, float pitch, float aspect);
