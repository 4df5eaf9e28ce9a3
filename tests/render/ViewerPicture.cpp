// viewer_picture: the viewer's own first picture at start-up, with the
// overlay off, read back before the swap and written as a binary PPM:
//   viewer_picture OUT.ppm
// The viewer starts hidden with its embedded default assets; nothing is
// advanced, so the models show frame 0 as the render of frame 0 does.
#include <windows.h>

#include <GL/gl.h>

#include <cstdio>
#include <vector>

#include "viewer/MD2App.h"

namespace {

MD2App viewer;

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: viewer_picture OUT.ppm\n");
        return 2;
    }
    if (!viewer.Create(GetModuleHandleA(NULL), SW_HIDE, const_cast<LPSTR>(""))) {
        std::fprintf(stderr, "viewer_picture: the viewer did not start\n");
        return 1;
    }
    RECT client = {};
    GetClientRect(viewer.window, &client);
    const int width = client.right, height = client.bottom;

    wglMakeCurrent(viewer.deviceContext, viewer.renderContext);
    viewer.animInfo = 0;
    viewer.Render();
    std::vector<unsigned char> rgb(3 * static_cast<size_t>(width) * height);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    wglMakeCurrent(NULL, NULL);

    FILE* file = std::fopen(argv[1], "wb");
    if (!file)
        return 1;
    std::fprintf(file, "P6\n%d %d\n255\n", width, height);
    for (int y = height - 1; y >= 0; --y)
        std::fwrite(&rgb[3 * static_cast<size_t>(y) * width], 1, 3 * static_cast<size_t>(width), file);
    const bool written = std::fclose(file) == 0;
    SendMessageA(viewer.window, WM_CLOSE, 0, 0);
    return written ? 0 : 1;
}
