// MD2App's framing of the model shown: the rule of md2stage-cli render --fit,
// taken back by the same command, and the view Home returns to.
#include "viewer/MD2App.h"

#include "scene/Framing.h"

namespace {

// Width over height of the window's client area; 1 while it has no size.
float ClientAspect(HWND window)
{
    RECT client = {};
    GetClientRect(window, &client);
    const LONG width = client.right - client.left;
    const LONG height = client.bottom - client.top;
    return width > 0 && height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
}

} // namespace

void MD2App::FrameShownModel()
{
    if (framed)
        return;
    unframedFloorHeight = floorPlane.d;
    const StageFraming framing =
        FrameStage(*this, AllFrames(model).frames, sceneStartYaw, sceneStartPitch, ClientAspect(window));
    framingScale = framing.scale;
    framedCamera = framing.camera;
    framed = 1;
    ResetView();
}

void MD2App::UnframeShownModel()
{
    if (!framed)
        return;
    if (framingScale != 1.0f) {
        ScaleModel(model, modelAnim, 1.0 / framingScale);
        ScaleModel(weapon, weaponAnim, 1.0 / framingScale);
    }
    framingScale = 1.0f;
    floorCentre[0] = 0.0f;
    floorCentre[1] = 0.0f;
    SetFloorHeight(unframedFloorHeight);
    framed = 0;
    ResetView();
}

void MD2App::ToggleFraming()
{
    if (framed)
        UnframeShownModel();
    else
        FrameShownModel();
}

// Models without finite bounds have no framed view: the start view stands in.
void MD2App::ResetView()
{
    if (!framed || framedCamera.distance <= 0.0f) {
        ResetCamera();
        return;
    }
    cameraYaw = framedCamera.yaw;
    cameraPitch = framedCamera.pitch;
    cameraDistance = framedCamera.distance;
    for (int axis = 0; axis < 3; ++axis)
        cameraTarget[axis] = framedCamera.target[axis];
}
