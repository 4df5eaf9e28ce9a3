// Next skin (K) and Next weapon skin (Shift+K, or its menu item): each model
// steps through the skins of its mesh file, wrapping around and passing over
// skins that do not load, and the title and the overlay name the skin on.
// Keys and the title go through the system, so this runs under Wine too.
#include "tests/viewer/ViewerHarness.h"

#include <cstring>
#include <string>
#include <vector>

#include "tests/viewer/Fixtures.h"
#include "viewer/resources/resource.h"

namespace {

const std::vector<int> red = {220, 30, 30};
const std::vector<int> green = {20, 210, 20};
const std::vector<int> blue = {30, 30, 220};
const std::vector<int> grey = {128, 128, 128};
const std::vector<int> none = {-1, -1, -1};

class SkinStepTest : public ViewerTest {
protected:
    fixtures::TempDir files;
    const fixtures::Box body = {{-0.2f, -0.9f, -0.2f}, {0.2f, 0.6f, 0.2f}};
    const fixtures::Box blade = {{0.25f, -0.3f, -0.05f}, {0.35f, 0.5f, 0.05f}};

    // body.md2 stores a.pcx and b.pcx; body_c.bmp and the broken body_d.pcx
    // lie beside it: its skins are a, b, body_c, body_d.
    std::string BodyWithSkins()
    {
        formats::MD2File mesh = fixtures::BoxModel(body, fixtures::FrameNames({{"stand", 3}}));
        mesh.skins = {"models/body/a.pcx", "models/body/missing.pcx", "models/body/b.pcx"};
        files.Write("a.pcx", fixtures::FlatPcx(220, 30, 30));
        files.Write("b.pcx", fixtures::FlatPcx(20, 210, 20));
        files.Write("body_c.bmp", fixtures::FlatBmp(30, 30, 220));
        formats::Bytes cut = fixtures::FlatPcx(1, 2, 3);
        cut.resize(60);
        files.Write("body_d.pcx", cut);
        files.Write("body.txt", fixtures::FlatPcx(1, 2, 3));
        return files.Write("body.md2", formats::WriteMD2(mesh));
    }

    // blade.md2 with blade.pcx (grey) and blade_2.pcx (blue) beside it.
    std::string BladeWithSkins()
    {
        files.Write("blade.pcx", fixtures::FlatPcx(128, 128, 128));
        files.Write("blade_2.pcx", fixtures::FlatPcx(30, 30, 220));
        return files.Write("blade.md2", formats::WriteMD2(fixtures::BoxModel(blade, {"stand01", "stand02"})));
    }

    std::string Title()
    {
        char title[256] = {};
        GetWindowTextA(app->window, title, sizeof title);
        return title;
    }

