// The application frame through a recording App: start-up order, projection on
// resize, the frame-rate tick, failed start-up and the message loop.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include "offscreen/WindowContext.h"

#include <string>
#include <vector>

#include "app/App.h"
#include "viewer/resources/resource.h"

namespace {

// Records the virtual calls and messages the frame hands to its derived class.
class RecordingApp : public App {
public:
    std::vector<std::string> calls;
    std::vector<float> frameRates;
    int initResult = 1;
    int renders = 0;
    int updates = 0;
    int closeAfterUpdates = -1;       // post WM_CLOSE from this update on
    bool sizeFromCreate = false;      // send WM_SIZE to itself inside WM_CREATE
    HGLRC contextDuringCreate = NULL; // current context seen after that WM_SIZE
    bool visibleAtFirstFrameRate = true;

    void Render() override
    {
        ++renders;
        glClear(GL_COLOR_BUFFER_BIT);
    }
    void Shutdown() override { calls.push_back("Shutdown"); }
    int Init() override
    {
        calls.push_back(wglGetCurrentContext() ? "Init(current)" : "Init(no context)");
        return initResult;
    }
    int Update() override
    {
        ++updates;
        if (closeAfterUpdates >= 0 && updates >= closeAfterUpdates)
            PostMessageA(window, WM_CLOSE, 0, 0);
        return 1;
    }
    void SetFrameRate(float rate) override
    {
        if (frameRates.empty())
            visibleAtFirstFrameRate = IsWindowVisible(window) != 0;
        frameRates.push_back(rate);
        calls.push_back("SetFrameRate");
    }
    void DescribeWindow(WNDCLASSEXA& windowClass, DWORD& style, DWORD& exStyle, int& x, int& y, int& width,
                        int& height) override
    {
        calls.push_back("DescribeWindow");
        App::DescribeWindow(windowClass, style, exStyle, x, y, width, height);
    }
    void DescribePixelFormat(PIXELFORMATDESCRIPTOR& descriptor) override
    {
        calls.push_back("DescribePixelFormat");
        App::DescribePixelFormat(descriptor);
        descriptor.cStencilBits = 8;
    }
    void OnExit() override { calls.push_back("OnExit"); }
    LRESULT WndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override
    {
        switch (message) {
        case WM_CREATE:
            calls.push_back("WM_CREATE");
            if (sizeFromCreate) {
                SendMessageA(hwnd, WM_SIZE, 0, MAKELPARAM(200, 100));
                contextDuringCreate = wglGetCurrentContext();
            }
            break;
        case WM_SIZE:
            calls.push_back("WM_SIZE");
            break;
        case WM_DESTROY:
            calls.push_back("WM_DESTROY");
            break;
        }
        return App::WndProc(hwnd, message, wParam, lParam);
    }

    int IndexOf(const std::string& call) const
    {
        for (size_t i = 0; i < calls.size(); ++i)
            if (calls[i] == call)
                return static_cast<int>(i);
        return -1;
    }
};

// Handles what is queued, so no test sees another's messages. Dispatching
// matters: a WM_PAINT taken without BeginPaint would come back forever.
void DrainQueue()
{
    MSG msg;
    for (int i = 0; i < 1000 && PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE); ++i)
        DispatchMessageA(&msg);
}

// A context of the test's own on a hidden window, to see what the frame
// does to whatever context is current.
struct OwnContext {
    HWND window = NULL;
    HDC dc = NULL;
    HGLRC context = NULL;

    OwnContext()
    {
        WNDCLASSEXA windowClass = {};
        windowClass.cbSize = sizeof(windowClass);
        windowClass.style = CS_OWNDC;
        windowClass.lpfnWndProc = DefWindowProcA;
        windowClass.hInstance = GetModuleHandleA(NULL);
        windowClass.lpszClassName = "FrameTestContext";
        RegisterClassExA(&windowClass);
        window = CreateWindowExA(0, "FrameTestContext", "context", WS_OVERLAPPEDWINDOW, 0, 0, 64, 64, NULL, NULL,
                                 windowClass.hInstance, NULL);
        offscreen::WindowContext made;
        offscreen::CreateContext(window, made);
        dc = made.deviceContext;
        context = made.renderContext;
    }
    ~OwnContext()
    {
        wglMakeCurrent(NULL, NULL);
        wglDeleteContext(context);
        ReleaseDC(window, dc);
        DestroyWindow(window);
        UnregisterClassA("FrameTestContext", GetModuleHandleA(NULL));
        DrainQueue();
    }
};

