// Menus: menu 109 through the menu calls, CheckMenuItem by command on a
// pop-up item with the previous state returned, the class menu as menu bar.
#include "tests/platform/PlatformTest.h"

#include <string>

#include "tests/platform/rc/platform_resource.h"

namespace {

// Loads the menu resource afresh for each test and destroys it afterwards, so a check mark set by
// one test does not reach the next. The tests change and read items through the Win32 menu calls,
// either by position within one menu or by command id, a search that also goes into pop-ups. Two
// tests bring further menus of their own: one that a window gets from its class, and one put
// together item by item.
class MenuTest : public PlatformTest {
protected:
    HMENU menu = NULL;

    void SetUp() override
    {
        PlatformTest::SetUp();
        menu = LoadMenuA(GetModuleHandleA(NULL), MAKEINTRESOURCEA(IDM_BAR));
        // A fatal failure in SetUp keeps the test body from running, so the tests use `menu`
        // without checking it again.
        ASSERT_TRUE(menu);
    }
    void TearDown() override
    {
        DestroyMenu(menu);
        PlatformTest::TearDown();
    }

    // `flags` decides whether `item` is a position or a command id. The zeroed buffer makes an
    // item that is not found read as an empty string; a caption is cut at 63 characters.
    std::string Text(HMENU from, UINT item, UINT flags)
    {
        char text[64] = {};
        GetMenuStringA(from, item, text, sizeof(text), flags);
        return text;
    }
};

TEST_F(MenuTest, CheckMenuItemByCommandReturnsThePreviousState)
{
    const struct {
        UINT check;
        DWORD previous;
        bool checkedAfter;
    } steps[] = {
        {MF_CHECKED, MF_UNCHECKED, true},
        {MF_CHECKED, MF_CHECKED, true},
        {MF_UNCHECKED, MF_CHECKED, false},
        {MF_UNCHECKED, MF_UNCHECKED, false},
    };
    // The steps depend on their order: each one's previous state is what the step before it left,
    // starting from the unchecked item of the resource.
    for (const auto& step : steps) {
        EXPECT_EQ(step.previous, CheckMenuItem(menu, IDM_WIREFRAME, MF_BYCOMMAND | step.check));
        EXPECT_EQ(step.checkedAfter, (GetMenuState(menu, IDM_WIREFRAME, MF_BYCOMMAND) & MF_CHECKED) != 0);
    }
    EXPECT_EQ(static_cast<DWORD>(-1), CheckMenuItem(menu, 999, MF_BYCOMMAND | MF_CHECKED)) << "no such item";
    // The check is set through the bar by command and read through the pop-up's own handle by
    // position, which shows that both ways lead to one item.
    HMENU options = GetSubMenu(menu, 5);
    CheckMenuItem(menu, IDM_FOG, MF_BYCOMMAND | MF_CHECKED);
    EXPECT_NE(0u, GetMenuState(options, 3, MF_BYPOSITION) & MF_CHECKED) << "the pop-up item itself changed";
}

TEST_F(MenuTest, Menu109HasTheBarAndTheOptionsPopup)
{
    // GetMenuItemID has no id to give for a pop-up and returns -1, hence the entry at position 5.
    const UINT bar[] = {IDM_OPEN, IDM_SAVE, IDM_CLOSE, IDM_PRINT, IDM_NEXT, static_cast<UINT>(-1), IDM_ABOUT};
    ASSERT_EQ(7, GetMenuItemCount(menu));
    for (int position = 0; position < 7; ++position)
        EXPECT_EQ(bar[position], GetMenuItemID(menu, position)) << "position " << position;
    EXPECT_EQ("&Options", Text(menu, 5, MF_BYPOSITION));

    HMENU options = GetSubMenu(menu, 5);
    ASSERT_TRUE(options);
    EXPECT_EQ(static_cast<HMENU>(NULL), GetSubMenu(menu, 0)) << "a command, not a pop-up";
    EXPECT_EQ(6, GetMenuItemCount(options));
    EXPECT_EQ(6u, GetMenuState(menu, 5, MF_BYPOSITION) >> 8) << "a pop-up reports its item count";
    EXPECT_NE(0u, GetMenuState(options, 1, MF_BYPOSITION) & MF_SEPARATOR);
    EXPECT_EQ("&Wireframe\tW", Text(menu, IDM_WIREFRAME, MF_BYCOMMAND)) << "found inside the pop-up";
    // This also fails if the item is missing, since the -1 returned then has both bits set.
    EXPECT_EQ(0u, GetMenuState(menu, IDM_PAUSE, MF_BYCOMMAND) & (MF_CHECKED | MF_GRAYED)) << "nothing checked";
    EXPECT_EQ(static_cast<UINT>(-1), GetMenuState(menu, IDM_EXIT, MF_BYCOMMAND)) << "105 has no item";
}

TEST_F(MenuTest, ClassMenuBecomesTheWindowsMenu)
{
    WNDCLASSEXA windowClass = {};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = GetModuleHandleA(NULL);
    windowClass.lpszMenuName = MAKEINTRESOURCEA(IDM_BAR);
    windowClass.lpszClassName = "LayerMenuWindow";
    ASSERT_TRUE(RegisterClassExA(&windowClass));
    HWND window = CreateWindowExA(0, "LayerMenuWindow", "menu", WS_OVERLAPPEDWINDOW, 0, 0, 350, 300, NULL, NULL,
                                  GetModuleHandleA(NULL), NULL);
    ASSERT_TRUE(window);
    HMENU bar = GetMenu(window);
    ASSERT_TRUE(bar);
    EXPECT_NE(menu, bar) << "each window gets its own copy";
    EXPECT_EQ(7, GetMenuItemCount(bar));
    EXPECT_EQ(MF_UNCHECKED, CheckMenuItem(bar, IDM_FOG, MF_BYCOMMAND | MF_CHECKED));
    EXPECT_EQ(0u, GetMenuState(menu, IDM_FOG, MF_BYCOMMAND) & MF_CHECKED) << "the other copy is untouched";
    // The window goes first, because a class cannot be unregistered while a window of it exists.
    // Its menu is destroyed with it.
    DestroyWindow(window);
    UnregisterClassA("LayerMenuWindow", GetModuleHandleA(NULL));
}

TEST_F(MenuTest, MenusBuiltItemByItem)
{
    HMENU built = CreateMenu();
    HMENU popup = CreatePopupMenu();
    ASSERT_TRUE(AppendMenuA(popup, MF_STRING | MF_CHECKED, 301, "&First"));
    ASSERT_TRUE(AppendMenuA(popup, MF_SEPARATOR, 0, NULL));
    ASSERT_TRUE(AppendMenuA(popup, MF_STRING | MF_GRAYED, 302, "Second"));
    // With MF_POPUP the id argument is the pop-up's handle. From here on `popup` belongs to
    // `built`, and destroying `built` destroys both.
    ASSERT_TRUE(AppendMenuA(built, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), "&Menu"));
    EXPECT_EQ(popup, GetSubMenu(built, 0));
    EXPECT_EQ(MF_CHECKED, CheckMenuItem(built, 301, MF_BYCOMMAND | MF_UNCHECKED));
    EXPECT_NE(0u, GetMenuState(built, 302, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_TRUE(DestroyMenu(built));
}

} // namespace
