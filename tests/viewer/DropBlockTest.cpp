// WM_DROPFILES with a drop block built as the shell builds one (GlobalAlloc,
// DROPFILES, then the names), so that the viewer's reading of a drop runs on
// the Linux layer and on real Win32 alike: a mesh opens with its own skin,
// and with Shift held it goes to the weapon.
#include "tests/viewer/ViewerHarness.h"

#include <shellapi.h>

#include <string>
#include <vector>

#include "tests/support/DropBlock.h"
#include "tests/viewer/Fixtures.h"
#include "viewer/resources/resource.h"

namespace {

HDROP BuildDrop(const std::vector<std::string>& names)
{
    return testsupport::BuildDropBlock(names, {100, 100}, FALSE, false);
}

class DropBlockTest : public ViewerTest {
protected:
    fixtures::TempDir files;

    void Drop(const std::vector<std::string>& names)
    {
        HDROP drop = BuildDrop(names);
        ASSERT_TRUE(drop);
        PostMessageA(app->window, WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0);
        DispatchQueued();
    }
};

TEST_F(DropBlockTest, DroppedMeshOpensWithItsSkinAndGoesToTheWeaponWithShift)
{
    ASSERT_EQ(1, Start());
    const fixtures::Box body = {{-0.2f, -0.9f, -0.2f}, {0.2f, 0.6f, 0.2f}};
    const std::string mesh = files.Write("Body.MD2", formats::WriteMD2(fixtures::BoxModel(body, {"b1", "b2", "b3"})));
    files.Write("skin.pcx", fixtures::FlatPcx(220, 30, 30));
    Drop({mesh});
    EXPECT_EQ(3u, app->model.GetFrameCount());
    EXPECT_EQ(NULL, app->weaponAnim.GetModel());
    EXPECT_EQ((std::vector<int>{220, 30, 30}), FirstTexel(app->modelSkin)) << "skin.pcx beside it";

    const std::string blade = files.Write("blade.md2", formats::WriteMD2(fixtures::BoxModel(body, {"w1", "w2"})));
    const std::string blue = files.Write("blue.bmp", fixtures::FlatBmp(30, 30, 220));
    ASSERT_TRUE(SetKeyHeld(VK_SHIFT, true));
    Drop({blue, blade});
    ASSERT_TRUE(SetKeyHeld(VK_SHIFT, false));
    EXPECT_EQ(&app->weapon, app->weaponAnim.GetModel());
    EXPECT_EQ(2u, app->weapon.GetFrameCount());
    EXPECT_EQ((std::vector<int>{30, 30, 220}), FirstTexel(app->weaponSkin)) << "the skin dropped with it";
    EXPECT_EQ(3u, app->model.GetFrameCount());
    EXPECT_EQ((std::vector<int>{220, 30, 30}), FirstTexel(app->modelSkin));
}

} // namespace