class FrameTest : public ::testing::Test {
protected:
    RecordingApp app;

    int Start() { return app.Create(GetModuleHandleA(NULL), SW_SHOWNORMAL, const_cast<LPSTR>("")); }

    void TearDown() override
    {
        if (app.window)
            SendMessageA(app.window, WM_CLOSE, 0, 0);
        DrainQueue();
        UnregisterClassA("MD2WindowClass", GetModuleHandleA(NULL));
    }

    void Current() { wglMakeCurrent(app.deviceContext, app.renderContext); }

    std::vector<GLint> Viewport()
    {
        Current();
        GLint viewport[4] = {};
        glGetIntegerv(GL_VIEWPORT, viewport);
        wglMakeCurrent(NULL, NULL);
        return std::vector<GLint>(viewport, viewport + 4);
    }
};

TEST_F(FrameTest, StartUpRunsInOrderAndReportsZeroRateBeforeShowing)
{
    ASSERT_EQ(1, Start());

    const std::vector<std::string> expectedOrder = {"DescribeWindow", "WM_CREATE",    "DescribePixelFormat",
                                                    "Init(current)",  "SetFrameRate", "WM_SIZE"};
    int previous = -1;
    for (const std::string& call : expectedOrder) {
        int index = app.IndexOf(call);
        EXPECT_GT(index, previous) << call << " out of order";
        previous = index;
    }
    ASSERT_FALSE(app.frameRates.empty());
    EXPECT_EQ(0.0f, app.frameRates[0]);
    EXPECT_FALSE(app.visibleAtFirstFrameRate);
    EXPECT_TRUE(IsWindowVisible(app.window));
    EXPECT_EQ(NULL, wglGetCurrentContext()) << "the frame releases the context after start-up";

    char title[16] = {};
    GetWindowTextA(app.window, title, sizeof(title));
    EXPECT_STREQ("MD2", title);
    EXPECT_EQ(app.window, FindWindowA("MD2WindowClass", "MD2"));
    EXPECT_NE(static_cast<HMENU>(NULL), GetMenu(app.window)) << "the class menu becomes the menu bar";
}

TEST_F(FrameTest, ProjectionFollowsTheClientArea)
{
    ASSERT_EQ(1, Start());
    RECT client = {};
    GetClientRect(app.window, &client);
    EXPECT_EQ((std::vector<GLint>{0, 0, client.right, client.bottom}), Viewport());

    Current();
    GLfloat projection[16];
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    wglMakeCurrent(NULL, NULL);
    // gluPerspective(30, aspect, 0.1, 20): f = cot(15 degrees).
    const float f = 3.7320508f;
    EXPECT_NEAR(f, projection[5], 1e-4);
    EXPECT_NEAR(f * client.bottom / client.right, projection[0], 1e-4);
    EXPECT_NEAR(-(20.0f + 0.1f) / (20.0f - 0.1f), projection[10], 1e-5);
}

TEST_F(FrameTest, SizeWithZeroWidthOrHeightLeavesProjectionAlone)
{
    ASSERT_EQ(1, Start());
    Current();
    glViewport(1, 2, 3, 4);
    wglMakeCurrent(NULL, NULL);

    SendMessageA(app.window, WM_SIZE, SIZE_MINIMIZED, MAKELPARAM(0, 0));
    SendMessageA(app.window, WM_SIZE, 0, MAKELPARAM(0, 300));
    SendMessageA(app.window, WM_SIZE, 0, MAKELPARAM(300, 0));
    EXPECT_EQ((std::vector<GLint>{1, 2, 3, 4}), Viewport());

    SendMessageA(app.window, WM_SIZE, 0, MAKELPARAM(300, 300));
    RECT client = {};
    GetClientRect(app.window, &client);
    EXPECT_EQ((std::vector<GLint>{0, 0, client.right, client.bottom}), Viewport())
        << "a non-empty size rebuilds the viewport from the client rectangle";
}

TEST_F(FrameTest, SizeDuringWindowCreationChangesNothing)
{
    OwnContext own;
    ASSERT_TRUE(wglMakeCurrent(own.dc, own.context));
    glViewport(1, 2, 3, 4);
    app.sizeFromCreate = true;

    ASSERT_EQ(1, Start());
    EXPECT_EQ(own.context, app.contextDuringCreate) << "no context was made current or released";

    wglMakeCurrent(own.dc, own.context);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ((std::vector<GLint>{1, 2, 3, 4}), std::vector<GLint>(viewport, viewport + 4));
    wglMakeCurrent(NULL, NULL);
}

