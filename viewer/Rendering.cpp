// MD2App's frame: the stage's scene (camera, the translucent floor, the
// models mirrored in it, the main model's planar shadow and the models
// themselves, in scene/) drawn from the viewer's state, then the text overlay.
#include "viewer/MD2App.h"

#include <stdio.h>

#include "scene/Scene.h"

namespace {

// The overlay's left margin and its baselines below the top edge, in pixels.
const int overlayLeft = 5;
const int frameRateBaseline = 17;
const int animationBaseline = 29;
const int frameNameBaseline = 41;
const int frameNumberBaseline = 53;

// What the scene shows of the viewer's state.
SceneView ViewOf(const MD2App& app)
{
    SceneView view = {};
    view.cameraYaw = app.cameraYaw;
    view.cameraPitch = app.cameraPitch;
    view.cameraDistance = app.cameraDistance;
    view.wireframe = app.wireframe;
    view.textures = app.textures;
    view.lighting = app.lighting;
    view.fog = app.fog;
    view.floorOn = app.floorOn;
    view.shadow = app.shadow;
    view.reflection = app.reflection;
    view.floorPlane = app.floorPlane;
    view.shadowMatrix = app.shadowMatrix;
    view.modelAnim = &app.modelAnim;
    view.weaponAnim = &app.weaponAnim;
    view.modelSkin = app.modelSkin;
    view.weaponSkin = app.weaponSkin;
    view.floorTexture = app.floorTexture;
    return view;
}

} // namespace

char MD2App::overlayText[256];

void MD2App::Render()
{
    DrawScene(ViewOf(*this));

    if (animInfo)
        DrawOverlay();

    glFlush();
}

void MD2App::DrawModels(int mirrored) { DrawSceneModels(ViewOf(*this), mirrored); }

void MD2App::DrawFloor(int maskOnly) { DrawSceneFloor(ViewOf(*this), maskOnly); }

void MD2App::DrawShadow() { DrawSceneShadow(ViewOf(*this)); }

void MD2App::DrawOverlay()
{
    glPushAttrib(GL_ENABLE_BIT);
    glLoadIdentity();
    glColor3f(1.0f, 1.0f, 1.0f);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);

    snprintf(overlayText, sizeof(overlayText), "%.1f fps", frameRate);
    font.Print(overlayText, overlayLeft, clientHeight - frameRateBaseline, clientWidth, clientHeight);

    // A model without frames has no frame to name, as no model has none.
    const ondo::MD2Model* shown = modelAnim.GetModel();
    if (shown && shown->GetFrameCount() > 0) {
        snprintf(overlayText, sizeof(overlayText), "Animation : %s", modelSequenceName);
        font.Print(overlayText, overlayLeft, clientHeight - animationBaseline, clientWidth, clientHeight);
        snprintf(overlayText, sizeof(overlayText), "Frame : %s", modelFrameName);
        font.Print(overlayText, overlayLeft, clientHeight - frameNameBaseline, clientWidth, clientHeight);
        snprintf(overlayText, sizeof(overlayText), "Frame # : %d / %d", static_cast<int>(modelAnim.GetCurrentFrame()),
                 static_cast<int>(shown->GetFrameCount() - 1));
        font.Print(overlayText, overlayLeft, clientHeight - frameNumberBaseline, clientWidth, clientHeight);
    }
    glPopAttrib();
}
