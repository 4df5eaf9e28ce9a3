// Opened models framed as md2stage-cli render --fit frames them: in view
// whatever their size, Home back to the framed view, zoom limits about the
// framed model, and the Frame model command taking it back.
#include "tests/viewer/ViewerHarness.h"

#include <cmath>
#include <string>

#include "scene/Framing.h"
#include "tests/viewer/Fixtures.h"
#include "viewer/resources/resource.h"

namespace {

class FrameModelTest : public ViewerTest {
protected:
    fixtures::TempDir files;
    // 132 units long and far from the origin, as a vehicle of a game may be.
    const fixtures::Box tanker = {{60.0f, -10.0f, -40.0f}, {192.0f, 30.0f, 10.0f}};
    std::string tankerPath;

    void SetUp() override
    {
        tankerPath = files.Write("tanker.md2", formats::WriteMD2(fixtures::BoxModel(
                                                   tanker, fixtures::FrameNames({{"idle", 2}, {"drive", 3}}))));
    }

    Bounds ShownBounds() const
    {
        Bounds bounds;
        AddFrameBounds(app->model, AllFrames(app->model).frames, bounds);
        AddFrameBounds(app->weapon, AllFrames(app->model).frames, bounds);
        return bounds;
    }

    // Pixels brighter than the background in the middle third of the picture.
    int LitInTheMiddle()
    {
        const Picture picture = RenderPicture();
        return picture.CountBrighter(picture.width / 3, picture.height / 3, picture.width / 3, picture.height / 3, 40);
    }