TEST_F(FrameTest, FrameRateTickCountsIdleAndPaintFrames)
{
    ASSERT_EQ(1, Start());
    app.frameRates.clear();

    app.frameCount = 0;
    int rendersBefore = app.renders;
    SendMessageA(app.window, WM_PAINT, 0, 0);
    SendMessageA(app.window, WM_PAINT, 0, 0);
    EXPECT_EQ(2u, app.frameCount);
    EXPECT_EQ(rendersBefore + 2, app.renders);

    app.frameCount += 3; // three idle-time frames
    SendMessageA(app.window, WM_TIMER, 7, 0);
    EXPECT_TRUE(app.frameRates.empty()) << "another timer is ignored";
    EXPECT_EQ(5u, app.frameCount);

    SendMessageA(app.window, WM_TIMER, App::frameRateTimer, 0);
    ASSERT_EQ(1u, app.frameRates.size());
    EXPECT_EQ(5.0f, app.frameRates[0]);
    EXPECT_EQ(0u, app.frameCount);

    SendMessageA(app.window, WM_TIMER, App::frameRateTimer, 0);
    ASSERT_EQ(2u, app.frameRates.size());
    EXPECT_EQ(0.0f, app.frameRates[1]) << "a second without frames reports 0";
}

TEST_F(FrameTest, FailedInitShutsDownWithoutRenderingOrLooping)
{
    app.initResult = 0;
    EXPECT_EQ(0, app.Run(GetModuleHandleA(NULL), SW_SHOWNORMAL, const_cast<LPSTR>("")));

    EXPECT_NE(-1, app.IndexOf("Shutdown"));
    EXPECT_NE(-1, app.IndexOf("WM_DESTROY"));
    EXPECT_EQ(-1, app.IndexOf("OnExit")) << "Run returns before the loop";
    EXPECT_EQ(0, app.renders);
    EXPECT_EQ(0, app.updates);
    EXPECT_EQ(static_cast<HWND>(NULL), app.window);

    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, NULL, WM_QUIT, WM_QUIT, PM_REMOVE)) << "WM_QUIT was posted";
    EXPECT_EQ(0u, msg.wParam);
}

TEST_F(FrameTest, LoopDrawsOnIdleAndEndsWithExitCodeZero)
{
    app.closeAfterUpdates = 5;
    EXPECT_EQ(0, app.Run(GetModuleHandleA(NULL), SW_SHOWNORMAL, const_cast<LPSTR>("")));

    EXPECT_GE(app.updates, 5);
    EXPECT_GE(app.renders, 5) << "each update that returns 1 draws a frame";
    int shutdown = app.IndexOf("Shutdown");
    int onExit = app.IndexOf("OnExit");
    ASSERT_NE(-1, shutdown);
    EXPECT_GT(onExit, shutdown) << "OnExit runs after the loop ends";
    EXPECT_EQ(static_cast<HWND>(NULL), app.window);
}

// Closes the About box from inside its modal loop, as a user pressing OK would.
void CALLBACK PressOkInAbout(HWND, UINT, UINT_PTR id, DWORD)
{
    HWND about = FindWindowA(NULL, "About");
    if (about) {
        KillTimer(NULL, id);
        PostMessageA(about, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    }
}

TEST_F(FrameTest, AboutBoxRunsModallyUntilOk)
{
    ASSERT_EQ(1, Start());
    SetTimer(NULL, 0, 50, PressOkInAbout);
    EXPECT_EQ(IDOK, app.ShowAbout());
    EXPECT_EQ(static_cast<HWND>(NULL), FindWindowA(NULL, "About")) << "the dialog is gone";
}

TEST(AboutDialogProcTest, EndsOnOkAndCancelOnly)
{
    EXPECT_EQ(TRUE, AboutDialogProc(NULL, WM_INITDIALOG, 0, 0));
    EXPECT_EQ(FALSE, AboutDialogProc(NULL, WM_COMMAND, MAKEWPARAM(IDM_ABOUT, 0), 0));
    EXPECT_EQ(FALSE, AboutDialogProc(NULL, WM_TIMER, 1, 0));
}

} // namespace