    void ShiftK()
    {
        ASSERT_TRUE(SetKeyHeld(VK_SHIFT, true));
        Key('K');
        ASSERT_TRUE(SetKeyHeld(VK_SHIFT, false));
    }
};

// K walks the list and wraps around; the skin that does not load is passed
// over, and the title follows.
TEST_F(SkinStepTest, KeyStepsThroughTheModelsSkinsAndWraps)
{
    ASSERT_EQ(1, Start({BodyWithSkins()}));
    EXPECT_EQ(red, FirstTexel(app->modelSkin)) << "the mesh opens with its first skin";
    EXPECT_EQ("body.md2 [a.pcx] - MD2", Title());
    const struct {
        std::vector<int> texel;
        const char* title;
    } steps[] = {
        {green, "body.md2 [b.pcx] - MD2"},
        {blue, "body.md2 [body_c.bmp] - MD2"},
        {red, "body.md2 [a.pcx] - MD2"}, // body_d.pcx does not load
        {green, "body.md2 [b.pcx] - MD2"},
    };
    for (const auto& step : steps) {
        Key('K');
        EXPECT_EQ(step.texel, FirstTexel(app->modelSkin)) << step.title;
        EXPECT_EQ(step.title, Title());
    }
    EXPECT_EQ((std::vector<WORD>(4, IDM_NEXTSKIN)), std::vector<WORD>(app->commands.end() - 4, app->commands.end()));
    Command(IDM_NEXTSKIN);
    EXPECT_EQ(blue, FirstTexel(app->modelSkin)) << "the menu item steps as the key does";
}

// The overlay's fifth line names the skin file on, by its file name.
TEST_F(SkinStepTest, OverlayNamesTheSkinOn)
{
    ASSERT_EQ(1, Start({BodyWithSkins()}));
    Key('K');
    app->Update();
    const Picture shown = RenderPicture();
    EXPECT_STREQ("Skin : b.pcx", MD2App::overlayText) << "the last line formatted";
    EXPECT_GT(shown.CountBrighter(5, 65 - 8, 120, 9, 200), 15) << "the skin's line";

    app->ReleaseSkin(app->modelSkin);
    const Picture without = RenderPicture();
    EXPECT_EQ(nullptr, std::strstr(MD2App::overlayText, "Skin")) << MD2App::overlayText;
    EXPECT_EQ(0, without.CountBrighter(5, 65 - 8, 120, 9, 200)) << "no skin file, no line";
    EXPECT_EQ("body.md2 - MD2", Title());
}

// Shift+K and Next weapon skin step the weapon alone.
TEST_F(SkinStepTest, ShiftKeyAndItsMenuItemStepTheWeapon)
{
    ASSERT_EQ(1, Start({BodyWithSkins(), "", BladeWithSkins(), ""}));
    ASSERT_EQ(grey, FirstTexel(app->weaponSkin));
    const GLuint modelSkin = app->modelSkin;
    ShiftK();
    EXPECT_EQ(blue, FirstTexel(app->weaponSkin));
    EXPECT_EQ(modelSkin, app->modelSkin) << "the model keeps its skin";
    EXPECT_EQ("body.md2 [a.pcx] - MD2", Title()) << "the title names the model's skin";
    Command(IDM_NEXTWEAPONSKIN);
    EXPECT_EQ(grey, FirstTexel(app->weaponSkin)) << "wrapped around";
    EXPECT_EQ(modelSkin, app->modelSkin);
    Key('K');
    EXPECT_EQ(green, FirstTexel(app->modelSkin)) << "without Shift, the model";
    EXPECT_EQ(grey, FirstTexel(app->weaponSkin));
}

// After a skin that is not one of the mesh's, K puts on the first.
TEST_F(SkinStepTest, AfterAnotherSkinTheFirstComes)
{
    ASSERT_EQ(1, Start({BodyWithSkins()}));
    ASSERT_EQ(1, app->LoadSkinFile(files.Write("other.bmp", fixtures::FlatBmp(30, 30, 220)).c_str(), app->modelSkin));
    EXPECT_EQ("body.md2 [other.bmp] - MD2", Title());
    Key('K');
    EXPECT_EQ(red, FirstTexel(app->modelSkin));
    EXPECT_EQ("body.md2 [a.pcx] - MD2", Title());
}

// The embedded models, a mesh with one skin or none, a weapon cleared, and a
// mesh whose only other skin does not load: the key leaves everything as it
// was.
TEST_F(SkinStepTest, NothingToStepToChangesNothing)
{
    ASSERT_EQ(1, Start());
    const GLuint embedded = app->modelSkin, embeddedWeapon = app->weaponSkin;
    Key('K');
    ShiftK();
    EXPECT_EQ(embedded, app->modelSkin);
    EXPECT_EQ(embeddedWeapon, app->weaponSkin);
    EXPECT_EQ("MD2", Title());
    TearDown();

    const std::string lone = files.Write("lone.md2", formats::WriteMD2(fixtures::BoxModel(body, {"a01"})));
    const std::string bare = files.Write("bare.md2", formats::WriteMD2(fixtures::BoxModel(body, {"a01"})));
    files.Write("lone.pcx", fixtures::FlatPcx(220, 30, 30));
    formats::Bytes cut = fixtures::FlatPcx(1, 2, 3);
    cut.resize(60);
    const std::string broken = files.Write("broken.md2", formats::WriteMD2(fixtures::BoxModel(body, {"a01"})));
    files.Write("broken.pcx", fixtures::FlatPcx(20, 210, 20));
    files.Write("broken_2.pcx", cut);
    const struct {
        std::string mesh;
        std::vector<int> texel;
        const char* title;
    } cases[] = {
        {lone, red, "lone.md2 [lone.pcx] - MD2"},
        {bare, none, "bare.md2 - MD2"},
        {broken, green, "broken.md2 [broken.pcx] - MD2"},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(1, Start({c.mesh}));
        const GLuint skin = app->modelSkin;
        for (int i = 0; i < 3; ++i) {
            Key('K');
            ShiftK();
        }
        EXPECT_EQ(skin, app->modelSkin) << c.title;
        EXPECT_EQ(c.texel, FirstTexel(app->modelSkin)) << c.title;
        EXPECT_EQ(0u, app->weaponSkin) << c.title;
        EXPECT_EQ(c.title, Title());
        TearDown();
    }
}

} // namespace
