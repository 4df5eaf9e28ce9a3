// The layer's parsers of binary resource templates: the templates of
// rc/test.rc, a MENUEX built here (llvm-rc does not write that form), and
// truncated or inconsistent templates, which must fail without touching the
// caller's output.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/resources/templates.h"
#include "tests/platform/resources/DialogControls.h"
#include "tests/platform/resources/rc/test_resource.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Resource(LPCSTR name, LPCSTR type)
{
    platform::ResourceBytes found = platform::FindResourceBytes(name, type);
    return found.data ? Bytes(found.data, found.data + found.size) : Bytes();
}

// Little-endian template bytes, as a resource compiler lays them out.
class TemplateWriter {
public:
    Bytes bytes;
    TemplateWriter& Word(uint16_t value)
    {
        bytes.push_back(value & 0xFF);
        bytes.push_back(value >> 8);
        return *this;
    }
    TemplateWriter& DWord(uint32_t value) { return Word(value & 0xFFFF).Word(value >> 16); }
    TemplateWriter& Text(const char* text)
    {
        for (const char* c = text; *c; ++c)
            Word(static_cast<uint8_t>(*c));
        return Word(0);
    }
    TemplateWriter& Align4()
    {
        while (bytes.size() % 4)
            bytes.push_back(0);
        return *this;
    }
};

struct MenuRow {
    int depth;
    std::string text;
    UINT id;
    UINT flags;
};

void Flatten(const std::vector<platform::MenuItemTemplate>& items, int depth, std::vector<MenuRow>& rows)
{
    for (const platform::MenuItemTemplate& item : items) {
        rows.push_back({depth, item.text, item.id, item.flags});
        Flatten(item.children, depth + 1, rows);
    }
}

void ExpectMenu(const std::vector<platform::MenuItemTemplate>& items, const std::vector<MenuRow>& expected)
{
    std::vector<MenuRow> rows;
    Flatten(items, 0, rows);
    ASSERT_EQ(rows.size(), expected.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE("row " + std::to_string(i) + " \"" + expected[i].text + "\"");
        EXPECT_EQ(rows[i].depth, expected[i].depth);
        EXPECT_EQ(rows[i].text, expected[i].text);
        EXPECT_EQ(rows[i].id, expected[i].id);
        EXPECT_EQ(rows[i].flags, expected[i].flags);
    }
}

TEST(MenuTemplate, StandardTemplateGivesTheItemTree)
{
    Bytes bytes = Resource(MAKEINTRESOURCEA(IDM_PLAIN), RT_MENU);
    std::vector<platform::MenuItemTemplate> items;
    ASSERT_TRUE(platform::ParseMenuTemplate(bytes.data(), bytes.size(), items));
    ExpectMenu(items, {
                          {0, "&File", 0, MF_POPUP},
                          {1, "&Open\tCtrl+O", 201, 0},
                          {1, "Checked", 202, MF_CHECKED},
                          {1, "Greyed", 203, MF_GRAYED},
                          {1, "Inactive", 204, MF_DISABLED},
                          {1, "", 0, MF_SEPARATOR},
                          {1, "Nested", 0, MF_POPUP},
                          {2, "Deep", 205, 0},
                          {0, "&Go", 206, 0},
                      });
}

Bytes ExtendedMenu()
{
    const uint16_t popup = 0x01, last = 0x80;
    TemplateWriter menu;
    menu.Word(1).Word(4).DWord(0); // version 1, offset to the items, help id
    menu.DWord(0).DWord(0).DWord(300).Word(popup).Text("&Edit").Align4().DWord(0);
    menu.DWord(0).DWord(0x8 /* MFS_CHECKED */).DWord(301).Word(0).Text("On").Align4();
    menu.DWord(0x800 /* MFT_SEPARATOR */).DWord(0).DWord(0).Word(0).Text("").Align4();
    menu.DWord(0).DWord(0x3 /* MFS_GRAYED */).DWord(302).Word(last).Text("Off").Align4();
    menu.DWord(0).DWord(0).DWord(303).Word(last).Text("Last").Align4();
    return menu.bytes;
}

TEST(MenuTemplate, ExtendedTemplateGivesTheItemTree)
{
    Bytes bytes = ExtendedMenu();
    std::vector<platform::MenuItemTemplate> items;
    ASSERT_TRUE(platform::ParseMenuTemplate(bytes.data(), bytes.size(), items));
    ExpectMenu(items, {
                          {0, "&Edit", 300, MF_POPUP},
                          {1, "On", 301, MF_CHECKED},
                          {1, "", 0, MF_SEPARATOR},
                          {1, "Off", 302, MF_GRAYED | MF_DISABLED},
                          {0, "Last", 303, 0},
                      });
}

TEST(MenuTemplate, NestingBeyondAnyMenuFails)
{
    TemplateWriter menu;
    menu.Word(0).Word(0);
    const int depth = 1000;
    for (int i = 0; i < depth; ++i)
        menu.Word(MF_POPUP | MF_END).Text("p");
    menu.Word(MF_END).Word(1).Text("leaf");
    std::vector<platform::MenuItemTemplate> items;
    EXPECT_FALSE(platform::ParseMenuTemplate(menu.bytes.data(), menu.bytes.size(), items));
}

