// MD2App's frame: camera, the translucent floor, the models mirrored in it,
// the main model's planar shadow, the models themselves and the text overlay.
// The stencil buffer confines reflection and shadow to the floor: the floor's
// pixels are marked with 1, the mirrored models and the shadow are drawn only
// where the mark is, and the shadow clears the mark as it darkens a pixel so
// that overlapping triangles darken it once. Immediate mode, no allocation.
#include "viewer/MD2App.h"

#include <stdio.h>

namespace {

const int stencilReference = 1;
const GLuint stencilCompareMask = 255;

// The floor square spans -2 to 2 in x and z; its texture repeats four times each way.
const float floorHalfSize = 2.0f;
const float floorTextureRepeat = 4.0f;

// The overlay's left margin and its baselines below the top edge, in pixels.
const int overlayLeft = 5;
const int frameRateBaseline = 17;
const int animationBaseline = 29;
const int frameNameBaseline = 41;
const int frameNumberBaseline = 53;

void SetCapability(GLenum capability, int on)
{
    if (on)
        glEnable(capability);
    else
        glDisable(capability);
}

} // namespace

char MD2App::overlayText[256];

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

void MD2App::Render()
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

    glLoadIdentity();
    glTranslatef(0.0f, 0.0f, -cameraDistance);
    glRotatef(cameraPitch, 1.0f, 0.0f, 0.0f);
    glRotatef(cameraYaw, 0.0f, 1.0f, 0.0f);

    glPolygonMode(GL_FRONT_AND_BACK, wireframe ? GL_LINE : GL_FILL);
    SetCapability(GL_TEXTURE_2D, textures);
    SetCapability(GL_LIGHTING, lighting);
    SetCapability(GL_FOG, fog);

    if (floorOn) {
        if (shadow || reflection) {
            BeginStencilMask(stencilReference);
            DrawFloor(1);
            BeginStencilTest(stencilReference);
            if (reflection)
                DrawModels(1);
        }
        DrawFloor(0);
        if (shadow)
            DrawShadow();
        glDisable(GL_STENCIL_TEST);
        glDisable(GL_BLEND);
    }

    DrawModels(0);

    if (animInfo)
        DrawOverlay();

    glFlush();
}

void MD2App::DrawModels(int mirrored)
{
    glPushMatrix();
    if (mirrored)
        floorPlane.ApplyReflection();
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    // A weapon whose frame lags behind (its own frames ran out) is left out.
    if (modelAnim.GetCurrentFrame() == weaponAnim.GetCurrentFrame()) {
        glBindTexture(GL_TEXTURE_2D, weaponSkin);
        weaponAnim.Draw();
    }
    glBindTexture(GL_TEXTURE_2D, modelSkin);
    modelAnim.Draw();
    glPopMatrix();
}

void MD2App::DrawFloor(int maskOnly)
{
    glPushAttrib(GL_ENABLE_BIT);
    if (!maskOnly) {
        glColor4f(10.0f, 10.0f, 10.0f, 0.4f);
        glBindTexture(GL_TEXTURE_2D, floorTexture);
        glEnable(GL_BLEND);
    }
    // The quad runs counter-clockwise seen from above: from below it is culled.
    glEnable(GL_CULL_FACE);

    const float y = floorPlane.d;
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

void MD2App::DrawShadow()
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
    glMultMatrixf(shadowMatrix);
    modelAnim.Draw();
    glPopMatrix();
    glPopAttrib();
}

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
