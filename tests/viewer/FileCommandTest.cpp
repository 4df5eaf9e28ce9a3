// The four load commands through the file dialog, answered by the layer's
// test seam: a valid, an unopenable and a malformed mesh for the main model,
// the weapon mesh, both skins, a cancelled dialog, and the floor's refit.
#include "tests/viewer/ViewerHarness.h"

#include <layer_seams.h>

#include <cmath>
#include <string>

#include "tests/viewer/Fixtures.h"
#include "viewer/resources/resource.h"

namespace {

class FileCommandTest : public ViewerTest {
protected:
    fixtures::TempDir files;
    std::string modelPath;  // three sequences, lowest point y = -0.9
    std::string weaponPath; // one sequence of 5 frames
    std::string redSkinPath, blueSkinPath;
    const fixtures::Box body = {{-0.2f, -0.9f, -0.2f}, {0.2f, 0.6f, 0.2f}};

    void SetUp() override
    {
        layer_seams::ResetSeams();
        const fixtures::Box blade = {{0.25f, -0.3f, -0.05f}, {0.35f, 0.5f, 0.05f}};
        modelPath = files.Write("body.md2", formats::WriteMd2(fixtures::BoxModel(
                                                body, fixtures::FrameNames({{"stand", 3}, {"run", 4}, {"jump", 2}}))));
        weaponPath =
            files.Write("blade.md2", formats::WriteMd2(fixtures::BoxModel(blade, fixtures::FrameNames({{"stand", 5}}))));
        redSkinPath = files.Write("red.pcx", fixtures::FlatPcx(255, 0, 0));
        blueSkinPath = files.Write("blue.bmp", fixtures::FlatBmp(0, 0, 255));
    }
    void TearDown() override
    {
        ViewerTest::TearDown();
        layer_seams::ResetSeams();
    }

    void Choose(WORD command, const std::string& path)
    {
        layer_seams::ChooseInNextFileDialog(path);
        Command(command);
    }

    // After command 142 the weapon and both skins are gone, the main animator
    // plays all frames from the first, and the floor lies under frame 0.
    void ExpectMainMeshFlow(float expectedFloor)
    {
        EXPECT_EQ(NULL, app->weaponAnim.GetModel());
        EXPECT_EQ(0u, app->weapon.GetFrameCount()) << "the weapon's mesh is cleared";
        EXPECT_EQ(0u, app->modelSkin);
        EXPECT_EQ(0u, app->weaponSkin);
        EXPECT_EQ(&app->model, app->modelAnim.GetModel());
        EXPECT_EQ(1u, app->modelAnim.IsPlaying());
        EXPECT_FALSE(Checked(IDM_PAUSE));
        EXPECT_EQ(-1, app->modelAnim.GetSequenceIndex());
        EXPECT_EQ(0.0f, app->modelAnim.framePosition);
        EXPECT_FLOAT_EQ(expectedFloor, app->floorPlane.d);
        EXPECT_EQ(0.0f, app->floorPlane.a);
        EXPECT_EQ(1.0f, app->floorPlane.b);
        EXPECT_EQ(0.0f, app->floorPlane.c);
        float expected[16];
        Plane(0, 1, 0, app->floorPlane.d).BuildShadowMatrix(app->lightPosition, expected);
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(expected[i], app->shadowMatrix[i]) << "shadow matrix element " << i;
    }

