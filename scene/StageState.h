// The stage's state: the camera, the Options menu's switches, the floor, the
// light, the two models with their animators and the three textures, with
// the values the viewer's start-up gives them. The viewer (MD2App) and the
// off-screen pictures (Stage) both are a StageState, so the passes of
// Scene.h draw the one state whoever holds it.
#pragma once

#include <windows.h>

#include <GL/gl.h>

#include "ondo/md2/MD2Animator.h"
#include "ondo/md2/MD2Model.h"
#include "scene/Plane.h"
#include "scene/SceneSetup.h"

// What one frame is looked at with: the camera and the switches.
struct StageView {
    float cameraYaw = sceneStartYaw;
    float cameraPitch = sceneStartPitch;
    float cameraDistance = sceneStartDistance;
    // The camera turns about this point; (0, 0, 0) for the viewer's camera.
    float cameraTarget[3] = {0.0f, 0.0f, 0.0f};
    int wireframe = 0;
    int textures = 1;
    int shadow = 1;
    int lighting = 1;
    int floorOn = 1;
    int fog = 0;
    int reflection = 1;
};

struct StageState : StageView {
    StageState() = default;
    StageState(const StageState&) = delete;
    StageState& operator=(const StageState&) = delete;

    // The OpenGL state that start-up sets once per rendering context, in its
    // order: depth test, material, the floor texture (resource 166 of
    // module), the two lights, the floor at its start-up height with its
    // shadow matrix, colour material, texturing, lighting and the blend
    // function. The fog parameters are set apart (SetSceneFogParameters).
    void SetUpRendering(HMODULE module);
    // The floor as the plane y = height, with the shadow matrix rebuilt for it.
    void SetFloorHeight(float height);
    // The camera back to the start: distance 4.5, level, from the front,
    // turning about the origin.
    void ResetCamera();
    // Deletes the two skins and the floor texture; each name becomes 0.
    void ReleaseTextures();
    // The cut-out flag beside a skin slot: modelSkinCutOut for modelSkin,
    // weaponSkinCutOut for weaponSkin.
    bool& CutOutOf(const GLuint& skinSlot);

    Plane floorPlane;
    // Where the floor's square is centred in x and z: under a framed model.
    float floorCentre[2] = {0.0f, 0.0f};
    float shadowMatrix[16] = {}; // column-major, onto floorPlane from lightPosition
    float lightPosition[4] = {};
    ondo::MD2Model model;
    ondo::MD2Animator modelAnim;
    GLuint modelSkin = 0;
    // The skin has texels under half alpha, which the passes leave out.
    bool modelSkinCutOut = false;
    ondo::MD2Model weapon;
    ondo::MD2Animator weaponAnim;
    GLuint weaponSkin = 0;
    bool weaponSkinCutOut = false;
    GLuint floorTexture = 0;
    // The colour a model without a skin is drawn in: white as the viewer
    // draws it, or a light grey that shows its form in a picture.
    float untexturedColour[3] = {1.0f, 1.0f, 1.0f};
};
