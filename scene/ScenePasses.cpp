// The scene's passes. The stencil buffer confines reflection and shadow to
// the floor: the floor's pixels are marked with 1, the mirrored models and the
// shadow are drawn only where the mark is, and the shadow clears the mark as
// it darkens a pixel so that overlapping triangles darken it once. A skin's
// texels under half alpha are left out of the models, the reflection and
// the shadow by the alpha test. Immediate mode, no allocation.
#include "scene/Scene.h"

namespace {

const int stencilReference = 1;
const GLuint stencilCompareMask = 255;

// The floor square spans 2 either side of its centre in x and z; its texture
// repeats four times each way.
const float floorHalfSize = 2.0f;
const float floorTextureRepeat = 4.0f;

// The shadow is black at half coverage.
const float shadowAlpha = 0.5f;

void SetCapability(GLenum capability, int on)
{
    if (on)
        glEnable(capability);
    else
        glDisable(capability);
}

bool HasTarget(const StageState& stage)
{
    return stage.cameraTarget[0] != 0.0f || stage.cameraTarget[1] != 0.0f || stage.cameraTarget[2] != 0.0f;
}

// Binds the skin, and colours the model white under it or in the stage's
// colour for a model without one.
void SetSkin(const StageState& stage, GLuint skin)
{
    if (skin)
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    else
        glColor4f(stage.untexturedColour[0], stage.untexturedColour[1], stage.untexturedColour[2], 1.0f);
    glBindTexture(GL_TEXTURE_2D, skin);
}

// Leaves out the fragments whose alpha is under the cutoff.
void BeginCutOut(float cutoff)
{
    glAlphaFunc(GL_GEQUAL, cutoff);
    glEnable(GL_ALPHA_TEST);
}

// Draws a model in its skin; a skin with cut-out texels is drawn with the
// alpha test, which opaque skins do without.
void DrawSkinned(const StageState& stage, const ondo::MD2Animator& animator, GLuint skin, bool cutOut)
{
    SetSkin(stage, skin);
    if (cutOut)
        BeginCutOut(sceneAlphaCutoff);
    animator.Draw();
    if (cutOut)
        glDisable(GL_ALPHA_TEST);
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

void DrawScene(const StageState& stage)
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

    glLoadIdentity();
    glTranslatef(0.0f, 0.0f, -stage.cameraDistance);
    glRotatef(stage.cameraPitch, 1.0f, 0.0f, 0.0f);
    glRotatef(stage.cameraYaw, 0.0f, 1.0f, 0.0f);
    if (HasTarget(stage))
        glTranslatef(-stage.cameraTarget[0], -stage.cameraTarget[1], -stage.cameraTarget[2]);

    glPolygonMode(GL_FRONT_AND_BACK, stage.wireframe ? GL_LINE : GL_FILL);
    SetCapability(GL_TEXTURE_2D, stage.textures);
    SetCapability(GL_LIGHTING, stage.lighting);
    SetCapability(GL_FOG, stage.fog);

    if (stage.floorOn) {
        if (stage.shadow || stage.reflection) {
            BeginStencilMask(stencilReference);
            DrawSceneFloor(stage, 1);
            BeginStencilTest(stencilReference);
            if (stage.reflection)
                DrawSceneModels(stage, 1);
        }
        DrawSceneFloor(stage, 0);
        if (stage.shadow)
            DrawSceneShadow(stage);
        glDisable(GL_STENCIL_TEST);
        glDisable(GL_BLEND);
    }

    DrawSceneModels(stage, 0);
}

void DrawSceneModels(const StageState& stage, int mirrored)
{
    glPushMatrix();
    if (mirrored)
        stage.floorPlane.ApplyReflection();
    // A weapon whose frame lags behind (its own frames ran out) is left out.
    if (stage.modelAnim.GetCurrentFrame() == stage.weaponAnim.GetCurrentFrame())
        DrawSkinned(stage, stage.weaponAnim, stage.weaponSkin, stage.weaponSkinCutOut);
    DrawSkinned(stage, stage.modelAnim, stage.modelSkin, stage.modelSkinCutOut);
    glPopMatrix();
}

void DrawSceneFloor(const StageState& stage, int maskOnly)
{
    glPushAttrib(GL_ENABLE_BIT);
    if (maskOnly) {
        // The mask writes no colour and has no alpha test, so neither texture
        // nor lighting can change which pixels it marks; without them its
        // state is the plain one the shadow's pass draws with as well.
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_LIGHTING);
    } else {
        glColor4f(10.0f, 10.0f, 10.0f, 0.4f);
        glBindTexture(GL_TEXTURE_2D, stage.floorTexture);
        glEnable(GL_BLEND);
    }
    // The quad runs counter-clockwise seen from above: from below it is culled.
    glEnable(GL_CULL_FACE);

    const float y = stage.floorPlane.d;
    const float h = floorHalfSize;
    const float r = floorTextureRepeat;
    const float x = stage.floorCentre[0];
    const float z = stage.floorCentre[1];
    // Each vertex carries its normal, in the models' order: with the models'
    // vertex layout the floor shares their compiled vertex program.
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 0.0f);
    glNormal3f(0.0f, 1.0f, 0.0f);
    glVertex3f(x - h, y, z - h);
    glTexCoord2f(0.0f, r);
    glNormal3f(0.0f, 1.0f, 0.0f);
    glVertex3f(x - h, y, z + h);
    glTexCoord2f(r, r);
    glNormal3f(0.0f, 1.0f, 0.0f);
    glVertex3f(x + h, y, z + h);
    glTexCoord2f(r, 0.0f);
    glNormal3f(0.0f, 1.0f, 0.0f);
    glVertex3f(x + h, y, z - h);
    glEnd();
    glPopAttrib();
}

void DrawSceneShadow(const StageState& stage)
{
    glPushAttrib(GL_ENABLE_BIT);
    glPushMatrix();
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    // A skin's cut-out texels cast no shadow: its alpha, modulated by the
    // shadow's, is tested against the cutoff scaled alike. Other skins cast
    // the untextured shape.
    const bool cutOut = stage.textures && stage.modelSkin && stage.modelSkinCutOut;
    if (cutOut) {
        glBindTexture(GL_TEXTURE_2D, stage.modelSkin);
        BeginCutOut(shadowAlpha * sceneAlphaCutoff);
    } else {
        glDisable(GL_TEXTURE_2D);
    }
    // Each marked pixel is darkened once: drawing it clears its mark.
    glStencilOp(GL_KEEP, GL_KEEP, GL_ZERO);
    glColor4f(0.0f, 0.0f, 0.0f, shadowAlpha);
    glMultMatrixf(stage.shadowMatrix);
    stage.modelAnim.Draw();
    glPopMatrix();
    glPopAttrib();
}