TEST(MenuTemplate, UnknownVersionFails)
{
    TemplateWriter menu;
    menu.Word(2).Word(0).Word(MF_END).Word(1).Text("x");
    std::vector<platform::MenuItemTemplate> items;
    EXPECT_FALSE(platform::ParseMenuTemplate(menu.bytes.data(), menu.bytes.size(), items));
}

TEST(AcceleratorTable, EntriesKeepFlagsKeysAndCommands)
{
    Bytes bytes = Resource(MAKEINTRESOURCEA(IDA_KEYS), RT_ACCELERATOR);
    std::vector<platform::AcceleratorEntry> entries;
    ASSERT_TRUE(platform::ParseAcceleratorTable(bytes.data(), bytes.size(), entries));
    struct Row {
        BYTE flags;
        WORD key;
        WORD command;
    };
    const Row expected[] = {
        {FVIRTKEY | FALT | FNOINVERT, 'Q', 105},
        {0, 'a', 401},
        {FVIRTKEY | FSHIFT | FCONTROL, VK_F1, 403},
    };
    ASSERT_EQ(entries.size(), sizeof(expected) / sizeof(expected[0]));
    for (size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].flags, expected[i].flags) << "entry " << i;
        EXPECT_EQ(entries[i].key, expected[i].key) << "entry " << i;
        EXPECT_EQ(entries[i].command, expected[i].command) << "entry " << i;
    }
}

TEST(AcceleratorTable, TableWithoutACompleteEntryFails)
{
    Bytes bytes = Resource(MAKEINTRESOURCEA(IDA_KEYS), RT_ACCELERATOR);
    std::vector<platform::AcceleratorEntry> entries(1);
    for (size_t size = 0; size < 8; ++size) {
        EXPECT_FALSE(platform::ParseAcceleratorTable(bytes.data(), size, entries)) << "size " << size;
        EXPECT_EQ(entries.size(), 1u);
    }
}

TEST(DialogTemplate, StandardTemplateGivesHeaderFontAndControls)
{
    Bytes bytes = Resource(MAKEINTRESOURCEA(IDD_PLAIN), RT_DIALOG);
    platform::DialogTemplate dialog;
    ASSERT_TRUE(platform::ParseDialogTemplate(bytes.data(), bytes.size(), dialog));
    ExpectHeader(dialog,
                 {DS_MODALFRAME | WS_POPUP | WS_CAPTION | DS_SETFONT, 0, "Plain", 8, "Tahoma", 10, 20, 200, 100});

    const DWORD shown = WS_CHILD | WS_VISIBLE;
    ExpectControls(dialog, {
                               {"STATIC", IDC_LABEL, 5, 6, 50, 8, shown | SS_LEFT, 0, "Left", 0},
                               {"EDIT", IDC_FIELD, 5, 20, 80, 12, shown | WS_BORDER | WS_TABSTOP, 0, "", 0},
                               {"BUTTON", IDCANCEL, 100, 80, 40, 14, shown | BS_PUSHBUTTON, 0, "Cancel", 0},
                               {"OwnClass", IDC_CUSTOM, -1, -2, 3, 4, shown, 0, "Own", 0}, // CONTROL implies visible
                               {"LISTBOX", IDC_LIST, 120, 6, 70, 60, shown | WS_VSCROLL, 0, "", 0},
                               {"STATIC", IDC_PICTURE, 150, 70, 20, 20, shown | SS_ICON, 0, "", IDI_SAMPLE},
                           });
}

TEST(DialogTemplate, ExtendedTemplateGivesExtendedStylesAndFontWeight)
{
    Bytes bytes = Resource(MAKEINTRESOURCEA(IDD_EXTENDED), RT_DIALOG);
    platform::DialogTemplate dialog;
    ASSERT_TRUE(platform::ParseDialogTemplate(bytes.data(), bytes.size(), dialog));
    ExpectHeader(dialog, {WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT, WS_EX_TOPMOST, "Extended", 10, "Arial", 1, 2,
                          300, 150});
    EXPECT_EQ(dialog.weight, 700);
    EXPECT_EQ(dialog.italic, 1);
    ExpectControls(dialog, {{"BUTTON", IDC_LABEL, 7, 8, 9, 10, WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, WS_EX_CLIENTEDGE,
                             "Edge", 0}});
}

TEST(DialogTemplate, MoreControlsThanTheDataHoldsFails)
{
    Bytes bytes = Resource(MAKEINTRESOURCEA(IDD_PLAIN), RT_DIALOG);
    ASSERT_GE(bytes.size(), 10u);
    bytes[8] = 0xFF; // cdit, the control count of a DLGTEMPLATE
    bytes[9] = 0xFF;
    platform::DialogTemplate dialog;
    EXPECT_FALSE(platform::ParseDialogTemplate(bytes.data(), bytes.size(), dialog));
}

// Every prefix of a template is malformed: the parse fails and leaves the
// output as it was.
struct TruncationCase {
    const char* what;
    Bytes bytes;
    std::function<bool(const uint8_t*, size_t)> parseLeavesOutput;
};

