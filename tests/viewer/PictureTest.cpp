// Pictures of the viewer's frames, read back before the swap and checked by
// region: floor, reflection, shadow, the display switches, the camera below
// the floor, the overlay and the weapon. The models are flat boxes; most
// checks draw them untextured and unlit, so that the expected values follow
// from the blend alone (the floor's alpha 0.4 over black is 102 of 255).
#include "tests/viewer/ViewerHarness.h"

#include <string.h>

#include <string>

#include "tests/viewer/Fixtures.h"
#include "viewer/resources/resource.h"

namespace {

const double floorOverBlack = 0.4 * 255; // untextured floor, blended at alpha 0.4

class PictureTest : public ViewerTest {
protected:
    fixtures::TempDir files;

    // A column standing on the start-up floor (y = -0.7) at the origin.
    const fixtures::Box column = {{-0.25f, -0.7f, -0.25f}, {0.25f, 0.8f, 0.25f}};

    void StartWithColumn(int frames = 10)
    {
        ASSERT_EQ(1, Start());
        std::vector<std::string> names;
        for (int i = 0; i < frames; ++i)
            names.push_back("pose" + std::to_string(i + 10));
        LoadModel(files.Write("column.md2", formats::WriteMD2(fixtures::BoxModel(column, names))));
        app->weaponAnim.Bind(NULL);
        app->textures = 0;
        app->lighting = 0;
    }

    // Sets the switches of the floor passes.
    void FloorPasses(int floorOn, int reflection, int shadow)
    {
        app->floorOn = floorOn;
        app->reflection = reflection;
        app->shadow = shadow;
    }

