// Stage: the viewer's start-up state in an off-screen context, and frames of
// the scene drawn by scene/.
#include "render/Stage.h"

#include <GL/glu.h>

#include "scene/Scene.h"
#include "ondo/textures/ImageFiles.h"
#include "ondo/textures/PcxLoader.h"
#include "ondo/textures/TextureLoader.h"

namespace {

// The floor texture's resource, as the viewer embeds it.
const WORD floorResource = 166;

// The decoder the path's ending names; 0 for an ending no decoder reads.
GLuint LoadSkin(const char* path)
{
    ondo::TextureLoaderPtr loader = ondo::CreateLoaderForPath(path);
    return loader ? loader->LoadFromFile(path) : 0;
}

bool LoadMesh(const char* path, float scale, ondo::MD2Model& target, ondo::MD2Animator& animator)
{
    const int loaded = target.LoadFromFile(path, scale);
    animator.Bind(&target);
    animator.SetSequence(-1);
    return loaded != 0;
}

void ScalePositions(ondo::MD2Model& target, ondo::MD2Animator& animator, float factor)
{
    const uint32_t vertexCount = target.header.numVertices > 0 ? static_cast<uint32_t>(target.header.numVertices) : 0;
    for (uint32_t frame = 0; frame < target.GetFrameCount(); ++frame) {
        ondo::MD2Vertex* vertices = target.GetFrames()[frame].vertices.get();
        for (uint32_t i = 0; i < vertexCount; ++i) {
            for (float& coordinate : vertices[i].position)
                coordinate *= factor;
        }
    }
    // The blended frame is a copy: bound again, it starts from the scaled frames.
    if (animator.GetModel()) {
        animator.Bind(&target);
        animator.SetSequence(-1);
    }
}

} // namespace

Stage::Stage() : modelSkin(0), weaponSkin(0), floorTexture(0), floorPlane(), shadowMatrix(), lightPosition() { }

Stage::~Stage()
{
    ondo::DeleteTexture(modelSkin);
    ondo::DeleteTexture(weaponSkin);
    ondo::DeleteTexture(floorTexture);
}

bool Stage::Open(int width, int height, ContextUse use)
{
    if (!context.Create(width, height, use))
        return false;
    GLint bits = 0;
    glGetIntegerv(GL_ALPHA_BITS, &bits);
    alphaBits = bits;
    SetUpState();
    return true;
}

// The state of the viewer's Init, in its order, less what needs a window.
void Stage::SetUpState()
{
    glEnable(GL_DEPTH_TEST);
    SetSceneMaterial();
    floorTexture = ondo::PcxLoader().LoadFromResource(floorResource, "PCX", GetModuleHandleA(NULL));
    for (int i = 0; i < 4; ++i)
        lightPosition[i] = sceneLightPosition[i];
    SetSceneLights(lightPosition);
    SetFloorHeight(sceneFloorHeight);
    glEnable(GL_COLOR_MATERIAL);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_LIGHTING);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    SetSceneFogParameters();
}

void Stage::SetProjection(int width, int height, int bottom)
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(sceneFieldOfView, static_cast<float>(width) / static_cast<float>(height), sceneNearPlane,
                   sceneFarPlane);
    glViewport(0, bottom, width, height);
    glMatrixMode(GL_MODELVIEW);
}

bool Stage::LoadModel(const char* path, float scale) { return LoadMesh(path, scale, model, modelAnim); }

bool Stage::LoadWeapon(const char* path, float scale) { return LoadMesh(path, scale, weapon, weaponAnim); }

bool Stage::LoadModelSkin(const char* path)
{
    ondo::DeleteTexture(modelSkin);
    modelSkin = LoadSkin(path);
    return modelSkin != 0;
}

bool Stage::LoadWeaponSkin(const char* path)
{
    ondo::DeleteTexture(weaponSkin);
    weaponSkin = LoadSkin(path);
    return weaponSkin != 0;
}

void Stage::ScaleModels(float factor)
{
    ScalePositions(model, modelAnim, factor);
    ScalePositions(weapon, weaponAnim, factor);
}

void Stage::SetFloorHeight(float height)
{
    floorPlane = Plane(0.0f, 1.0f, 0.0f, height);
    floorPlane.BuildShadowMatrix(lightPosition, shadowMatrix);
}

void Stage::Pose(uint32_t a, uint32_t b, float t)
{
    modelAnim.Interpolate(a, b, t);
    weaponAnim.Interpolate(a, b, t);
}

void Stage::DrawScene(const StageView& stageView, int labelHeight)
{
    SetProjection(context.Width(), context.Height() - labelHeight, labelHeight);
    // Blends of the normals follow the lighting switch, as the Lighting command sets them.
    model.SetLighting(static_cast<uint32_t>(stageView.lighting));
    weapon.SetLighting(static_cast<uint32_t>(stageView.lighting));

    SceneView view = {};
    view.cameraYaw = stageView.cameraYaw;
    view.cameraPitch = stageView.cameraPitch;
    view.cameraDistance = stageView.cameraDistance;
    for (int axis = 0; axis < 3; ++axis)
        view.cameraTarget[axis] = stageView.cameraTarget[axis];
    view.wireframe = stageView.wireframe;
    view.textures = stageView.textures;
    view.lighting = stageView.lighting;
    view.fog = stageView.fog;
    view.floorOn = stageView.floorOn;
    view.shadow = stageView.shadow;
    view.reflection = stageView.reflection;
    view.floorPlane = floorPlane;
    view.shadowMatrix = shadowMatrix;
    view.modelAnim = &modelAnim;
    view.weaponAnim = &weaponAnim;
    view.modelSkin = modelSkin;
    view.weaponSkin = weaponSkin;
    view.floorTexture = floorTexture;
    ::DrawScene(view);
}

void Stage::Draw(const StageView& view, Picture& picture)
{
    DrawScene(view, 0);
    glFlush();
    ReadBack(picture);
}

void Stage::ReadBack(Picture& picture) const
{
    picture.width = context.Width();
    picture.height = context.Height();
    context.ReadPixels(picture.rgba);
}
