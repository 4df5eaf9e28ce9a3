// Device contexts: a window's own DC (its OpenGL drawable), memory DCs for
// rasterising fonts, and the screen's DC.
#pragma once

#include <windows.h>

#include <memory>

namespace platform {

struct Window;

enum class DeviceKind { Window, Memory, Screen };

struct DeviceContext {
    DeviceKind kind = DeviceKind::Memory;
    HWND window = NULL;
    HGDIOBJ font = NULL;
};

std::shared_ptr<DeviceContext> FindDeviceContext(HDC dc);
// Sets ERROR_INVALID_HANDLE when `dc` names no device context.
std::shared_ptr<DeviceContext> FindDeviceContextOrFail(HDC dc);
// The window's own device context, made on first use (every class is CS_OWNDC here).
HDC WindowDeviceContext(Window& window);
void ReleaseWindowDeviceContext(Window& window);
// The window a window DC draws on, or null.
std::shared_ptr<Window> WindowOfDeviceContext(HDC dc);

} // namespace platform
