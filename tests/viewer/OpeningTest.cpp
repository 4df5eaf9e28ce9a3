// Opening a mesh with its own skin through MD2 and W.MD2 (answered by the
// layer's file-dialog seam), skins of every supported format through PCX, and
// files dropped on the window through the layer's drop seam, with and without
// Shift.
#include "tests/viewer/SeamViewerTest.h"

#include <platform_seams.h>

#include <string>
#include <vector>

#include "tests/viewer/Fixtures.h"
#include "viewer/resources/resource.h"

const std::vector<unsigned char>& EmbeddedFile(const char* name);

namespace {

const std::vector<int> green = {20, 210, 20};
const std::vector<int> red = {220, 30, 30};
const std::vector<int> blue = {30, 30, 220};
const std::vector<int> none = {-1, -1, -1};

class OpeningTest : public SeamViewerTest {
protected:
    const fixtures::Box body = {{-0.2f, -0.9f, -0.2f}, {0.2f, 0.6f, 0.2f}};
    const fixtures::Box blade = {{0.25f, -0.3f, -0.05f}, {0.35f, 0.5f, 0.05f}};
    std::string gameMesh;  // game/models/things/box/tris.md2, its skin named one folder up
    std::string bladeMesh; // blade.md2 with blade.bmp beside it
    std::string redSkin;

    void SetUp() override
    {
        SeamViewerTest::SetUp();
        files.MakeDirectory("game");
        files.MakeDirectory("game/models");
        files.MakeDirectory("game/models/things");
        files.MakeDirectory("game/models/things/box");
        formats::MD2File mesh = fixtures::BoxModel(body, fixtures::FrameNames({{"stand", 3}, {"run", 2}}));
        mesh.skins = {"models/things/green.pcx"};
        gameMesh = files.Write("game/models/things/box/tris.md2", formats::WriteMD2(mesh));
        files.Write("game/models/things/green.pcx", fixtures::FlatPcx(20, 210, 20));
        bladeMesh = files.Write("blade.md2", formats::WriteMD2(fixtures::BoxModel(blade, {"blade01", "blade02"})));
        files.Write("blade.bmp", fixtures::FlatBmp(30, 30, 220));
        redSkin = files.Write("red.pcx", fixtures::FlatPcx(220, 30, 30));
    }

