// Dropped files: DragQueryFileA and DragQueryPoint over a drop block built
// as the shell builds one (GlobalAlloc, DROPFILES, then the names), with
// 8-bit and with UTF-16 names; DragAcceptFiles as the window's
// WS_EX_ACCEPTFILES; such a block posted as WM_DROPFILES reaches the window.
#include "tests/platform/PlatformTest.h"
#include "tests/support/DropBlock.h"

#include <shellapi.h>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Names of ASCII characters, so that they read the same in both encodings.
const std::vector<std::string> droppedNames = {"C:\\models\\tris.md2", "skin.pcx"};

class DropTest : public PlatformTest { };

TEST_F(DropTest, DragQueryFileGivesCountLengthsAndNames)
{
    const struct {
        UINT index;
        bool buffer; // a buffer, or null
        UINT size;
        UINT result;
        const char* text; // what the buffer holds afterwards, when checked
    } cases[] = {
        {0xFFFFFFFF, false, 0, 2, nullptr},
        {0xFFFFFFFF, true, 64, 2, nullptr},
        {0, false, 0, 18, nullptr},
        {1, false, 0, 8, nullptr},
        {0, true, 64, 18, "C:\\models\\tris.md2"},
        {1, true, 64, 8, "skin.pcx"},
        {1, true, 9, 8, "skin.pcx"},
        {1, true, 5, 4, "skin"},
        {1, true, 1, 0, ""},
        {1, true, 0, 8, "########"},
        {2, false, 0, 0, nullptr},
        {2, true, 64, 0, nullptr},
    };
    for (bool wide : {false, true}) {
        HDROP drop = testsupport::BuildDropBlock(droppedNames, POINT{0, 0}, FALSE, wide);
        ASSERT_TRUE(drop);
        for (const auto& query : cases) {
            char buffer[64];
            std::memset(buffer, '#', sizeof(buffer));
            buffer[8] = '\0';
            UINT result = DragQueryFileA(drop, query.index, query.buffer ? buffer : NULL, query.size);
            EXPECT_EQ(query.result, result)
                << (wide ? "UTF-16" : "8-bit") << " names, index " << query.index << ", buffer of " << query.size;
            if (query.text) {
                EXPECT_STREQ(query.text, buffer) << "index " << query.index << ", buffer of " << query.size;
            }
        }
        DragFinish(drop);
    }
}

TEST_F(DropTest, DragQueryPointGivesThePointAndWhetherItIsInTheClientArea)
{
    const struct {
        POINT point;
        BOOL outsideClientArea;
        BOOL result;
    } cases[] = {
        {{12, 34}, FALSE, TRUE},
        {{-5, 3}, TRUE, FALSE},
    };
    for (const auto& query : cases) {
        HDROP drop = testsupport::BuildDropBlock(droppedNames, query.point, query.outsideClientArea, false);
        POINT point = {999, 999};
        EXPECT_EQ(query.result, DragQueryPoint(drop, &point));
        EXPECT_EQ(query.point.x, point.x);
        EXPECT_EQ(query.point.y, point.y);
        DragFinish(drop);
    }
}

TEST_F(DropTest, DragAcceptFilesSetsTheAcceptFilesStyle)
{
    auto accepts = [](HWND window) { return (GetWindowLongPtrA(window, GWL_EXSTYLE) & WS_EX_ACCEPTFILES) != 0; };
    HWND window = CreateTestWindow();
    ASSERT_TRUE(window);
    EXPECT_FALSE(accepts(window));
    DragAcceptFiles(window, TRUE);
    EXPECT_TRUE(accepts(window));
    DragAcceptFiles(window, FALSE);
    EXPECT_FALSE(accepts(window));

    HWND created = CreateTestWindow(WS_OVERLAPPEDWINDOW, WS_EX_ACCEPTFILES);
    ASSERT_TRUE(created);
    EXPECT_TRUE(accepts(created));
}

TEST_F(DropTest, PostedDropReachesTheWindowProcedure)
{
    HWND window = CreateTestWindow();
    std::vector<std::string> names;
    On(WM_DROPFILES, [&](HWND, WPARAM wParam, LPARAM) -> LRESULT {
        HDROP drop = reinterpret_cast<HDROP>(wParam);
        UINT count = DragQueryFileA(drop, 0xFFFFFFFF, NULL, 0);
        for (UINT i = 0; i < count; ++i) {
            char name[MAX_PATH] = {};
            DragQueryFileA(drop, i, name, MAX_PATH);
            names.push_back(name);
        }
        DragFinish(drop);
        return 0;
    });
    HDROP drop = testsupport::BuildDropBlock(droppedNames, POINT{5, 6}, FALSE, true);
    recorded.Clear();
    ASSERT_TRUE(PostMessageA(window, WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0));
    EXPECT_TRUE(PumpUntil([&] { return !names.empty(); }));
    EXPECT_EQ(droppedNames, names);
    const MessageSequence dropped = {{WM_DROPFILES, posted | wparam | lparam, reinterpret_cast<WPARAM>(drop), 0}};
    EXPECT_SEQUENCE(dropped, recorded.Of(window));
}

} // namespace
