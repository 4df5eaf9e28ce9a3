// The fixture of the layer's conformance tests: window classes whose
// procedure records every message and lets a test answer chosen ones, and
// bounded message pumps to wait with. Win32 calls only, so that the same
// tests run against real Win32.
#pragma once

#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tests/platform/MessageLog.h"

class PlatformTest : public ::testing::Test {
protected:
    static const char* const className;

    void SetUp() override;
    void TearDown() override;

    HWND CreateTestWindow(DWORD style = WS_OVERLAPPEDWINDOW, DWORD exStyle = 0, int width = 240, int height = 180,
                          LPVOID param = NULL);
    // Shown, in the foreground, painted once and with its queue drained.
    HWND CreateShownWindow(DWORD style = WS_OVERLAPPEDWINDOW, int width = 240, int height = 180);

    // `message` goes to `handler` instead of DefWindowProcA.
    void On(UINT message, std::function<LRESULT(HWND, WPARAM, LPARAM)> handler);

    // A class of the recording procedure besides the test class; its windows
    // go and it is unregistered when the test ends.
    void RegisterRecordingClass(const char* name, UINT style);

    // Dispatches messages until `done` holds; false when `milliseconds` pass first.
    bool PumpUntil(const std::function<bool()>& done, DWORD milliseconds = 5000);
    // Dispatches the messages there are now.
    void PumpPending();

    // What the windows of the recording procedure received.
    MessageLog recorded;

    // The recording procedure, for a test's own window classes.
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

private:
    static PlatformTest* current;
    std::map<UINT, std::function<LRESULT(HWND, WPARAM, LPARAM)>> handlers;
    std::vector<HWND> windows;
    std::vector<std::string> classes;
};

// Presses and releases keys as a user would: through keybd_event, with the
// extended-key flag for the keys a keyboard marks so.
void PressKey(BYTE virtualKey);
void HoldKey(BYTE virtualKey);
void ReleaseKey(BYTE virtualKey);