    float LowestYOfFrame0()
    {
        float low[3] = {0, 0, 0}, high[3] = {0, 0, 0};
        app->model.GetBounds(0, low, high);
        return low[1];
    }
};

TEST_F(FileCommandTest, ModelMeshDialogAsksForMd2Files)
{
    ASSERT_EQ(1, Start());
    Choose(IDM_LOADMODEL, modelPath);
    const std::vector<layer_seams::FileDialogRecord> dialogs = layer_seams::AnsweredFileDialogs();
    ASSERT_EQ(1u, dialogs.size());
    EXPECT_EQ(std::vector<std::string>{"*.md2 (*.md2)"}, dialogs[0].nameFilters);
    EXPECT_EQ(0, dialogs[0].selectedFilter);
    EXPECT_EQ(static_cast<DWORD>(OFN_FILEMUSTEXIST | OFN_HIDEREADONLY), dialogs[0].flags);

    Choose(IDM_LOADSKIN, redSkinPath);
    Choose(IDM_LOADWEAPON, weaponPath);
    Choose(IDM_LOADWEAPONSKIN, blueSkinPath);
    const std::vector<layer_seams::FileDialogRecord> all = layer_seams::AnsweredFileDialogs();
    ASSERT_EQ(4u, all.size());
    const std::vector<std::string> skinFilters = {"*.pcx (*.pcx)", "*.bmp (*.bmp)"};
    EXPECT_EQ(skinFilters, all[1].nameFilters);
    EXPECT_EQ(std::vector<std::string>{"*.md2 (*.md2)"}, all[2].nameFilters);
    EXPECT_EQ(skinFilters, all[3].nameFilters);
}

TEST_F(FileCommandTest, ValidModelMeshReplacesModelWeaponAndSkins)
{
    ASSERT_EQ(1, Start());
    Command(IDM_PAUSE);
    Command(IDM_NEXTANIM);
    ASSERT_TRUE(Checked(IDM_PAUSE));
    Choose(IDM_LOADMODEL, modelPath);
    EXPECT_EQ(9u, app->model.GetFrameCount());
    EXPECT_EQ(3u, app->model.GetSequenceCount());
    ExpectMainMeshFlow(-0.9f);
}

TEST_F(FileCommandTest, UnopenableModelMeshKeepsTheOldModelAndRunsTheFlow)
{
    ASSERT_EQ(1, Start());
    Choose(IDM_LOADMODEL, modelPath);
    Choose(IDM_LOADSKIN, redSkinPath);
    Command(IDM_NEXTANIM);
    app->modelAnim.Advance(0.5f);

    // The file exists, so the dialog accepts it, but it is held open without sharing.
    const std::string held = files.Write("held.md2", formats::WriteMd2(fixtures::BoxModel(body, {"held01"})));
    HANDLE holder = CreateFileA(held.c_str(), GENERIC_READ, 0, NULL, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
    ASSERT_NE(INVALID_HANDLE_VALUE, holder);
    Choose(IDM_LOADMODEL, held);
    CloseHandle(holder);

    EXPECT_EQ(9u, app->model.GetFrameCount()) << "the previous mesh stays";
    ExpectMainMeshFlow(-0.9f);
}

// The dialog asks for existing files only: a missing one ends it like a
// cancel, so nothing is loaded or dropped.
TEST_F(FileCommandTest, MissingModelMeshIsRefusedByTheDialog)
{
    ASSERT_EQ(1, Start());
    const GLuint modelSkin = app->modelSkin;
    const uint32_t modelFrames = app->model.GetFrameCount();
    Choose(IDM_LOADMODEL, files.Path("missing.md2"));
    EXPECT_EQ(modelFrames, app->model.GetFrameCount());
    EXPECT_EQ(&app->weapon, app->weaponAnim.GetModel()) << "the weapon stays";
    EXPECT_EQ(modelSkin, app->modelSkin);
    EXPECT_NE(0u, app->weaponSkin);
    EXPECT_EQ(-0.7f, app->floorPlane.d);
}

TEST_F(FileCommandTest, MalformedModelMeshKeepsTheOldModelAndRunsTheFlow)
{
    ASSERT_EQ(1, Start());
    Choose(IDM_LOADMODEL, modelPath);
    formats::Bytes bytes = formats::WriteMd2(fixtures::BoxModel({{-1, -2, -1}, {1, 1, 1}}, {"bad01", "bad02"}));
    bytes.resize(bytes.size() - 20); // the last frame runs past the end of the file
    Choose(IDM_LOADMODEL, files.Write("truncated.md2", bytes));
    EXPECT_EQ(9u, app->model.GetFrameCount());
    ExpectMainMeshFlow(-0.9f);
}

TEST_F(FileCommandTest, FloorGoesToTheLowestPointOfFrame0)
{
    ASSERT_EQ(1, Start());
    const struct {
        const char* name;
        formats::Md2Model model;
        float floor;
    } cases[] = {
        {"low.md2", fixtures::BoxModel({{-0.3f, -1.6f, -0.3f}, {0.3f, 0.2f, 0.3f}}, {"a01", "a02"}), -1.6f},
        {"high.md2", fixtures::BoxModel({{-0.3f, 0.4f, -0.3f}, {0.3f, 1.2f, 0.3f}}, {"b01"}), 0.4f},
        {"noframes.md2", fixtures::BoxModel({{-0.3f, -1.0f, -0.3f}, {0.3f, 1.0f, 0.3f}}, {}), 0.0f},
    };
    for (const auto& c : cases) {
        Choose(IDM_LOADMODEL, files.Write(c.name, formats::WriteMd2(c.model)));
        EXPECT_NEAR(c.floor, app->floorPlane.d, 1e-4) << c.name;
        if (app->model.GetFrameCount() > 0) {
            EXPECT_EQ(LowestYOfFrame0(), app->floorPlane.d) << c.name;
        }
    }
}

// Frames without vertices have no lowest point; the floor goes to y = 0 as for
// a model without frames, not to the bounds' start value.
TEST_F(FileCommandTest, FloorOfAModelWithoutVerticesIsAtZero)
{
    ASSERT_EQ(1, Start());
    formats::Md2Model hollow = fixtures::BoxModel({{-1, -1, -1}, {1, 1, 1}}, {"h01", "h02"});
    hollow.numVertices = 0;
    hollow.triangles.clear();
    for (formats::Md2Frame& frame : hollow.frames)
        frame.vertices.clear();
    Choose(IDM_LOADMODEL, files.Write("hollow.md2", formats::WriteMd2(hollow)));
    ASSERT_EQ(2u, app->model.GetFrameCount());
    EXPECT_EQ(0.0f, app->floorPlane.d);
    for (float element : app->shadowMatrix)
        EXPECT_LT(std::fabs(element), 100.0f);
}

TEST_F(FileCommandTest, CancelledDialogsChangeNothingButRefreshTheMarks)
{
    ASSERT_EQ(1, Start());
    const GLuint modelSkin = app->modelSkin, weaponSkin = app->weaponSkin;
    const uint32_t modelFrames = app->model.GetFrameCount();
    for (WORD command : {IDM_LOADMODEL, IDM_LOADSKIN, IDM_LOADWEAPON, IDM_LOADWEAPONSKIN}) {
        app->fog = app->fog ? 0 : 1; // behind the menu's back
        layer_seams::CancelNextFileDialog();
        Command(command);
        EXPECT_EQ(app->fog != 0, Checked(IDM_FOG)) << "command " << command << " refreshes the marks";
        EXPECT_EQ(modelSkin, app->modelSkin) << "command " << command;
        EXPECT_EQ(weaponSkin, app->weaponSkin) << "command " << command;
        EXPECT_EQ(modelFrames, app->model.GetFrameCount()) << "command " << command;
        EXPECT_EQ(&app->weapon, app->weaponAnim.GetModel()) << "command " << command;
        EXPECT_EQ(-0.7f, app->floorPlane.d) << "command " << command;
    }
}

TEST_F(FileCommandTest, WeaponMeshRestartsBothAnimationsWithoutASkin)
{
    ASSERT_EQ(1, Start());
    Command(IDM_NEXTANIM);
    Command(IDM_NEXTANIM);
    app->modelAnim.Advance(0.5f);
    ASSERT_NE(0u, app->weaponSkin);
    Choose(IDM_LOADWEAPON, weaponPath);
    EXPECT_EQ(5u, app->weapon.GetFrameCount());
    EXPECT_EQ(&app->weapon, app->weaponAnim.GetModel());
    EXPECT_EQ(-1, app->modelAnim.GetSequenceIndex());
    EXPECT_EQ(0.0f, app->modelAnim.framePosition);
    EXPECT_EQ(-1, app->weaponAnim.GetSequenceIndex());
    EXPECT_EQ(0u, app->weaponSkin);
    EXPECT_NE(0u, app->modelSkin) << "the model keeps its skin";
    EXPECT_EQ(-0.7f, app->floorPlane.d) << "only a main mesh moves the floor";
}

TEST_F(FileCommandTest, SkinsLoadByTheirEnding)
{
    ASSERT_EQ(1, Start());
    const struct {
        WORD command;
        GLuint MD2App::*slot;
    } slots[] = {{IDM_LOADSKIN, &MD2App::modelSkin}, {IDM_LOADWEAPONSKIN, &MD2App::weaponSkin}};
    const std::string unknown = files.Write("skin.tga", fixtures::FlatPcx(1, 2, 3));
    for (const auto& s : slots) {
        Choose(s.command, redSkinPath);
        EXPECT_NE(0u, (*app).*s.slot) << "PCX for command " << s.command;
        Choose(s.command, blueSkinPath);
        EXPECT_NE(0u, (*app).*s.slot) << "BMP for command " << s.command;
        Choose(s.command, unknown);
        EXPECT_EQ(0u, (*app).*s.slot) << "unknown ending for command " << s.command;
    }
}

TEST_F(FileCommandTest, SkinIsDrawnAfterLoading)
{
    ASSERT_EQ(1, Start());
    Choose(IDM_LOADMODEL, modelPath);
    Choose(IDM_LOADSKIN, redSkinPath);
    app->lighting = 0;
    app->floorOn = 0;
    const Pixel middle = Project(0.2f, 0.0f, 0.0f);
    const Picture picture = RenderPicture();
    EXPECT_GT(picture.MeanChannel(middle.x, middle.y, 2, 0), 240);
    EXPECT_LT(picture.MeanChannel(middle.x, middle.y, 2, 1), 20);
}

} // namespace
