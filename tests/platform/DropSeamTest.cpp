// Drops through the layer's seam, as a file manager's drop arrives: only a
// window that accepts dropped files takes one, WM_DROPFILES then carries
// the paths, the drop point and, in GetKeyState, the keys held with it.
#include "tests/platform/PlatformTest.h"

#include <shellapi.h>

#include <string>
#include <vector>

#include "platform_seams.h"

namespace {

struct Dropped {
    std::vector<std::string> files;
    POINT point = {0, 0};
    BOOL inClientArea = FALSE;
    bool shift = false;
    bool control = false;
};

class DropSeamTest : public PlatformTest {
protected:
    std::vector<Dropped> drops;

    void SetUp() override
    {
        PlatformTest::SetUp();
        On(WM_DROPFILES, [this](HWND, WPARAM wParam, LPARAM) -> LRESULT {
            HDROP drop = reinterpret_cast<HDROP>(wParam);
            Dropped dropped;
            UINT count = DragQueryFileA(drop, 0xFFFFFFFF, NULL, 0);
            for (UINT i = 0; i < count; ++i) {
                std::string name(DragQueryFileA(drop, i, NULL, 0), '\0');
                DragQueryFileA(drop, i, &name[0], static_cast<UINT>(name.size() + 1));
                dropped.files.push_back(name);
            }
            dropped.inClientArea = DragQueryPoint(drop, &dropped.point);
            dropped.shift = GetKeyState(VK_SHIFT) < 0;
            dropped.control = GetKeyState(VK_CONTROL) < 0;
            DragFinish(drop);
            drops.push_back(dropped);
            return 0;
        });
    }
};

const std::vector<std::string> paths = {"/models/tank/tris.md2", "/models/tank/skin with spaces.pcx"};

TEST_F(DropSeamTest, OnlyAWindowThatAcceptsFilesTakesTheDrop)
{
    const struct {
        const char* name;
        void (*prepare)(HWND);
        bool accepted;
    } cases[] = {
        {"never asked for files", [](HWND) {}, false},
        {"DragAcceptFiles(TRUE)", [](HWND window) { DragAcceptFiles(window, TRUE); }, true},
        {"DragAcceptFiles(TRUE), then FALSE",
         [](HWND window) {
             DragAcceptFiles(window, TRUE);
             DragAcceptFiles(window, FALSE);
         },
         false},
        {"disabled",
         [](HWND window) {
             DragAcceptFiles(window, TRUE);
             EnableWindow(window, FALSE);
         },
         false},
    };
    for (const auto& dropCase : cases) {
        SCOPED_TRACE(dropCase.name);
        HWND window = CreateTestWindow();
        ASSERT_TRUE(window);
        dropCase.prepare(window);
        drops.clear();
        recorded.Clear();
        EXPECT_EQ(dropCase.accepted, platform_seams::DropFiles(window, paths, POINT{12, 34}));
        // An accepted drop has posted its message by now; a refused one nothing.
        if (dropCase.accepted)
            PumpUntil([&] { return !drops.empty(); });
        else
            PumpPending();
        const MessageSequence accepted = {{WM_DROPFILES, posted}};
        const MessageSequence refused = {};
        EXPECT_SEQUENCE(dropCase.accepted ? accepted : refused, recorded.Of(window));
        DestroyWindow(window);
    }
}

TEST_F(DropSeamTest, DropCarriesPathsPointAndKeys)
{
    const struct {
        POINT point;
        DWORD keys;
        BOOL inClientArea;
    } cases[] = {
        {{12, 34}, 0, TRUE},
        {{100, 5}, MK_SHIFT, TRUE},
        {{7, 8}, MK_CONTROL | MK_SHIFT, TRUE},
        {{10, -4}, 0, FALSE},
    };
    // A hidden window takes drops too, as the viewer's scenario tests use one.
    HWND window = CreateTestWindow();
    ASSERT_TRUE(window);
    DragAcceptFiles(window, TRUE);
    for (const auto& dropCase : cases) {
        SCOPED_TRACE(testing::Message() << "at (" << dropCase.point.x << ", " << dropCase.point.y << "), keys "
                                        << dropCase.keys);
        drops.clear();
        ASSERT_TRUE(platform_seams::DropFiles(window, paths, dropCase.point, dropCase.keys));
        ASSERT_TRUE(PumpUntil([&] { return !drops.empty(); }));
        const Dropped& dropped = drops.front();
        EXPECT_EQ(paths, dropped.files);
        EXPECT_EQ(dropCase.point.x, dropped.point.x);
        EXPECT_EQ(dropCase.point.y, dropped.point.y);
        EXPECT_EQ(dropCase.inClientArea, dropped.inClientArea);
        EXPECT_EQ((dropCase.keys & MK_SHIFT) != 0, dropped.shift);
        EXPECT_EQ((dropCase.keys & MK_CONTROL) != 0, dropped.control);
    }
}

} // namespace