    void ExpectFramedView(const char* after)
    {
        EXPECT_EQ(app->framedCamera.yaw, app->cameraYaw) << after;
        EXPECT_EQ(app->framedCamera.pitch, app->cameraPitch) << after;
        EXPECT_EQ(app->framedCamera.distance, app->cameraDistance) << after;
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_EQ(app->framedCamera.target[axis], app->cameraTarget[axis]) << after << ", axis " << axis;
    }
};

TEST_F(FrameModelTest, OpenedLargeModelIsInViewOverTheFloor)
{
    ASSERT_EQ(1, Start({tankerPath}));
    EXPECT_EQ(1, app->framed);
    EXPECT_TRUE(Checked(IDM_FRAMEMODEL));
    const Bounds bounds = ShownBounds();
    EXPECT_NEAR(fittedExtent, bounds.LargestExtent(), 1e-4) << "the default model's size";
    EXPECT_FLOAT_EQ(bounds.min[1], app->floorPlane.d) << "the floor at its feet";
    EXPECT_NEAR(0.5f * (bounds.min[0] + bounds.max[0]), app->floorCentre[0], 1e-5) << "the floor under it";
    EXPECT_NEAR(0.5f * (bounds.min[2] + bounds.max[2]), app->floorCentre[1], 1e-5);
    ExpectFramedView("opening");
    EXPECT_EQ(sceneStartYaw, app->cameraYaw) << "from the start view's angle";
    EXPECT_GT(LitInTheMiddle(), 2000) << "the model fills the middle of the window";
}

TEST_F(FrameModelTest, HomeReturnsToTheFramedView)
{
    ASSERT_EQ(1, Start());
    app->OpenModelMesh(tankerPath.c_str());
    Command(IDM_ZOOMOUT);
    app->cameraYaw += 70.0f;
    app->cameraPitch = 30.0f;
    Key(VK_HOME);
    ExpectFramedView("Home");
}

// The limits are the planes moved in by the reach of the framed model from the
// point the camera turns about, not from the origin the model is far from.
TEST_F(FrameModelTest, ZoomLimitsFollowTheFramedModel)
{
    ASSERT_EQ(1, Start());
    app->OpenModelMesh(tankerPath.c_str());
    float reach = 0.0f;
    const Bounds bounds = ShownBounds();
    for (int corner = 0; corner < 8; ++corner) {
        float squared = 0.0f;
        for (int axis = 0; axis < 3; ++axis) {
            const float coordinate = (corner >> axis) & 1 ? bounds.max[axis] : bounds.min[axis];
            squared += std::pow(coordinate - app->cameraTarget[axis], 2.0f);
        }
        reach = std::fmax(reach, std::sqrt(squared));
    }
    for (int i = 0; i < 40; ++i)
        Command(IDM_ZOOMIN);
    EXPECT_GE(app->cameraDistance, sceneNearPlane + reach);
    EXPECT_LT(app->cameraDistance, sceneNearPlane + reach + 0.5f) << "zoomed in as far as the model allows";
    for (int i = 0; i < 80; ++i)
        Command(IDM_ZOOMOUT);
    EXPECT_LE(app->cameraDistance, sceneFarPlane - reach);
    EXPECT_GT(app->cameraDistance, sceneFarPlane - reach - 0.5f);
}

// Z takes the framing back, model, weapon, floor and view, and frames again.
TEST_F(FrameModelTest, FrameModelCommandTurnsTheFramingOffAndOn)
{
    ASSERT_EQ(1, Start());
    app->OpenModelMesh(tankerPath.c_str());
    const fixtures::Box gun = {{192.0f, 0.0f, -5.0f}, {230.0f, 5.0f, 5.0f}};
    app->OpenWeaponMesh(files.Write("gun.md2", formats::WriteMD2(fixtures::BoxModel(gun, {"idle1", "idle2"}))).c_str());
    const CameraPlacement framedCamera = app->framedCamera;
    const float framedFloor = app->floorPlane.d;
    float low[3], high[3];
    app->weapon.GetBounds(0, low, high);
    EXPECT_NEAR(gun.min[0] * app->framingScale, low[0], 1e-3) << "the weapon at the framed model's scale";

    Key('Z');
    EXPECT_EQ(0, app->framed);
    EXPECT_FALSE(Checked(IDM_FRAMEMODEL));
    app->model.GetBounds(0, low, high);
    EXPECT_NEAR(tanker.max[0], high[0], 1e-3) << "the model at its loaded size";
    app->weapon.GetBounds(0, low, high);
    EXPECT_NEAR(gun.min[0], low[0], 1e-3) << "the weapon at its loaded size";
    EXPECT_NEAR(tanker.min[1], app->floorPlane.d, 1e-3) << "the floor at the loaded model's feet";
    EXPECT_EQ(0.0f, app->floorCentre[0]);
    EXPECT_EQ(0.0f, app->floorCentre[1]);
    EXPECT_EQ(sceneStartDistance, app->cameraDistance) << "the start view";
    EXPECT_EQ(0.0f, app->cameraTarget[0]);

    // Framed again, the weapon opened since counts too.
    Key('Z');
    EXPECT_EQ(1, app->framed);
    EXPECT_NEAR(fittedExtent, ShownBounds().LargestExtent(), 1e-4);
    ExpectFramedView("framing again");
    EXPECT_NE(framedCamera.distance, app->cameraDistance);
    app->model.GetBounds(0, low, high);
    EXPECT_FLOAT_EQ(low[1], app->floorPlane.d);
    EXPECT_NE(framedFloor, app->floorPlane.d);
}

// The embedded models start in the start view, unframed; the command frames
// them as any other.
TEST_F(FrameModelTest, EmbeddedModelsStartUnframed)
{
    ASSERT_EQ(1, Start());
    EXPECT_EQ(0, app->framed);
    EXPECT_FALSE(Checked(IDM_FRAMEMODEL));
    EXPECT_EQ(sceneStartDistance, app->cameraDistance);
    EXPECT_EQ(-0.7f, app->floorPlane.d);
    Command(IDM_FRAMEMODEL);
    EXPECT_EQ(1, app->framed);
    EXPECT_NEAR(fittedExtent, ShownBounds().LargestExtent(), 1e-4);
    Command(IDM_FRAMEMODEL);
    EXPECT_EQ(-0.7f, app->floorPlane.d) << "the start-up floor again";
}

} // namespace
