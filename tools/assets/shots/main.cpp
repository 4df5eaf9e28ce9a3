// md2shots: pictures of the default assets drawn by the viewer itself, in a
// hidden window with its OpenGL context, read back before the swap.
//   md2shots <folder>   writes frame-<nnn>-<name>.ppm for the contact sheet
#include <windows.h>

#include <GL/gl.h>

#include <cstdio>
#include <string>
#include <vector>

#include "viewer/MD2App.h"

namespace {

// Frames of the contact sheet: six from each sequence of the default model.
const int kSheetFrames[] = {
    0,   8,   16,  24,  32,  39,  // stand
    40,  41,  42,  43,  44,  45,  // run
    46,  47,  48,  49,  50,  52,  // attack
    55,  59,  63,  54,  58,  62,  // pain
    66,  67,  68,  69,  70,  71,  // jump
    73,  74,  75,  76,  78,  80,  // flip
    85,  86,  87,  91,  92,  94,  // salute
    96,  98,  101, 102, 104, 108, // taunt
    113, 114, 115, 116, 118, 121, // wave
    124, 125, 126, 127, 130, 133, // point
    136, 138, 142, 150, 153, 163, // death
};

MD2App viewer;

bool SavePicture(const std::string& path)
{
    RECT client = {};
    GetClientRect(viewer.window, &client);
    const int width = client.right - client.left, height = client.bottom - client.top;
    std::vector<unsigned char> rgb(3 * static_cast<size_t>(width) * height);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    std::fprintf(file, "P6\n%d %d\n255\n", width, height);
    for (int y = height - 1; y >= 0; --y)
        std::fwrite(&rgb[3 * static_cast<size_t>(y) * width], 1, 3 * static_cast<size_t>(width), file);
    return std::fclose(file) == 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: md2shots <folder>\n");
        return 2;
    }
    const std::string folder = argv[1];
    if (!viewer.Create(GetModuleHandleA(NULL), SW_HIDE, const_cast<LPSTR>(""))) {
        std::fprintf(stderr, "md2shots: the viewer did not start\n");
        return 1;
    }
    SendMessageA(viewer.window, WM_SIZE, 0, 0); // a hidden window gets no size message of its own

    wglMakeCurrent(viewer.deviceContext, viewer.renderContext);
    bool ok = true;
    // The sheet looks at the figure from a little to its left and above.
    viewer.animInfo = 0;
    viewer.cameraYaw = -62.0f;
    viewer.cameraPitch = 8.0f;
    for (int frame : kSheetFrames) {
        viewer.modelAnim.Interpolate(frame, frame, 0.0f);
        if (!viewer.weaponAnim.Interpolate(frame, frame, 0.0f)) viewer.weaponAnim.Interpolate(0, 0, 0.0f);
        viewer.Render();
        char name[17];
        viewer.model.GetFrameName(frame, name);
        char file[64];
        std::snprintf(file, sizeof file, "/frame-%03d-%s.ppm", frame, name);
        ok = SavePicture(folder + file) && ok;
    }
    wglMakeCurrent(NULL, NULL);
    SendMessageA(viewer.window, WM_CLOSE, 0, 0);
    return ok ? 0 : 1;
}
