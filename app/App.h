// The application frame: the reusable base of a windowed OpenGL program.
// It owns the main window, its device and rendering contexts, the message
// loop that draws whenever the queue is empty, the once-a-second frame-rate
// tick, the projection that follows the window size, and the About box.
#pragma once

#include <windows.h>

class App {
public:
    App();

    // Draws one frame; called with the rendering context current.
    virtual void Render() = 0;
    // Releases the derived class's OpenGL objects; the context is current.
    virtual void Shutdown() = 0;
    // OpenGL start-up with the context current; 0 aborts start-up.
    virtual int Init() = 0;
    // Called whenever the queue is empty; nonzero draws a frame now.
    virtual int Update();
    // Receives the measured frame rate once a second.
    virtual void SetFrameRate(float framesPerSecond);
    // Handles WM_COMMAND; nonzero means handled.
    virtual int OnCommand(WORD command, WORD notification);
    // Draws one frame for WM_PAINT.
    virtual void OnPaint(HDC paintContext);
    virtual void DescribeWindow(WNDCLASSEXA& windowClass, DWORD& style, DWORD& exStyle, int& x, int& y, int& width,
                                int& height);
    virtual void DescribePixelFormat(PIXELFORMATDESCRIPTOR& descriptor);
    virtual int Create(HINSTANCE module, int showCommand, LPSTR commandLine);
    virtual void OnExit();
    virtual LRESULT WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    virtual ~App();

    int Run(HINSTANCE module, int showCommand, LPSTR commandLine);
    int CreateContext();
    void DestroyContext();
    void SetProjection(float fieldOfViewDegrees, float nearDistance, float farDistance);
    void OnSize(int width, int height);
    int ShowAbout();

    // The frame-rate timer's identifier: all bits set.
    static const UINT_PTR frameRateTimer = ~static_cast<UINT_PTR>(0);
    static const UINT frameRatePeriod = 1000;

    DWORD frameCount;
    HINSTANCE instance;
    HACCEL accelerators;
    HWND window;
    HDC deviceContext;
    HGLRC renderContext;
    float fieldOfView;
    float nearPlane;
    float farPlane;
    // What Run returns when Create declines to start (0 unless a derived
    // class sets another before declining, as for a command line it refuses).
    int exitCodeWithoutWindow;

private:
    void OnFrameRateTick();
    void DrawFrame();
};

// The one application object; its constructor sets this.
extern App* theApp;

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previousInstance, LPSTR commandLine, int showCommand);
LRESULT CALLBACK StaticWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK AboutDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