    double MeanAt(const Picture& picture, const Pixel& pixel) { return picture.Mean(pixel.x, pixel.y, 2); }
};

TEST_F(PictureTest, FloorIsThereAndTranslucent)
{
    StartWithColumn();
    // The first frame drawn has neither reflection nor shadow: no stencil mask
    // pass has set the blend function before the floor needs it.
    FloorPasses(1, 0, 0);
    // Left of the column, in front of it: neither its reflection nor its shadow.
    const Pixel floorOnly = Project(1.2f, -0.7f, 0.5f);

    const Picture untextured = RenderPicture();
    EXPECT_NEAR(floorOverBlack, MeanAt(untextured, floorOnly), 6) << "white at alpha 0.4 over the black background";

    app->textures = 1;
    const Picture textured = RenderPicture();
    EXPECT_GT(MeanAt(textured, floorOnly), 5) << "the floor texture";
    EXPECT_LT(MeanAt(textured, floorOnly), floorOverBlack + 3) << "texture times alpha 0.4";
    EXPECT_GT(textured.CountDifferent(untextured, 8), 100);

    app->lighting = 1;
    const Picture lit = RenderPicture();
    EXPECT_LT(MeanAt(lit, floorOnly), floorOverBlack + 3) << "the lit floor is still translucent";

    app->floorOn = 0;
    EXPECT_EQ(0, MeanAt(RenderPicture(), floorOnly));
}

TEST_F(PictureTest, ReflectionAppearsUnderTheFloorOnlyWithReflectionOn)
{
    StartWithColumn();
    // The mirror image of the column's lower front seen through the floor.
    const Pixel mirrored = Project(0.25f, -0.85f, 0.0f);
    const Pixel floorOnly = Project(1.2f, -0.7f, 0.5f);

    FloorPasses(1, 1, 0);
    const Picture withReflection = RenderPicture();
    FloorPasses(1, 0, 0);
    const Picture without = RenderPicture();
    FloorPasses(1, 0, 1);
    const Picture shadowOnly = RenderPicture();

    EXPECT_GT(MeanAt(withReflection, mirrored), 240) << "white mirror image under the floor";
    EXPECT_NEAR(floorOverBlack, MeanAt(without, mirrored), 6);
    EXPECT_NEAR(floorOverBlack, MeanAt(shadowOnly, mirrored), 6) << "the mask alone shows no mirror image";
    EXPECT_NEAR(MeanAt(without, floorOnly), MeanAt(withReflection, floorOnly), 2);

    // Above the floor's horizon there is nothing to mirror the column into.
    const Pixel aboveColumn = Project(0.0f, 1.2f, 0.0f);
    EXPECT_EQ(0, MeanAt(withReflection, aboveColumn));
}

// From straight above, with a tall column whose shadow runs past the floor's
// corner: the shadow darkens marked floor pixels once each and nothing else.
TEST_F(PictureTest, ShadowDarkensTheFloorOnceAndNeverOutsideIt)
{
    ASSERT_EQ(1, Start());
    const fixtures::Box tall = {{-0.2f, -0.7f, -0.2f}, {0.2f, 3.3f, 0.2f}};
    LoadModel(files.Write("tall.md2", formats::WriteMD2(fixtures::BoxModel(tall, {"tall1"}))));
    app->weaponAnim.Bind(NULL);
    app->textures = 0;
    app->lighting = 0;
    app->cameraPitch = 90.0f;
    app->cameraDistance = 10.0f;
    MakeCurrent();
    glClearColor(0.5f, 0.5f, 0.5f, 1.0f); // a background the shadow could darken
    Release();

    FloorPasses(0, 0, 0);
    const Picture bare = RenderPicture();
    FloorPasses(1, 0, 0);
    const Picture floorAlone = RenderPicture();
    FloorPasses(1, 0, 1);
    const Picture shadowed = RenderPicture();
    FloorPasses(1, 1, 1);
    const Picture shadowedWithReflection = RenderPicture();

    int floorPixels = 0, shadowPixels = 0, outside = 0;
    for (int y = 0; y < shadowed.height; ++y) {
        for (int x = 0; x < shadowed.width; ++x) {
            const bool floor = floorAlone.At(x, y)[0] != bare.At(x, y)[0];
            const int change = shadowed.At(x, y)[0] - floorAlone.At(x, y)[0];
            floorPixels += floor;
            if (change < -4) {
                ++shadowPixels;
                outside += !floor;
            }
        }
    }
    EXPECT_GT(floorPixels, 10000);
    EXPECT_GT(shadowPixels, 500);
    EXPECT_EQ(0, outside) << "shadow pixels outside the floor";

    // The middle of the shadow: half of the floor's value, once, although the
    // flattened box covers it with several triangles.
    const Pixel middle = Project(-1.2f, -0.7f, -0.8f);
    const double floorValue = MeanAt(floorAlone, middle);
    EXPECT_NEAR(floorValue * 0.5, MeanAt(shadowed, middle), 4);
    EXPECT_NEAR(floorValue * 0.5, MeanAt(shadowedWithReflection, middle), 4);

    // Where the shadow would fall beyond the floor's edge the background stays.
    const Pixel beyond = Project(-2.6f, -0.7f, -1.75f);
    ASSERT_GE(beyond.x, 0);
    ASSERT_LT(beyond.x, bare.width);
    ASSERT_GE(beyond.y, 0);
    ASSERT_LT(beyond.y, bare.height);
    EXPECT_NEAR(MeanAt(bare, beyond), MeanAt(shadowed, beyond), 1);
}

TEST_F(PictureTest, FloorOffRemovesFloorReflectionAndShadow)
{
    StartWithColumn();
    FloorPasses(0, 0, 0);
    const Picture reference = RenderPicture();
    for (int reflection : {0, 1}) {
        for (int shadow : {0, 1}) {
            FloorPasses(0, reflection, shadow);
            EXPECT_EQ(0, RenderPicture().CountDifferent(reference, 0))
                << "reflection " << reflection << ", shadow " << shadow;
        }
    }
    EXPECT_EQ(0, MeanAt(reference, Project(1.2f, -0.7f, 0.5f)));
    EXPECT_GT(MeanAt(reference, Project(0.25f, 0.0f, 0.0f)), 240) << "the model is still drawn";
}

TEST_F(PictureTest, WireframeDrawsOutlines)
{
    StartWithColumn();
    // Away from the diagonal that splits the front face into two triangles.
    const Pixel face = Project(0.25f, 0.45f, -0.12f);
    const Pixel floorOnly = Project(1.2f, -0.7f, 0.5f);
    const Pixel top = Project(0.25f, 0.8f, -0.25f);
    const Pixel bottom = Project(0.25f, -0.7f, 0.25f);
    const int left = std::min(top.x, bottom.x) - 4, right = std::max(top.x, bottom.x) + 4;

    const Picture filled = RenderPicture();
    app->wireframe = 1;
    const Picture lines = RenderPicture();

    EXPECT_GT(MeanAt(filled, face), 240);
    EXPECT_LT(lines.Mean(face.x, face.y, 1), 10) << "the face's interior is open";
    const int filledBright = filled.CountBrighter(left, top.y, right - left, bottom.y - top.y, 200);
    const int lineBright = lines.CountBrighter(left, top.y, right - left, bottom.y - top.y, 200);
    EXPECT_GT(lineBright, 20) << "the edges are drawn";
    EXPECT_LT(lineBright, filledBright / 2);
    EXPECT_LT(MeanAt(lines, floorOnly), 10) << "the floor is an outline too";
}

TEST_F(PictureTest, TexturesLightingAndFogChangeThePicture)
{
    StartWithColumn();
    app->LoadSkinFile(files.Write("red.pcx", fixtures::FlatPcx(255, 0, 0)).c_str(), app->modelSkin);
    ASSERT_NE(0u, app->modelSkin);
    const Pixel face = Project(0.25f, 0.05f, 0.0f);
    const Pixel floorOnly = Project(1.2f, -0.7f, 0.5f);

    const Picture plain = RenderPicture();
    EXPECT_GT(plain.MeanChannel(face.x, face.y, 2, 1), 240) << "untextured: white";

    app->textures = 1;
    const Picture textured = RenderPicture();
    EXPECT_GT(textured.MeanChannel(face.x, face.y, 2, 0), 240) << "the red skin";
    EXPECT_LT(textured.MeanChannel(face.x, face.y, 2, 1), 20);
    app->textures = 0;

    app->lighting = 1;
    const Picture lit = RenderPicture();
    EXPECT_LT(MeanAt(lit, face), 220) << "a side face lit at an angle";
    EXPECT_GT(MeanAt(lit, face), 30);
    app->lighting = 0;

    app->fog = 1;
    const Picture fogged = RenderPicture();
    // Exponential fog of density 0.15 at about 4.3 units keeps about half.
    EXPECT_NEAR(255 * 0.52, MeanAt(fogged, face), 20);
    EXPECT_LT(MeanAt(fogged, floorOnly), MeanAt(plain, floorOnly) * 0.8);
    EXPECT_EQ(0, MeanAt(fogged, Project(0.0f, 1.5f, 0.0f))) << "the background stays black";
}

TEST_F(PictureTest, CameraBelowTheFloorSeesNoFloor)
{
    StartWithColumn();
    app->cameraPitch = -20.0f;
    FloorPasses(1, 1, 1);
    const Picture below = RenderPicture();
    FloorPasses(0, 0, 0);
    const Picture noFloor = RenderPicture();
    EXPECT_EQ(0, below.CountDifferent(noFloor, 0)) << "no floor, reflection or shadow from below";
    EXPECT_GT(below.CountBrighter(0, 0, below.width, below.height, 200), 500) << "the model is drawn";
}

TEST_F(PictureTest, OverlayLinesFollowAnimInfo)
{
    StartWithColumn();
    for (int i = 0; i < 25; ++i)
        app->Update();
    app->frameRate = 59.94f;
    const int baselines[] = {17, 29, 41, 53};

    app->animInfo = 1;
    const Picture shown = RenderPicture();
    EXPECT_STREQ("Frame # : 2 / 9", MD2App::overlayText) << "the last line formatted";
    for (int baseline : baselines)
        EXPECT_GT(shown.CountBrighter(5, baseline - 8, 120, 9, 200), 15) << "line with baseline " << baseline;
    EXPECT_EQ(0, shown.CountBrighter(0, 0, 4, 60, 200)) << "left margin";

    app->animInfo = 0;
    const Picture hidden = RenderPicture();
    for (int baseline : baselines)
        EXPECT_EQ(0, hidden.CountBrighter(5, baseline - 8, 120, 9, 200)) << "line with baseline " << baseline;

    // Without a model only the frame rate is shown.
    app->animInfo = 1;
    app->modelAnim.Bind(NULL);
    const Picture rateOnly = RenderPicture();
    EXPECT_STREQ("59.9 fps", MD2App::overlayText);
    EXPECT_GT(rateOnly.CountBrighter(5, 9, 120, 9, 200), 15);
    for (int baseline : {29, 41, 53})
        EXPECT_EQ(0, rateOnly.CountBrighter(5, baseline - 8, 120, 9, 200)) << "line with baseline " << baseline;
}

// A model without frames has no frame to count: only the frame rate shows,
// as without a model.
TEST_F(PictureTest, ModelWithoutFramesShowsNoFrameLines)
{
    StartWithColumn(0);
    ASSERT_EQ(&app->model, app->modelAnim.GetModel());
    for (int i = 0; i < 25; ++i)
        app->Update();
    const Picture picture = RenderPicture();
    EXPECT_GT(picture.CountBrighter(5, 9, 120, 9, 200), 15) << "the frame rate";
    for (int baseline : {29, 41, 53})
        EXPECT_EQ(0, picture.CountBrighter(5, baseline - 8, 120, 9, 200)) << "line with baseline " << baseline;
    EXPECT_EQ(nullptr, strstr(MD2App::overlayText, "Frame #")) << MD2App::overlayText;
}

// Zoomed in and out as far as the keys go, the model is still in the picture.
TEST_F(PictureTest, ZoomLimitsKeepTheModelInThePicture)
{
    StartWithColumn();
    app->floorOn = 0;
    const Picture start = RenderPicture();
    const int shownAtStart = start.CountBrighter(0, 0, start.width, start.height, 200);
    ASSERT_GT(shownAtStart, 500);

    for (int i = 0; i < 20; ++i)
        Key(VK_NEXT);
    const Picture close = RenderPicture();
    EXPECT_GT(close.CountBrighter(0, 0, close.width, close.height, 200), 4 * shownAtStart)
        << "at distance " << app->cameraDistance;
    for (float pitch : {90.0f, -90.0f}) {
        app->cameraPitch = pitch; // the column's ends come nearest
        const Picture end = RenderPicture();
        EXPECT_GT(end.CountBrighter(0, 0, end.width, end.height, 200), shownAtStart) << "pitch " << pitch;
    }
    app->cameraPitch = 0.0f;

    for (int i = 0; i < 60; ++i)
        Key(VK_PRIOR);
    const Picture distant = RenderPicture();
    const int shownFar = distant.CountBrighter(0, 0, distant.width, distant.height, 200);
    EXPECT_GT(shownFar, 20) << "at distance " << app->cameraDistance;
    EXPECT_LT(shownFar, shownAtStart);
}

TEST_F(PictureTest, WeaponIsDrawnOnlyWhenItsFrameEqualsTheModels)
{
    StartWithColumn(10);
    const fixtures::Box blade = {{-0.1f, -0.7f, 0.45f}, {0.1f, 0.2f, 0.65f}};
    std::vector<std::string> names;
    for (int i = 0; i < 6; ++i)
        names.push_back("blade" + std::to_string(i + 10));
    LoadWeapon(files.Write("blade.md2", formats::WriteMD2(fixtures::BoxModel(blade, names))));
    const Pixel weapon = Project(0.1f, -0.2f, 0.55f);
    const Pixel mirroredWeapon = Project(0.1f, -0.8f, 0.55f);
    FloorPasses(1, 1, 0);

    for (int i = 0; i < 25; ++i)
        app->Update();
    ASSERT_EQ(app->modelAnim.GetCurrentFrame(), app->weaponAnim.GetCurrentFrame());
    const Picture together = RenderPicture();
    EXPECT_GT(MeanAt(together, weapon), 240);
    EXPECT_GT(MeanAt(together, mirroredWeapon), 240) << "mirrored with the model";

    while (app->modelAnim.GetCurrentFrame() != 7)
        app->Update();
    ASSERT_NE(app->modelAnim.GetCurrentFrame(), app->weaponAnim.GetCurrentFrame()) << "the weapon has no frame 7";
    const Picture lagging = RenderPicture();
    EXPECT_LT(MeanAt(lagging, weapon), 10);
    EXPECT_NEAR(floorOverBlack, MeanAt(lagging, mirroredWeapon), 6);

    Command(IDM_CLEARWEAPON);
    while (app->modelAnim.GetCurrentFrame() != 2)
        app->Update();
    EXPECT_LT(MeanAt(RenderPicture(), weapon), 10) << "a cleared weapon is not drawn";
}

} // namespace
