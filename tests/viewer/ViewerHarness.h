// A real MD2App in a hidden window for the scenario and picture tests:
// start-up with chosen command-line arguments, commands sent as messages,
// the menu's check marks, and frames read back before the swap.
#pragma once

#include <gtest/gtest.h>

#include <windows.h>

#include <GL/gl.h>

#include <memory>
#include <string>
#include <vector>

#include "viewer/MD2App.h"

// Pixels of one frame, read from the back buffer.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb; // bottom row first, as glReadPixels gives them

    // Red, green, blue of the pixel at x from the left and y from the top.
    const unsigned char* At(int x, int yFromTop) const;
    // Mean of all three channels over a square of 2 * radius + 1 pixels, 0 to 255.
    double Mean(int x, int yFromTop, int radius) const;
    // Mean of one channel (0 red, 1 green, 2 blue) over the same square.
    double MeanChannel(int x, int yFromTop, int radius, int channel) const;
    // Pixels of the rectangle with any channel above threshold.
    int CountBrighter(int left, int top, int width, int height, int threshold) const;
    // Number of pixels that differ from other's by more than tolerance in a channel.
    int CountDifferent(const Picture& other, int tolerance) const;
    // Writes a binary PPM, for looking at a failing picture.
    void SavePpm(const std::string& path) const;
};

// A window position in pixels, y from the top.
struct Pixel {
    int x;
    int y;
};

// The viewer, recording every command that reaches it. Posted before a modal
// dialog opens, closeDialogMessage reaches it from the dialog's own loop and
// presses OK in the dialog with the given caption.
class RecordingViewer : public MD2App {
public:
    static const UINT closeDialogMessage = WM_APP + 1;

    std::vector<WORD> commands;
    HWND dialogSeen = NULL;

    int OnCommand(WORD command, WORD notification) override
    {
        commands.push_back(command);
        return MD2App::OnCommand(command, notification);
    }

    LRESULT WndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == closeDialogMessage) {
            dialogSeen = FindWindowA(NULL, reinterpret_cast<const char*>(lParam));
            if (dialogSeen)
                SendMessageA(dialogSeen, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
            return 0;
        }
        return MD2App::WndProc(hwnd, message, wParam, lParam);
    }
};

class ViewerTest : public ::testing::Test {
protected:
    std::unique_ptr<RecordingViewer> app;

    // Constructs the viewer (making it theApp) and starts it in a hidden
    // window, with argv[1..] as its command-line arguments.
    int Start(const std::vector<std::string>& arguments = {});
    void TearDown() override;

    void Command(WORD command);
    void Key(WPARAM virtualKey);
    bool Checked(WORD command) const;

    // Draws one frame with the viewer's Render and reads it back before any swap.
    Picture RenderPicture();
    // Where a scene point lands in the window with the viewer's camera.
    Pixel Project(float x, float y, float z);

    // Loads a model file straight into the main model or the weapon.
    void LoadModel(const std::string& path);
    void LoadWeapon(const std::string& path);

    // Presses (held) or releases a key through the system's keyboard input, then
    // dispatches messages until the thread's key state shows it, for at most
    // five seconds. The window is shown for the keys to reach it.
    bool SetKeyHeld(BYTE virtualKey, bool held);

    void MakeCurrent();
    void Release();

    // Red, green and blue of the texture's first texel; all -1 for no texture.
    std::vector<int> FirstTexel(GLuint texture);
    // Dispatches the thread's queued messages, as the message loop would.
    void DispatchQueued();
};

void DrainMessages();

// Frame count of an embedded MD2 resource of the test executable, as the
// viewer loads it (169: default model, 170: default weapon).
uint32_t EmbeddedFrameCount(WORD id);
