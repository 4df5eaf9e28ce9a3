// The stage's scene: the camera, the translucent floor, the models mirrored
// in it, the main model's planar shadow and the models themselves, drawn by
// the viewer's frame and by the off-screen pictures alike. A SceneView says
// what one frame shows; the passes read it and nothing else.
#pragma once

#include <windows.h>

#include <GL/gl.h>

#include "ondo/md2/MD2Animator.h"
#include "scene/Plane.h"

struct SceneView {
    float cameraYaw;
    float cameraPitch;
    float cameraDistance;
    // The camera turns about this point; (0, 0, 0) for the viewer's camera.
    float cameraTarget[3];
    int wireframe;
    int textures;
    int lighting;
    int fog;
    int floorOn;
    int shadow;
    int reflection;
    Plane floorPlane;
    const float* shadowMatrix; // 16 floats, column-major
    const ondo::MD2Animator* modelAnim;
    const ondo::MD2Animator* weaponAnim;
    GLuint modelSkin;
    GLuint weaponSkin;
    GLuint floorTexture;
};

// Clears the buffers and draws the frame's scene: camera, per-frame switches,
// the floor passes (stencil mask, reflection, floor, shadow) and the models.
// The modelview matrix is current; the caller flushes.
void DrawScene(const SceneView& view);

// The passes of DrawScene, each as the pass table of the frame describes it.
void DrawSceneModels(const SceneView& view, int mirrored);
void DrawSceneFloor(const SceneView& view, int maskOnly);
void DrawSceneShadow(const SceneView& view);

// Stencil state for marking the floor's pixels with reference, and for drawing
// only where the mark is.
void BeginStencilMask(int reference);
void BeginStencilTest(int reference);
