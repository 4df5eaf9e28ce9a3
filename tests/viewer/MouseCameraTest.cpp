// The mouse: a left-button drag turns the camera as the arrow keys do, with
// the pointer captured while the button is down; the wheel sends the zoom
// commands a notch at a time within the zoom limits; a double click resets
// the view.
#include "tests/viewer/ViewerHarness.h"

#include <string>

#include "tests/viewer/Fixtures.h"
#include "viewer/resources/resource.h"

namespace {

class MouseCameraTest : public ViewerTest {
protected:
    void Mouse(UINT message, WPARAM buttons, int x, int y)
    {
        SendMessageA(app->window, message, buttons, MAKELPARAM(x, y));
    }
    void Wheel(int delta)
    {
        SendMessageA(app->window, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(static_cast<short>(delta))), 0);
    }
    int CommandsSent(WORD command) const
    {
        int count = 0;
        for (WORD sent : app->commands)
            count += sent == command;
        return count;
    }
};

// Half a degree per pixel: across like Left and Right, up and down like Up and
// Down, the scene following the pointer.
TEST_F(MouseCameraTest, DragTurnsTheCameraAsTheArrowKeysDo)
{
    ASSERT_EQ(1, Start());
    const struct {
        int dx, dy;
        float yaw, pitch;
    } moves[] = {
        {20, 0, 10.0f, 0.0f},   // right: the way Left turns
        {-30, 0, -15.0f, 0.0f}, // left: the way Right turns
        {0, 16, 0.0f, 8.0f},    // down: the way Up turns
        {0, -6, 0.0f, -3.0f},   // up: the way Down turns
        {7, -3, 3.5f, -1.5f},
    };
    for (const auto& move : moves) {
        Command(IDM_RESETVIEW);
        Mouse(WM_LBUTTONDOWN, MK_LBUTTON, 100, 100);
        Mouse(WM_MOUSEMOVE, MK_LBUTTON, 100 + move.dx, 100 + move.dy);
        Mouse(WM_LBUTTONUP, 0, 100 + move.dx, 100 + move.dy);
        EXPECT_EQ(-90.0f + move.yaw, app->cameraYaw) << "drag by " << move.dx << ", " << move.dy;
        EXPECT_EQ(move.pitch, app->cameraPitch) << "drag by " << move.dx << ", " << move.dy;
        EXPECT_EQ(4.5f, app->cameraDistance);
    }

    // The turn follows each move from the last, not from where the drag began.
    Command(IDM_RESETVIEW);
    Mouse(WM_LBUTTONDOWN, MK_LBUTTON, 50, 50);
    for (int x = 52; x <= 60; x += 2)
        Mouse(WM_MOUSEMOVE, MK_LBUTTON, x, 50);
    Mouse(WM_LBUTTONUP, 0, 60, 50);
    EXPECT_EQ(-85.0f, app->cameraYaw);
}

TEST_F(MouseCameraTest, DragKeepsThePitchWithin90Degrees)
{
    ASSERT_EQ(1, Start());
    Mouse(WM_LBUTTONDOWN, MK_LBUTTON, 10, 10);
    Mouse(WM_MOUSEMOVE, MK_LBUTTON, 10, 400); // 195 degrees down
    EXPECT_EQ(90.0f, app->cameraPitch);
    Mouse(WM_MOUSEMOVE, MK_LBUTTON, 10, 380); // back up from the limit at once
    EXPECT_EQ(80.0f, app->cameraPitch);
    Mouse(WM_MOUSEMOVE, MK_LBUTTON, 10, -100);
    EXPECT_EQ(-90.0f, app->cameraPitch);
    Mouse(WM_LBUTTONUP, 0, 10, -100);
}