    bool Drop(const std::vector<std::string>& paths, DWORD keys = 0)
    {
        const bool accepted = platform_seams::DropFiles(app->window, paths, POINT{100, 100}, keys);
        DispatchQueued();
        return accepted;
    }
};

TEST_F(OpeningTest, ModelMeshWearsTheSkinItsFileNames)
{
    ASSERT_EQ(1, Start());
    Choose(IDM_LOADMODEL, gameMesh);
    EXPECT_EQ(5u, app->model.GetFrameCount());
    EXPECT_EQ(green, FirstTexel(app->modelSkin));
    EXPECT_EQ(0u, app->weaponSkin) << "the weapon goes, as MD2 has it";
    EXPECT_EQ(NULL, app->weaponAnim.GetModel());
    EXPECT_FLOAT_EQ(-0.9f * app->framingScale, app->floorPlane.d);

    // Drawn with it.
    const MeanColour skin = SkinAtTheMiddle();
    EXPECT_GT(skin.green, 190);
    EXPECT_LT(skin.red, 40);
}

// Whether a skin has cut-out texels goes with the skin: set as it loads,
// kept when a skin does not load, cleared when it is released.
TEST_F(OpeningTest, CutOutFlagFollowsEachSkin)
{
    formats::TgaImage leaf;
    leaf.width = 2;
    leaf.height = 2;
    leaf.bitsPerPixel = 32;
    leaf.pixels = {20, 200, 20, 255, 20, 200, 20, 0, 20, 200, 20, 255, 20, 200, 20, 0};
    const std::string cutOut = files.Write("leaf.tga", formats::WriteTga(leaf));
    const std::string broken = files.Write("broken.tga", formats::Bytes(5, 0));
    ASSERT_EQ(1, Start());
    EXPECT_FALSE(app->modelSkinCutOut) << "the default skins";
    Choose(IDM_LOADSKIN, cutOut);
    EXPECT_TRUE(app->modelSkinCutOut);
    EXPECT_FALSE(app->weaponSkinCutOut);
    ChooseRefused(IDM_LOADSKIN, broken);
    EXPECT_TRUE(app->modelSkinCutOut) << "a skin that does not load leaves the one before";
    Choose(IDM_LOADSKIN, redSkin);
    EXPECT_FALSE(app->modelSkinCutOut);

    Choose(IDM_LOADWEAPONSKIN, cutOut);
    EXPECT_TRUE(app->weaponSkinCutOut);
    EXPECT_FALSE(app->modelSkinCutOut);
    Command(IDM_CLEARWEAPON);
    EXPECT_FALSE(app->weaponSkinCutOut) << "the weapon's skin released";

    Choose(IDM_LOADSKIN, cutOut);
    Choose(IDM_LOADMODEL, bladeMesh);
    EXPECT_FALSE(app->modelSkinCutOut) << "a new mesh with its own opaque skin";
}

TEST_F(OpeningTest, WeaponMeshWearsTheSkinBesideIt)
{
    ASSERT_EQ(1, Start());
    const GLuint modelSkin = app->modelSkin;
    Choose(IDM_LOADWEAPON, bladeMesh);
    EXPECT_EQ(2u, app->weapon.GetFrameCount());
    EXPECT_EQ(blue, FirstTexel(app->weaponSkin));
    EXPECT_EQ(modelSkin, app->modelSkin) << "the model keeps its skin";
}

// No skin anywhere, or one found that does not decode (which later candidates
// do not replace): the slot stays empty, as MD2 and W.MD2 leave it.
TEST_F(OpeningTest, MeshWithoutALoadableSkinStaysUntextured)
{
    ASSERT_EQ(1, Start());
    const std::string bare = files.Write("bare.md2", formats::WriteMD2(fixtures::BoxModel(body, {"bare01"})));

    formats::MD2File named = fixtures::BoxModel(body, {"cut01"});
    named.skins = {"cut.pcx"};
    const std::string cutMesh = files.Write("cutskin.md2", formats::WriteMD2(named));
    formats::Bytes cut = fixtures::FlatPcx(1, 2, 3);
    cut.resize(60);
    files.Write("cut.pcx", cut);
    files.Write("cutskin.png", EmbeddedFile("green.png")); // beside it, but the stored name comes first

    for (const std::string& mesh : {bare, cutMesh}) {
        Choose(IDM_LOADSKIN, redSkin);
        Choose(IDM_LOADWEAPONSKIN, redSkin);
        // A skin found that does not load is reported; no skin found is not.
        const std::string foundCut = files.Path("cut.pcx") + ": does not decode as PCX";
        if (mesh == bare) {
            Choose(IDM_LOADMODEL, mesh);
        } else {
            EXPECT_EQ(foundCut, ChooseRefused(IDM_LOADMODEL, mesh));
        }
        EXPECT_EQ(0u, app->modelSkin) << mesh;
        if (mesh == bare) {
            Choose(IDM_LOADWEAPON, mesh);
        } else {
            EXPECT_EQ(foundCut, ChooseRefused(IDM_LOADWEAPON, mesh));
        }
        EXPECT_EQ(0u, app->weaponSkin) << mesh;
    }
}

// PCX and W.PCX load what is chosen and look for nothing; their dialogs offer
// every supported ending in one entry, first, besides the PCX and BMP entries.
TEST_F(OpeningTest, SkinDialogsTakeEverySupportedFormat)
{
    ASSERT_EQ(1, Start());
    const struct {
        const char* name;
        std::vector<int> texel;
    } skins[] = {
        {"green.png", green},
        {"green.tga", green},
        {"green.jpg", {20, 211, 20}},
        {"upper.PNG", green},
    };
    for (WORD command : {IDM_LOADSKIN, IDM_LOADWEAPONSKIN}) {
        GLuint& slot = command == IDM_LOADSKIN ? app->modelSkin : app->weaponSkin;
        for (const auto& skin : skins) {
            Choose(command, redSkin);
            ASSERT_EQ(red, FirstTexel(slot));
            const std::string source = std::string(skin.name) == "upper.PNG" ? "green.png" : skin.name;
            Choose(command, files.Write(skin.name, EmbeddedFile(source.c_str())));
            const std::vector<int> texel = FirstTexel(slot);
            for (int channel = 0; channel < 3; ++channel)
                EXPECT_NEAR(skin.texel[channel], texel[channel], 2) << skin.name << " for command " << command;
        }
    }
    const std::vector<std::string> skinFilters = {
        "*.pcx;*.bmp;*.png;*.tga;*.jpg;*.jpeg (*.pcx *.bmp *.png *.tga *.jpg *.jpeg)", "*.pcx (*.pcx)",
        "*.bmp (*.bmp)"};
    for (const platform_seams::FileDialogRecord& dialog : platform_seams::AnsweredFileDialogs()) {
        EXPECT_EQ(skinFilters, dialog.nameFilters);
        EXPECT_EQ(0, dialog.selectedFilter);
    }
}

// A dropped mesh opens as MD2 opens it, with its own skin; a dropped skin
// loads as PCX loads it; with Shift both go to the weapon.
TEST_F(OpeningTest, DroppedFilesOpenAsTheMenuOpensThem)
{
    ASSERT_EQ(1, Start());
    Command(IDM_PAUSE);
    ASSERT_TRUE(Drop({gameMesh}));
    EXPECT_EQ(5u, app->model.GetFrameCount());
    EXPECT_EQ(green, FirstTexel(app->modelSkin));
    EXPECT_EQ(NULL, app->weaponAnim.GetModel());
    EXPECT_FLOAT_EQ(-0.9f * app->framingScale, app->floorPlane.d);
    EXPECT_FALSE(Checked(IDM_PAUSE)) << "the new mesh plays, and the menu shows it";

    ASSERT_TRUE(Drop({bladeMesh}, MK_SHIFT));
    EXPECT_EQ(&app->weapon, app->weaponAnim.GetModel());
    EXPECT_EQ(2u, app->weapon.GetFrameCount());
    EXPECT_EQ(blue, FirstTexel(app->weaponSkin));
    EXPECT_EQ(5u, app->model.GetFrameCount()) << "Shift leaves the model alone";

    ASSERT_TRUE(Drop({redSkin}));
    EXPECT_EQ(red, FirstTexel(app->modelSkin));
    EXPECT_EQ(blue, FirstTexel(app->weaponSkin));
    ASSERT_TRUE(Drop({files.Write("skin.tga", EmbeddedFile("green.tga"))}, MK_SHIFT));
    EXPECT_EQ(green, FirstTexel(app->weaponSkin));
    EXPECT_EQ(red, FirstTexel(app->modelSkin));
}

// A skin dropped together with a mesh stays on it, whatever the order of the
// names; files of other endings, and files that do not load, change nothing.
// One box for start-up, a line for each file in the order they were tried,
// the loaders' own words.
TEST_F(OpeningTest, StartUpNamesEveryFileThatDidNotLoad)
{
    formats::Bytes cut = fixtures::FlatPcx(1, 2, 3);
    cut.resize(60);
    const std::string cutSkin = files.Write("cut.pcx", cut);
    const std::string missing = files.Path("none.md2");
    ASSERT_EQ(1, Start({missing, cutSkin, bladeMesh, ""}));
    EXPECT_TRUE(platform_seams::AnsweredMessageBoxes().empty()) << "nothing modal during start-up";
    EXPECT_EQ(missing + ": the file does not open: no such file\n" + cutSkin + ": does not decode as PCX",
              AnswerRefusal([&] { app->Update(); }));
}

TEST_F(OpeningTest, DroppedMeshAndSkinTogether)
{
    ASSERT_EQ(1, Start());
    ASSERT_TRUE(Drop({redSkin, gameMesh}));
    EXPECT_EQ(5u, app->model.GetFrameCount());
    EXPECT_EQ(red, FirstTexel(app->modelSkin)) << "the dropped skin, not the one the file names";

    const GLuint modelSkin = app->modelSkin;
    const std::string notes = files.Write("notes.txt", fixtures::FlatPcx(1, 2, 3));
    formats::Bytes cut = formats::WriteMD2(fixtures::BoxModel(body, {"c1", "c2"}));
    cut.resize(cut.size() - 20);
    const std::string cutMesh = files.Write("cut.md2", cut);
    const std::string said = AnswerRefusal([&] { EXPECT_TRUE(Drop({notes, cutMesh})); });
    EXPECT_EQ(0u, said.find(cutMesh + ": ")) << "only the mesh is refused; other files are left alone: " << said;
    EXPECT_EQ(std::string::npos, said.find('\n')) << said;
    EXPECT_EQ(5u, app->model.GetFrameCount());
    EXPECT_EQ(modelSkin, app->modelSkin);
    EXPECT_FLOAT_EQ(-0.9f * app->framingScale, app->floorPlane.d);
}

} // namespace
