// The viewer test harness.
#include "tests/viewer/ViewerHarness.h"

#include <GL/glu.h>

#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

const unsigned char* Picture::At(int x, int yFromTop) const
{
    const int row = height - 1 - yFromTop;
    return &rgb[3 * (static_cast<size_t>(row) * width + x)];
}

double Picture::MeanChannel(int x, int yFromTop, int radius, int channel) const
{
    double sum = 0;
    int count = 0;
    for (int dy = -radius; dy <= radius; ++dy) {
        for (int dx = -radius; dx <= radius; ++dx) {
            const int px = x + dx, py = yFromTop + dy;
            if (px < 0 || py < 0 || px >= width || py >= height)
                continue;
            sum += At(px, py)[channel];
            ++count;
        }
    }
    return count ? sum / count : 0.0;
}

double Picture::Mean(int x, int yFromTop, int radius) const
{
    return (MeanChannel(x, yFromTop, radius, 0) + MeanChannel(x, yFromTop, radius, 1) +
            MeanChannel(x, yFromTop, radius, 2)) /
           3.0;
}

int Picture::CountBrighter(int left, int top, int w, int h, int threshold) const
{
    int count = 0;
    for (int y = std::max(top, 0); y < std::min(top + h, height); ++y) {
        for (int x = std::max(left, 0); x < std::min(left + w, width); ++x) {
            const unsigned char* p = At(x, y);
            if (p[0] > threshold || p[1] > threshold || p[2] > threshold)
                ++count;
        }
    }
    return count;
}

int Picture::CountDifferent(const Picture& other, int tolerance) const
{
    if (other.width != width || other.height != height)
        return width * height;
    int count = 0;
    for (size_t i = 0; i + 2 < rgb.size(); i += 3) {
        for (int c = 0; c < 3; ++c) {
            if (std::abs(rgb[i + c] - other.rgb[i + c]) > tolerance) {
                ++count;
                break;
            }
        }
    }
    return count;
}

void Picture::SavePpm(const std::string& path) const
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return;
    std::fprintf(file, "P6\n%d %d\n255\n", width, height);
    for (int y = 0; y < height; ++y)
        std::fwrite(At(0, y), 1, 3 * static_cast<size_t>(width), file);
    std::fclose(file);
}

uint32_t EmbeddedFrameCount(WORD id)
{
    ondo::MD2Model model;
    model.LoadFromResource(MAKEINTRESOURCEA(id), "MD2", GetModuleHandleA(NULL), 0.03f);
    return model.GetFrameCount();
}

void DrainMessages()
{
    MSG msg;
    while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
    }
}

int ViewerTest::Start(const std::vector<std::string>& arguments)
{
    // The viewer reads the run-time library's argument vector during Init.
    std::vector<std::string> storage = {"md2stage"};
    storage.insert(storage.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& argument : storage)
        argv.push_back(&argument[0]);
    argv.push_back(NULL);
    const int savedArgc = __argc;
    char** const savedArgv = __argv;
    __argc = static_cast<int>(storage.size());
    __argv = argv.data();

#ifdef _WIN32
    // Under Wine a window shown under the pointer, where an earlier test's
    // mouse input may have left it, does not get the typed keys.
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
#endif
    app.reset(new RecordingViewer);
    const int created = app->Create(GetModuleHandleA(NULL), SW_HIDE, const_cast<LPSTR>(""));

    __argc = savedArgc;
    __argv = savedArgv;
    if (created && app->window)
        SendMessageA(app->window, WM_SIZE, 0, 0); // the hidden window gets no size message of its own
    return created;
}

void ViewerTest::TearDown()
{
    if (app && app->window)
        SendMessageA(app->window, WM_CLOSE, 0, 0);
    DrainMessages();
    UnregisterClassA("MD2WindowClass", GetModuleHandleA(NULL));
    app.reset();
}

void ViewerTest::Command(WORD command) { SendMessageA(app->window, WM_COMMAND, MAKEWPARAM(command, 0), 0); }

void ViewerTest::Key(WPARAM virtualKey) { SendMessageA(app->window, WM_KEYDOWN, virtualKey, 0); }

bool ViewerTest::Checked(WORD command) const
{
    return (GetMenuState(GetMenu(app->window), command, MF_BYCOMMAND) & MF_CHECKED) != 0;
}

void ViewerTest::MakeCurrent() { wglMakeCurrent(app->deviceContext, app->renderContext); }

void ViewerTest::Release() { wglMakeCurrent(NULL, NULL); }

Picture ViewerTest::RenderPicture()
{
    Picture picture;
    RECT client = {};
    GetClientRect(app->window, &client);
    picture.width = client.right - client.left;
    picture.height = client.bottom - client.top;
    picture.rgb.assign(3 * static_cast<size_t>(picture.width) * picture.height, 0);

    MakeCurrent();
    app->Render();
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, picture.width, picture.height, GL_RGB, GL_UNSIGNED_BYTE, picture.rgb.data());
    Release();

    if (const char* folder = getenv("MD2_VIEWER_PICTURES")) {
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        static int sequence = 0;
        picture.SavePpm(std::string(folder) + "/" + test->test_suite_name() + "." + test->name() + "." +
                        std::to_string(sequence++) + ".ppm");
    }
    return picture;
}

Pixel ViewerTest::Project(float x, float y, float z)
{
    MakeCurrent();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glTranslatef(0.0f, 0.0f, -app->cameraDistance);
    glRotatef(app->cameraPitch, 1.0f, 0.0f, 0.0f);
    glRotatef(app->cameraYaw, 0.0f, 1.0f, 0.0f);
    GLdouble modelview[16], projection[16];
    GLint viewport[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    glPopMatrix();
    Release();

    GLdouble wx = 0, wy = 0, wz = 0;
    gluProject(x, y, z, modelview, projection, viewport, &wx, &wy, &wz);
    return Pixel{static_cast<int>(std::lround(wx)), viewport[3] - 1 - static_cast<int>(std::lround(wy))};
}

void ViewerTest::LoadModel(const std::string& path) { app->LoadModelFile(path.c_str(), app->model, app->modelAnim); }

void ViewerTest::LoadWeapon(const std::string& path) { app->LoadModelFile(path.c_str(), app->weapon, app->weaponAnim); }

bool ViewerTest::SetKeyHeld(BYTE virtualKey, bool held)
{
    if (!IsWindowVisible(app->window))
        ShowWindow(app->window, SW_SHOWNORMAL);
#ifdef _WIN32
    SetForegroundWindow(app->window); // system input goes to the foreground window
#endif
    const bool extended = virtualKey >= VK_PRIOR && virtualKey <= VK_DOWN;
    keybd_event(virtualKey, 0, (held ? 0 : KEYEVENTF_KEYUP) | (extended ? KEYEVENTF_EXTENDEDKEY : 0), 0);
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < 5000) {
        MSG msg;
        while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        if ((GetKeyState(virtualKey) < 0) == held)
            return true;
        Sleep(1);
    }
    return false;
}

std::vector<int> ViewerTest::FirstTexel(GLuint texture)
{
    std::vector<int> texel = {-1, -1, -1};
    MakeCurrent();
    if (glIsTexture(texture)) {
        GLint width = 0, height = 0;
        glBindTexture(GL_TEXTURE_2D, texture);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
        std::vector<unsigned char> pixels(4 * static_cast<size_t>(width) * height);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        if (!pixels.empty())
            texel = {pixels[0], pixels[1], pixels[2]};
    }
    Release();
    return texel;
}

void ViewerTest::DispatchQueued()
{
    MSG msg;
    while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}
