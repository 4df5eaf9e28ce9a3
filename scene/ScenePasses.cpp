// The scene's passes. The stencil buffer confines reflection and shadow to
// the floor: the floor's pixels are marked with 1, the mirrored models and the
// shadow are drawn only where the mark is, and the shadow clears the mark as
// it darkens a pixel so that overlapping triangles darken it once. Immediate
// mode, no allocation.
#include "scene/Scene.h"

namespace {

const int stencilReference = 1;
const GLuint stencilCompareMask = 255;

// The floor square spans -2 to 2 in x and z; its texture repeats four times each way.
const float floorHalfSize = 2.0f;
const float floorTextureRepeat = 4.0f;

void SetCapability(GLenum capability, int on)
{
    if (on)
        glEnable(capability);
    else
        glDisable(capability);
}

bool HasTarget(const SceneView& view)
{
    return view.cameraTarget[0] != 0.0f || view.cameraTarget[1] != 0.0f || view.cameraTarget[2] != 0.0f;
}

} // namespace

void BeginStencilMask(int reference)
{
    glDisable(GL_DEPTH_TEST);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glStencilOp(GL_REPLACE, GL_REPLACE, GL_REPLACE);
    glStencilFunc(GL_ALWAYS, reference, stencilCompareMask);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_STENCIL_TEST);
}

void BeginStencilTest(int reference)
{
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glStencilFunc(GL_EQUAL, reference, stencilCompareMask);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
}

void DrawScene(const SceneView& view)
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

    glLoadIdentity();
    glTranslatef(0.0f, 0.0f, -view.cameraDistance);
    glRotatef(view.cameraPitch, 1.0f, 0.0f, 0.0f);
    glRotatef(view.cameraYaw, 0.0f, 1.0f, 0.0f);
    if (HasTarget(view))
        glTranslatef(-view.cameraTarget[0], -view.cameraTarget[1], -view.cameraTarget[2]);

    glPolygonMode(GL_FRONT_AND_BACK, view.wireframe ? GL_LINE : GL_FILL);
    SetCapability(GL_TEXTURE_2D, view.textures);
    SetCapability(GL_LIGHTING, view.lighting);
    SetCapability(GL_FOG, view.fog);

    if (view.floorOn) {
        if (view.shadow || view.reflection) {
            BeginStencilMask(stencilReference);
            DrawSceneFloor(view, 1);
            BeginStencilTest(stencilReference);
            if (view.reflection)
                DrawSceneModels(view, 1);
        }
        DrawSceneFloor(view, 0);
        if (view.shadow)
            DrawSceneShadow(view);
        glDisable(GL_STENCIL_TEST);
        glDisable(GL_BLEND);
    }

    DrawSceneModels(view, 0);
}

void DrawSceneModels(const SceneView& view, int mirrored)
{
    glPushMatrix();
    if (mirrored)
        view.floorPlane.ApplyReflection();
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    // A weapon whose frame lags behind (its own frames ran out) is left out.
    if (view.modelAnim->GetCurrentFrame() == view.weaponAnim->GetCurrentFrame()) {
        glBindTexture(GL_TEXTURE_2D, view.weaponSkin);
        view.weaponAnim->Draw();
    }
    glBindTexture(GL_TEXTURE_2D, view.modelSkin);
    view.modelAnim->Draw();
    glPopMatrix();
}

void DrawSceneFloor(const SceneView& view, int maskOnly)
{
    glPushAttrib(GL_ENABLE_BIT);
    if (!maskOnly) {
        glColor4f(10.0f, 10.0f, 10.0f, 0.4f);
        glBindTexture(GL_TEXTURE_2D, view.floorTexture);
        glEnable(GL_BLEND);
    }
    // The quad runs counter-clockwise seen from above: from below it is culled.
    glEnable(GL_CULL_FACE);

    const float y = view.floorPlane.d;
    const float h = floorHalfSize;
    const float r = floorTextureRepeat;
    glNormal3f(0.0f, 1.0f, 0.0f);
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 0.0f);
    glVertex3f(-h, y, -h);
    glTexCoord2f(0.0f, r);
    glVertex3f(-h, y, h);
    glTexCoord2f(r, r);
    glVertex3f(h, y, h);
    glTexCoord2f(r, 0.0f);
    glVertex3f(h, y, -h);
    glEnd();
    glPopAttrib();
}

void DrawSceneShadow(const SceneView& view)
{
    glPushAttrib(GL_ENABLE_BIT);
    glPushMatrix();
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
    // Each marked pixel is darkened once: drawing it clears its mark.
    glStencilOp(GL_KEEP, GL_KEEP, GL_ZERO);
    glColor4f(0.0f, 0.0f, 0.0f, 0.5f);
    glMultMatrixf(view.shadowMatrix);
    view.modelAnim->Draw();
    glPopMatrix();
    glPopAttrib();
}
