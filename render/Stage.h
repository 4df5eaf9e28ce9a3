// Stage: the viewer's scene drawn off-screen. It holds what the viewer holds
// for a frame (a main model and a weapon with their animators and skins, the
// floor texture, floor plane and shadow matrix), sets up its rendering
// context as the viewer's start-up does, and draws a pose of the models with
// the scene's own passes (scene/) into a Picture.
#pragma once

#include <windows.h>

#include <GL/gl.h>

#include <cstdint>

#include "ondo/md2/MD2Animator.h"
#include "ondo/md2/MD2Model.h"
#include "offscreen/OffscreenContext.h"
#include "render/Picture.h"
#include "scene/Plane.h"
#include "scene/SceneSetup.h"

// The Options menu's switches and the camera, as the viewer has them at start-up.
struct StageView {
    int wireframe = 0;
    int textures = 1;
    int lighting = 1;
    int fog = 0;
    int floorOn = 1;
    int shadow = 1;
    int reflection = 1;
    float cameraYaw = sceneStartYaw;
    float cameraPitch = sceneStartPitch;
    float cameraDistance = sceneStartDistance;
    float cameraTarget[3] = {0.0f, 0.0f, 0.0f};
};

class Stage {
public:
    Stage();
    ~Stage();
    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;

    // Creates the rendering context for pictures of width by height pixels and
    // sets its state as the viewer's start-up does (the floor texture from
    // resource 166 of the executable, when it has one). False without a context.
    bool Open(int width, int height, ContextUse use = ContextUse::Drawing);

    // Loads a mesh at scale, binding its animator as the viewer does; false
    // when the file does not load (the model is then empty).
    bool LoadModel(const char* path, float scale);
    bool LoadWeapon(const char* path, float scale);
    // Loads a skin by its file ending (PCX, BMP, PNG, TGA, JPEG); false when it does not load.
    bool LoadModelSkin(const char* path);
    bool LoadWeaponSkin(const char* path);

    // Multiplies every position of both models by factor, as loading them at
    // that much larger a scale would, without reading the files again; the
    // normals stay, since a uniform scale keeps their directions.
    void ScaleModels(float factor);
    // The floor at height y (a plane y = height), with the shadow matrix rebuilt.
    void SetFloorHeight(float height);
    // Poses both models at frame a blended toward b by t, as the viewer's
    // update does: a weapon without those frames keeps its pose and is not drawn.
    void Pose(uint32_t a, uint32_t b, float t);

    // Draws the scene as the viewer's frame does, without the overlay, and
    // reads it back. The labelled variant leaves labelHeight pixel rows below
    // the scene for labels drawn by the caller before ReadBack.
    void Draw(const StageView& view, Picture& picture);
    void DrawScene(const StageView& view, int labelHeight);
    void ReadBack(Picture& picture) const;
    // Whether the context keeps an alpha channel (OSMesa does; a window's
    // pixel format under some drivers has none).
    bool HasAlpha() const { return alphaBits > 0; }

    ondo::MD2Model model;
    ondo::MD2Animator modelAnim;
    GLuint modelSkin;
    ondo::MD2Model weapon;
    ondo::MD2Animator weaponAnim;
    GLuint weaponSkin;
    GLuint floorTexture;
    Plane floorPlane;
    float shadowMatrix[16];
    float lightPosition[4];

private:
    void SetUpState();
    void SetProjection(int width, int height, int bottom);

    OffscreenContext context;
    int alphaBits = 0;
};
