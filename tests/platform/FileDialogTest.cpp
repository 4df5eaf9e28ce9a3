// GetOpenFileNameA driven from the keyboard: a typed name of an existing
// file fills the path and file-name buffers and, unless OFN_NOCHANGEDIR,
// makes its folder the current directory; with OFN_FILEMUSTEXIST a missing
// one is refused with a warning; Esc cancels.
#include "tests/platform/PlatformTest.h"

#include <commdlg.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

const char* const title = "Pick a mesh";

// One entry per tick once the dialog is up: text to type, or a key.
struct Step {
    std::string text;
    BYTE key;
};
std::vector<Step>* steps = nullptr;
size_t nextStep = 0;
// Ticks since the last step with the dialog still up, and whether the
// driver had to cancel it because the script's keys went astray.
int ticksAfterScript = 0;
bool cancelledByDriver = false;
const int ticksToGiveUp = 20;

void Type(const std::string& text)
{
    for (char c : text) {
        if (c >= 'a' && c <= 'z')
            PressKey(static_cast<BYTE>(c - 'a' + 'A'));
        else if (c >= '0' && c <= '9')
            PressKey(static_cast<BYTE>(c));
        else if (c == '.')
            PressKey(VK_OEM_PERIOD);
    }
}

void CALLBACK DriveDialog(HWND, UINT, UINT_PTR, DWORD)
{
    // The newest window of that title: the dialog, or a warning over it.
    HWND dialog = FindWindowA(NULL, title);
    if (!steps || !dialog)
        return;
    if (nextStep >= steps->size()) {
        // Cancelled rather than waited for without end; the test then fails.
        if (++ticksAfterScript >= ticksToGiveUp) {
            cancelledByDriver = true;
            PostMessageA(dialog, WM_CLOSE, 0, 0);
        }
        return;
    }
    const Step& step = (*steps)[nextStep++];
    if (!step.text.empty())
        Type(step.text);
    else
        PressKey(step.key);
}

class FileDialogTest : public PlatformTest {
protected:
    std::filesystem::path directory;
    std::filesystem::path startDirectory;
    char path[1024] = {};
    char name[1024] = {};
    OPENFILENAMEA request = {};

    void SetUp() override
    {
        PlatformTest::SetUp();
        startDirectory = std::filesystem::current_path();
        directory = std::filesystem::temp_directory_path() / ("layer_file_dialog_" + std::to_string(GetTickCount()));
        std::filesystem::create_directories(directory);
        std::ofstream(directory / "model.md2") << "IDP2";
        std::ofstream(directory / "notes.txt") << "text";
    }
    void TearDown() override
    {
        steps = nullptr;
        // Win32 keeps a folder that is the current directory from being removed.
        std::error_code ignored;
        std::filesystem::current_path(startDirectory, ignored);
        std::filesystem::remove_all(directory, ignored);
        PlatformTest::TearDown();
    }

    BOOL Open(DWORD flags, std::vector<Step> script)
    {
        HWND owner = CreateShownWindow();
        static std::string initialDirectory;
        initialDirectory = directory.string();
        request = OPENFILENAMEA{};
        request.lStructSize = sizeof(request);
        request.hwndOwner = owner;
        request.hInstance = GetModuleHandleA(NULL);
        request.lpstrFilter = "*.md2\0*.md2\0";
        request.lpstrFile = path;
        request.nMaxFile = sizeof(path);
        request.lpstrFileTitle = name;
        request.nMaxFileTitle = sizeof(name);
        request.lpstrInitialDir = initialDirectory.c_str();
        request.lpstrTitle = title;
        request.Flags = flags;
        path[0] = '\0';
        name[0] = '\0';
        steps = &script;
        nextStep = 0;
        ticksAfterScript = 0;
        cancelledByDriver = false;
        UINT_PTR ticker = SetTimer(NULL, 0, 250, DriveDialog);
        BOOL chosen = GetOpenFileNameA(&request);
        KillTimer(NULL, ticker);
        steps = nullptr;
        EXPECT_FALSE(cancelledByDriver) << "the dialog outlived its script";
        return chosen;
    }
};

TEST_F(FileDialogTest, TypedNameOfAnExistingFileFillsBothBuffers)
{
    const struct {
        DWORD flags;
        bool movesCurrentDirectory;
    } cases[] = {{OFN_FILEMUSTEXIST | OFN_HIDEREADONLY, true}, {OFN_FILEMUSTEXIST | OFN_NOCHANGEDIR, false}};
    for (const auto& test : cases) {
        ASSERT_TRUE(Open(test.flags, {{"model.md2", 0}, {"", VK_RETURN}})) << "flags " << test.flags;
        EXPECT_TRUE(std::filesystem::equivalent(directory / "model.md2", std::filesystem::path(path))) << path;
        EXPECT_STREQ("model.md2", name);
        EXPECT_STREQ("model.md2", path + request.nFileOffset);
        EXPECT_STREQ("md2", path + request.nFileExtension);
        EXPECT_EQ(0u, CommDlgExtendedError());
        EXPECT_EQ(test.movesCurrentDirectory, std::filesystem::equivalent(directory, std::filesystem::current_path()))
            << "flags " << test.flags;
        std::filesystem::current_path(startDirectory);
    }
}

TEST_F(FileDialogTest, MissingFileIsRefusedOnlyWhenItMustExist)
{
    // Enter on the name, Enter on the warning, Esc on the dialog.
    EXPECT_FALSE(Open(OFN_FILEMUSTEXIST, {{"missing.md2", 0}, {"", VK_RETURN}, {"", VK_RETURN}, {"", VK_ESCAPE}}));
    EXPECT_EQ(0u, CommDlgExtendedError()) << "the user cancelled";

    ASSERT_TRUE(Open(0, {{"missing.md2", 0}, {"", VK_RETURN}}));
    EXPECT_STREQ("missing.md2", name);
}

TEST_F(FileDialogTest, EscapeCancels)
{
    EXPECT_FALSE(Open(OFN_FILEMUSTEXIST, {{"", VK_ESCAPE}}));
    EXPECT_EQ(0u, CommDlgExtendedError());
}

} // namespace
