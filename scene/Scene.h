// The stage's scene: the camera, the translucent floor, the models mirrored
// in it, the main model's planar shadow and the models themselves, drawn by
// the viewer's frame and by the off-screen pictures alike. The passes read
// the stage's state and nothing else.
#pragma once

#include <windows.h>

#include <GL/gl.h>

#include "scene/StageState.h"

// Clears the buffers and draws the frame's scene: camera, per-frame switches,
// the floor passes (stencil mask, reflection, floor, shadow) and the models.
// The modelview matrix is current; the caller flushes.
void DrawScene(const StageState& stage);

// The passes of DrawScene, each as the pass table of the frame describes it.
void DrawSceneModels(const StageState& stage, int mirrored);
void DrawSceneFloor(const StageState& stage, int maskOnly);
void DrawSceneShadow(const StageState& stage);

// Stencil state for marking the floor's pixels with reference, and for drawing
// only where the mark is.
void BeginStencilMask(int reference);
void BeginStencilTest(int reference);
