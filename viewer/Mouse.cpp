// MD2App's mouse: dragging with the left button turns the camera as the arrow
// keys do (across for Left/Right, up and down for Up/Down), the wheel zooms
// in the steps of the zoom commands, and a double click resets the view.
#include "viewer/MD2App.h"

#include "viewer/resources/resource.h"

namespace {

// Degrees of camera turn per pixel dragged.
const float dragTurn = 0.5f;
const float pitchLimit = 90.0f;
// The wheel's delta for one notch.
const int wheelNotch = 120;

// The signed client coordinates packed in a mouse message's lParam.
int PointerX(LPARAM lParam) { return static_cast<short>(LOWORD(lParam)); }

int PointerY(LPARAM lParam) { return static_cast<short>(HIWORD(lParam)); }

} // namespace

void MD2App::BeginDrag(HWND hwnd, LPARAM lParam)
{
    dragging = 1;
    dragX = PointerX(lParam);
    dragY = PointerY(lParam);
    // The drag goes on when the pointer leaves the window.
    SetCapture(hwnd);
}

// The scene follows the pointer: dragging right turns it as Left does,
// dragging down as Up does; the pitch stays within ±90 degrees.
void MD2App::ContinueDrag(WPARAM wParam, LPARAM lParam)
{
    if (!dragging)
        return;
    // The button came up where no message told this window, as when the
    // capture was taken away.
    if (!(wParam & MK_LBUTTON)) {
        EndDrag();
        return;
    }
    const int x = PointerX(lParam);
    const int y = PointerY(lParam);
    cameraYaw += dragTurn * static_cast<float>(x - dragX);
    cameraPitch += dragTurn * static_cast<float>(y - dragY);
    if (cameraPitch > pitchLimit)
        cameraPitch = pitchLimit;
    else if (cameraPitch < -pitchLimit)
        cameraPitch = -pitchLimit;
    dragX = x;
    dragY = y;
}

void MD2App::EndDrag()
{
    if (!dragging)
        return;
    dragging = 0;
    ReleaseCapture();
}

// Another window took the capture: the drag ends without releasing it.
void MD2App::LoseDrag(HWND newCapture)
{
    if (newCapture != window)
        dragging = 0;
}

// Each notch away from the user zooms in, each toward the user zooms out;
// finer wheels add up to a notch first.
void MD2App::ZoomWithWheel(WPARAM wParam)
{
    wheelTurn += static_cast<short>(HIWORD(wParam));
    for (; wheelTurn >= wheelNotch; wheelTurn -= wheelNotch)
        SendMessageA(window, WM_COMMAND, MAKEWPARAM(IDM_ZOOMIN, 0), 0);
    for (; wheelTurn <= -wheelNotch; wheelTurn += wheelNotch)
        SendMessageA(window, WM_COMMAND, MAKEWPARAM(IDM_ZOOMOUT, 0), 0);
}

void MD2App::ResetViewWithDoubleClick() { SendMessageA(window, WM_COMMAND, MAKEWPARAM(IDM_RESETVIEW, 0), 0); }
