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
const int skinBaseline = 65;

} // namespace

char MD2App::overlayText[256];

void MD2App::Render()
{
    DrawScene(*this);

    if (animInfo)
        DrawOverlay();
    DrawPictureNotice();

    glFlush();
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
        // Only a skin file has a name to show.
        if (!modelSkinPath.empty()) {
            snprintf(overlayText, sizeof(overlayText), "Skin : %s", FileNamePart(modelSkinPath));
            font.Print(overlayText, overlayLeft, clientHeight - skinBaseline, clientWidth, clientHeight);
        }
    }
    glPopAttrib();
}
