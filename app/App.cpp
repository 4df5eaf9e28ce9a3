// The application frame: entry point, window and context set-up, the idle-time
// message loop, the default window procedure and the About box.
#include "app/App.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include "app/AppResources.h"

App* theApp = NULL;

namespace {

const char* const windowClassName = "MD2WindowClass";
const char* const windowTitle = "MD2";

} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int showCommand)
{
    return theApp->Run(instance, showCommand, commandLine);
}

LRESULT CALLBACK StaticWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return theApp->WndProc(window, message, wParam, lParam);
}

INT_PTR CALLBACK AboutDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG:
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
            EndDialog(dialog, LOWORD(wParam));
            return TRUE;
        }
        break;
    }
    return FALSE;
}

App::App()
    : frameCount(0),
      instance(NULL),
      accelerators(NULL),
      window(NULL),
      deviceContext(NULL),
      renderContext(NULL),
      fieldOfView(30.0f),
      nearPlane(0.1f),
      farPlane(20.0f),
      exitCodeWithoutWindow(0)
{
    theApp = this;
}

App::~App() { }

int App::Update() { return 1; }

void App::SetFrameRate(float) { }

int App::OnCommand(WORD, WORD) { return 1; }

void App::OnExit() { }

void App::DrawFrame()
{
    wglMakeCurrent(deviceContext, renderContext);
    Render();
    SwapBuffers(deviceContext);
    wglMakeCurrent(NULL, NULL);
}

void App::OnPaint(HDC) { DrawFrame(); }

void App::DescribeWindow(WNDCLASSEXA& windowClass, DWORD& style, DWORD& exStyle, int& x, int& y, int& width,
                         int& height)
{
    windowClass.style = CS_VREDRAW | CS_HREDRAW | CS_OWNDC;
    windowClass.lpfnWndProc = StaticWndProc;
    windowClass.cbClsExtra = 0;
    windowClass.cbWndExtra = 0;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(IDI_MD2));
    windowClass.hCursor = LoadCursorA(NULL, IDC_ARROW);
    windowClass.hbrBackground = NULL;
    windowClass.lpszMenuName = MAKEINTRESOURCEA(IDC_MD2);
    windowClass.hIconSm =
        static_cast<HICON>(LoadImageA(instance, MAKEINTRESOURCEA(IDI_MD2), IMAGE_ICON, 16, 16, LR_DEFAULTCOLOR));
    style = WS_OVERLAPPEDWINDOW;
    exStyle = WS_EX_APPWINDOW;
    x = CW_USEDEFAULT;
    y = CW_USEDEFAULT;
    width = CW_USEDEFAULT;
    height = CW_USEDEFAULT;
}

void App::DescribePixelFormat(PIXELFORMATDESCRIPTOR& descriptor)
{
    descriptor.nVersion = 1;
    descriptor.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    descriptor.iPixelType = PFD_TYPE_RGBA;
    descriptor.cColorBits = 24;
    descriptor.cDepthBits = 16;
    descriptor.iLayerType = PFD_MAIN_PLANE;
}

int App::Create(HINSTANCE module, int showCommand, LPSTR)
{
    instance = module;

    WNDCLASSEXA windowClass = {};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpszClassName = windowClassName;
    DWORD style = 0;
    DWORD exStyle = 0;
    int x = 0, y = 0, width = 0, height = 0;
    DescribeWindow(windowClass, style, exStyle, x, y, width, height);
    windowClass.style |= CS_OWNDC;
    if (!RegisterClassExA(&windowClass))
        return 0;

    accelerators = LoadAcceleratorsA(instance, MAKEINTRESOURCEA(IDC_MD2));

    window =
        CreateWindowExA(exStyle, windowClassName, windowTitle, style, x, y, width, height, NULL, NULL, instance, NULL);
    if (!window)
        return 0;

    if (!CreateContext()) {
        SendMessageA(window, WM_CLOSE, 0, 0);
        return 0;
    }

    ShowWindow(window, showCommand);
    UpdateWindow(window);
    return 1;
}