TEST(Templates, TruncatedTemplatesFailAndLeaveTheOutput)
{
    auto menuParse = [](const uint8_t* data, size_t size) {
        std::vector<platform::MenuItemTemplate> items(1);
        items[0].text = "kept";
        return !platform::ParseMenuTemplate(data, size, items) && items.size() == 1 && items[0].text == "kept";
    };
    auto dialogParse = [](const uint8_t* data, size_t size) {
        platform::DialogTemplate dialog;
        dialog.title = "kept";
        return !platform::ParseDialogTemplate(data, size, dialog) && dialog.title == "kept" && dialog.items.empty();
    };
    const TruncationCase cases[] = {
        {"MENU", Resource(MAKEINTRESOURCEA(IDM_PLAIN), RT_MENU), menuParse},
        {"MENUEX", ExtendedMenu(), menuParse},
        {"DIALOG", Resource(MAKEINTRESOURCEA(IDD_PLAIN), RT_DIALOG), dialogParse},
        {"DIALOGEX", Resource(MAKEINTRESOURCEA(IDD_EXTENDED), RT_DIALOG), dialogParse},
    };
    for (const TruncationCase& c : cases) {
        ASSERT_FALSE(c.bytes.empty()) << c.what;
        for (size_t size = 0; size < c.bytes.size(); ++size) {
            Bytes prefix(c.bytes.begin(), c.bytes.begin() + size);
            EXPECT_TRUE(c.parseLeavesOutput(prefix.data(), prefix.size())) << c.what << " cut to " << size;
        }
    }
}

TEST(Templates, NullDataFails)
{
    std::vector<platform::MenuItemTemplate> items;
    std::vector<platform::AcceleratorEntry> entries;
    platform::DialogTemplate dialog;
    EXPECT_FALSE(platform::ParseMenuTemplate(nullptr, 100, items));
    EXPECT_FALSE(platform::ParseAcceleratorTable(nullptr, 100, entries));
    EXPECT_FALSE(platform::ParseDialogTemplate(nullptr, 100, dialog));
}

struct Rgba {
    int r, g, b, a;
};

struct IconCase {
    int side;
    int height;
    int bitCount;
    std::function<Rgba(int x, int y)> pixel;
};

// The four images of rc/test.rc's test.ico, as its header comment states them.
TEST(IconGroup, ImagesDecodeWithPaletteRowPaddingAlphaAndMask)
{
    const IconCase cases[] = {
        {16, 16, 4,
         [](int x, int y) {
             int i = (x + y) % 16;
             return Rgba{i, 255 - 16 * i, 16 * i, x < 8 ? 0 : 255};
         }},
        {3, 3, 24,
         [](int x, int y) {
             return Rgba{7, 80 * y, 80 * x, (x == 1 && y == 1) ? 0 : 255};
         }},
        {8, 8, 32,
         [](int x, int y) {
             return Rgba{3, 2, 1, 32 * y + x};
         }},
        {8, 8, 32,
         [](int x, int y) {
             return Rgba{7, 8, 9, (x + y) % 2 ? 0 : 255};
         }},
    };
    std::vector<platform::IconImage> images;
    ASSERT_TRUE(platform::LoadIconGroup(MAKEINTRESOURCEA(IDI_SAMPLE), images));
    ASSERT_EQ(images.size(), sizeof(cases) / sizeof(cases[0]));
    for (size_t i = 0; i < images.size(); ++i) {
        const platform::IconImage& image = images[i];
        const IconCase& c = cases[i];
        ASSERT_EQ(image.width, c.side) << "image " << i;
        ASSERT_EQ(image.height, c.height) << "image " << i;
        EXPECT_EQ(image.bitCount, c.bitCount) << "image " << i;
        ASSERT_EQ(image.rgba.size(), static_cast<size_t>(c.side * c.height * 4)) << "image " << i;
        int wrong = 0;
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < c.side; ++x) {
                const uint8_t* got = &image.rgba[(static_cast<size_t>(y) * c.side + x) * 4];
                Rgba want = c.pixel(x, y);
                if (got[0] != want.r || got[1] != want.g || got[2] != want.b || got[3] != want.a) {
                    if (wrong++ < 3)
                        ADD_FAILURE() << "image " << i << " pixel (" << x << ", " << y << "): got " << int(got[0])
                                      << "," << int(got[1]) << "," << int(got[2]) << "," << int(got[3]) << " expected "
                                      << want.r << "," << want.g << "," << want.b << "," << want.a;
                }
            }
        }
        EXPECT_EQ(wrong, 0) << "image " << i;
    }
}

TEST(IconGroup, MissingGroupFailsAndLeavesTheImages)
{
    std::vector<platform::IconImage> images(1);
    EXPECT_FALSE(platform::LoadIconGroup(MAKEINTRESOURCEA(999), images));
    EXPECT_FALSE(platform::LoadIconGroup(MAKEINTRESOURCEA(IDR_RCDATA), images)) << "not an icon group";
    EXPECT_EQ(images.size(), 1u);
}

} // namespace