// Only a drag turns: moves before the button, after it, or with the button
// come up unseen (the capture was lost) change nothing.
TEST_F(MouseCameraTest, OnlyADragTurnsAndTheButtonHoldsThePointer)
{
    ASSERT_EQ(1, Start());
    Mouse(WM_MOUSEMOVE, 0, 10, 10);
    Mouse(WM_MOUSEMOVE, MK_LBUTTON, 80, 90); // held down outside, then brought in
    EXPECT_EQ(-90.0f, app->cameraYaw);
    EXPECT_EQ(0.0f, app->cameraPitch);

    Mouse(WM_LBUTTONDOWN, MK_LBUTTON, 10, 10);
    EXPECT_EQ(app->window, GetCapture()) << "the drag follows the pointer outside the window";
    Mouse(WM_MOUSEMOVE, MK_LBUTTON, 14, 10);
    Mouse(WM_LBUTTONUP, 0, 14, 10);
    EXPECT_EQ(NULL, GetCapture());
    const float yaw = app->cameraYaw;
    EXPECT_EQ(-88.0f, yaw);
    Mouse(WM_MOUSEMOVE, 0, 40, 40);
    Mouse(WM_MOUSEMOVE, MK_LBUTTON, 60, 60);
    EXPECT_EQ(yaw, app->cameraYaw) << "after the button came up";

    Mouse(WM_LBUTTONDOWN, MK_LBUTTON, 10, 10);
    Mouse(WM_MOUSEMOVE, 0, 30, 30); // the button is up, though no message said so
    Mouse(WM_MOUSEMOVE, MK_LBUTTON, 50, 50);
    EXPECT_EQ(yaw, app->cameraYaw);
    EXPECT_EQ(0.0f, app->cameraPitch);
    EXPECT_EQ(NULL, GetCapture());
}

// Each notch is one zoom command; a finer wheel's deltas add up to notches.
TEST_F(MouseCameraTest, WheelZoomsANotchAtATime)
{
    ASSERT_EQ(1, Start());
    Wheel(120);
    EXPECT_EQ(4.0f, app->cameraDistance) << "away from the user: in";
    EXPECT_EQ(1, CommandsSent(IDM_ZOOMIN));
    Wheel(-240);
    EXPECT_EQ(5.0f, app->cameraDistance) << "toward the user: out";
    EXPECT_EQ(2, CommandsSent(IDM_ZOOMOUT));
    Wheel(40);
    Wheel(40);
    EXPECT_EQ(5.0f, app->cameraDistance) << "two thirds of a notch";
    Wheel(40);
    EXPECT_EQ(4.5f, app->cameraDistance);
    Wheel(-60);
    Wheel(60);
    EXPECT_EQ(4.5f, app->cameraDistance);
    EXPECT_EQ(2, CommandsSent(IDM_ZOOMIN));
}

// The wheel stops where the zoom commands stop.
TEST_F(MouseCameraTest, WheelStaysWithinTheZoomLimits)
{
    ASSERT_EQ(1, Start());
    fixtures::TempDir files;
    const fixtures::Box body = {{-0.2f, -0.9f, -0.2f}, {0.2f, 0.6f, 0.2f}}; // zoom limits 1.04 and 19.06
    LoadModel(files.Write("body.md2", formats::WriteMD2(fixtures::BoxModel(body, {"a1"}))));
    Wheel(120 * 20);
    EXPECT_EQ(1.5f, app->cameraDistance);
    Wheel(-120 * 60);
    EXPECT_EQ(19.0f, app->cameraDistance);
}

TEST_F(MouseCameraTest, DoubleClickResetsTheView)
{
    ASSERT_EQ(1, Start());
    Mouse(WM_LBUTTONDOWN, MK_LBUTTON, 10, 10);
    Mouse(WM_MOUSEMOVE, MK_LBUTTON, 50, 30);
    Mouse(WM_LBUTTONUP, 0, 50, 30);
    Wheel(120);
    ASSERT_NE(-90.0f, app->cameraYaw);
    app->commands.clear();

    Mouse(WM_LBUTTONDBLCLK, MK_LBUTTON, 50, 30);
    Mouse(WM_LBUTTONUP, 0, 50, 30);
    EXPECT_EQ(std::vector<WORD>{IDM_RESETVIEW}, app->commands);
    EXPECT_EQ(4.5f, app->cameraDistance);
    EXPECT_EQ(0.0f, app->cameraPitch);
    EXPECT_EQ(-90.0f, app->cameraYaw);
}

TEST_F(MouseCameraTest, WindowClassTakesDoubleClicks)
{
    ASSERT_EQ(1, Start());
    WNDCLASSEXA windowClass = {};
    DWORD style = 0, exStyle = 0;
    int x = 0, y = 0, width = 0, height = 0;
    app->DescribeWindow(windowClass, style, exStyle, x, y, width, height);
    EXPECT_EQ(static_cast<UINT>(CS_DBLCLKS), windowClass.style & CS_DBLCLKS);
    EXPECT_EQ(static_cast<UINT>(CS_VREDRAW | CS_HREDRAW | CS_OWNDC),
              windowClass.style & ~static_cast<UINT>(CS_DBLCLKS));
}

} // namespace