int App::CreateContext()
{
    PIXELFORMATDESCRIPTOR descriptor = {};
    descriptor.nSize = sizeof(descriptor);
    DescribePixelFormat(descriptor);

    deviceContext = GetDC(window);
    int format = ChoosePixelFormat(deviceContext, &descriptor);
    SetPixelFormat(deviceContext, format, &descriptor);
    renderContext = wglCreateContext(deviceContext);

    wglMakeCurrent(deviceContext, renderContext);
    int initialised = Init();
    wglMakeCurrent(NULL, NULL);
    if (!initialised)
        return 0;

    RECT client = {};
    GetClientRect(window, &client);
    if (client.right - client.left != 0 && client.bottom - client.top != 0 && window)
        SetProjection(fieldOfView, nearPlane, farPlane);

    frameCount = 0;
    SetTimer(window, frameRateTimer, frameRatePeriod, NULL);
    SetFrameRate(0.0f);
    return 1;
}

void App::DestroyContext()
{
    wglMakeCurrent(deviceContext, renderContext);
    Shutdown();
    wglMakeCurrent(NULL, NULL);
    wglDeleteContext(renderContext);
    ReleaseDC(window, deviceContext);
    deviceContext = NULL;
}

int App::Run(HINSTANCE module, int showCommand, LPSTR commandLine)
{
    if (!Create(module, showCommand, commandLine))
        return exitCodeWithoutWindow;

    MSG msg = {};
    for (;;) {
        if (PeekMessageA(&msg, NULL, 0, 0, PM_NOREMOVE)) {
            if (!GetMessageA(&msg, NULL, 0, 0))
                break;
            if (!TranslateAcceleratorA(msg.hwnd, accelerators, &msg)) {
                TranslateMessage(&msg);
                DispatchMessageA(&msg);
            }
        } else if (Update()) {
            DrawFrame();
            ++frameCount;
        }
    }

    OnExit();
    return static_cast<int>(msg.wParam);
}

void App::SetProjection(float fieldOfViewDegrees, float nearDistance, float farDistance)
{
    fieldOfView = fieldOfViewDegrees;
    nearPlane = nearDistance;
    farPlane = farDistance;

    wglMakeCurrent(deviceContext, renderContext);
    RECT client = {};
    GetClientRect(window, &client);
    int width = client.right - client.left;
    int height = client.bottom - client.top;
    float aspect = static_cast<float>(width) / static_cast<float>(height);

    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(fieldOfView, aspect, nearPlane, farPlane);
    glViewport(client.left, client.top, width, height);
    glMatrixMode(GL_MODELVIEW);
    wglMakeCurrent(NULL, NULL);
}

void App::OnSize(int width, int height)
{
    if (width != 0 && height != 0 && window)
        SetProjection(fieldOfView, nearPlane, farPlane);
}

int App::ShowAbout()
{
    return static_cast<int>(DialogBoxParamA(instance, MAKEINTRESOURCEA(IDD_ABOUTBOX), window, AboutDialogProc, 0));
}

void App::OnFrameRateTick()
{
    double rate = static_cast<double>(frameCount) * 1000.0 / frameRatePeriod;
    SetFrameRate(static_cast<float>(rate));
    frameCount = 0;
}

LRESULT App::WndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_DESTROY:
        DestroyContext();
        PostQuitMessage(0);
        return 0;
    case WM_SIZE:
        OnSize(LOWORD(lParam), HIWORD(lParam));
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        BeginPaint(hwnd, &paint);
        OnPaint(paint.hdc);
        EndPaint(hwnd, &paint);
        ++frameCount;
        return 0;
    }
    case WM_CLOSE:
        DestroyWindow(window);
        window = NULL;
        return 0;
    case WM_COMMAND:
        if (OnCommand(LOWORD(wParam), HIWORD(wParam)))
            return 0;
        return DefWindowProcA(hwnd, message, wParam, lParam);
    case WM_TIMER:
        if (wParam == frameRateTimer)
            OnFrameRateTick();
        return 0;
    default:
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}
