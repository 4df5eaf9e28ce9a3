// F12: a picture of the view. The scene is drawn once more into the back
// buffer, without the text overlay, read back as opaque RGB and saved as a
// new PNG in the user's Pictures folder, named after the model, the sequence
// and the frame. The overlay then says where it went, or why it did not,
// for a few seconds.
#include "viewer/MD2App.h"

#include <algorithm>
#include <vector>

#include "output/PngEncoding.h"
#include "scene/Scene.h"
#include "viewer/ContextScope.h"
#include "viewer/PictureFile.h"

namespace {

const DWORD noticeDuration = 3000; // milliseconds
const int noticeLeft = 5;
const int noticeBaseline = 8; // above the bottom edge

// The rows of a bottom-up read, top row first.
std::vector<unsigned char> TopRowFirst(const std::vector<unsigned char>& bottomUp, int width, int height)
{
    const size_t row = static_cast<size_t>(width) * 3;
    std::vector<unsigned char> topDown(bottomUp.size());
    for (int y = 0; y < height; ++y)
        std::copy_n(&bottomUp[static_cast<size_t>(height - 1 - y) * row], row, &topDown[static_cast<size_t>(y) * row]);
    return topDown;
}

} // namespace

std::vector<unsigned char> MD2App::ReadScenePixels()
{
    ContextScope context(deviceContext, renderContext);
    DrawScene(*this);
    glFinish();
    std::vector<unsigned char> pixels(static_cast<size_t>(clientWidth) * clientHeight * 3);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, clientWidth, clientHeight, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    glPopClientAttrib();
    return TopRowFirst(pixels, clientWidth, clientHeight);
}

void MD2App::SavePicture()
{
    if (clientWidth <= 0 || clientHeight <= 0) {
        ShowPictureNotice("No picture: the window has no area");
        return;
    }
    const std::string folder = PicturesFolder();
    if (folder.empty()) {
        ShowPictureNotice("No picture: no Pictures folder");
        return;
    }
    const std::vector<unsigned char> png = EncodePngPixels(clientWidth, clientHeight, 3, ReadScenePixels().data());
    const std::string stem = PictureStem(modelPath, modelSequenceName, modelAnim.GetCurrentFrame());
    std::string path;
    DWORD error = ERROR_SUCCESS;
    if (WriteNewPicture(folder, stem, png, path, error))
        ShowPictureNotice("Saved " + path);
    else
        ShowPictureNotice("Picture not saved in " + folder + ": " + DescribeWriteError(error));
}

void MD2App::ShowPictureNotice(const std::string& text)
{
    pictureNotice = text;
    pictureNoticeShownAt = GetTickCount();
}

bool MD2App::PictureNoticeShown() const
{
    return !pictureNotice.empty() && GetTickCount() - pictureNoticeShownAt < noticeDuration;
}

void MD2App::DrawPictureNotice()
{
    if (!PictureNoticeShown())
        return;
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT);
    glLoadIdentity();
    glColor3f(1.0f, 1.0f, 1.0f);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glDisable(GL_FOG);
    font.Print(pictureNotice.c_str(), noticeLeft, noticeBaseline, clientWidth, clientHeight);
    glPopAttrib();
}
