// The stage's start-up OpenGL state and its textures.
#include "scene/StageState.h"

#include <cassert>

#include "ondo/textures/PcxLoader.h"
#include "ondo/textures/TextureLoader.h"

namespace {

// The floor texture's resource, embedded by every program that draws the stage.
const WORD floorResource = 166;

} // namespace

void StageState::SetUpRendering(HMODULE module)
{
    glEnable(GL_DEPTH_TEST);
    SetSceneMaterial();
    floorTexture = ondo::PcxLoader().LoadFromResource(floorResource, "PCX", module);
    // A directional light from above the front right, and a warm one from behind.
    for (int i = 0; i < 4; ++i)
        lightPosition[i] = sceneLightPosition[i];
    SetSceneLights(lightPosition);
    SetFloorHeight(sceneFloorHeight);
    glEnable(GL_COLOR_MATERIAL);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_LIGHTING);
    // The visible floor blends with this function too, which otherwise only the
    // stencil mask pass sets: a frame drawn with both reflection and shadow off
    // before any other would show an opaque floor.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void StageState::SetFloorHeight(float height)
{
    floorPlane = Plane(0.0f, 1.0f, 0.0f, height);
    floorPlane.BuildShadowMatrix(lightPosition, shadowMatrix);
}

void StageState::ResetCamera()
{
    cameraDistance = sceneStartDistance;
    cameraPitch = sceneStartPitch;
    cameraYaw = sceneStartYaw;
    for (float& coordinate : cameraTarget)
        coordinate = 0.0f;
}

void StageState::ReleaseTextures()
{
    ondo::DeleteTexture(modelSkin);
    ondo::DeleteTexture(weaponSkin);
    ondo::DeleteTexture(floorTexture);
    modelSkinCutOut = false;
    weaponSkinCutOut = false;
}

bool& StageState::CutOutOf(const GLuint& skinSlot)
{
    assert((&skinSlot == &modelSkin || &skinSlot == &weaponSkin) && "not one of the stage's skin slots");
    return &skinSlot == &weaponSkin ? weaponSkinCutOut : modelSkinCutOut;
}
