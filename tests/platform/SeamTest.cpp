// The layer's test seams: answers for message boxes and file dialogs, and
// what those were asked (filters, flags), checks included.
#include <gtest/gtest.h>

#include <windows.h>
#include <commdlg.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform_seams.h"

namespace {

// Queues an answer through platform_seams, calls the Win32 dialog function, and compares its
// result, the buffers it filled and the request that was noted. SetUp builds one OPENFILENAMEA
// over the fixture's own buffers, and the tests change single fields of it. The answer has to be
// queued before the call it is meant for. SetUp creates only skin.pcx, so the other names show how
// missing files are treated.
class SeamTest : public ::testing::Test {
protected:
    std::filesystem::path directory;
    char path[1024] = {};
    char name[64] = {};
    OPENFILENAMEA request = {};

    void SetUp() override
    {
        // Clears what an earlier test left, since the tests index the noted questions from 0.
        platform_seams::ResetSeams();
        directory = std::filesystem::temp_directory_path() / "platform_seams";
        std::filesystem::create_directories(directory);
        // The temporary stream closes at the end of this statement, so the file is on disk before
        // a dialog looks for it.
        std::ofstream(directory / "skin.pcx") << "PCX";
        request.lStructSize = sizeof(request);
        // Pairs of description and pattern, each string ended by a null; the literal's own
        // terminator adds the second null that ends the list.
        request.lpstrFilter = "*.pcx\0*.pcx\0*.bmp\0*.bmp\0";
        request.lpstrFile = path;
        request.nMaxFile = sizeof(path);
        request.lpstrFileTitle = name;
        request.nMaxFileTitle = sizeof(name);
        request.Flags = OFN_FILEMUSTEXIST | OFN_HIDEREADONLY;
    }
    void TearDown() override
    {
        platform_seams::ResetSeams();
        std::filesystem::remove_all(directory);
    }
};

TEST_F(SeamTest, MessageBoxAnswerIsReturnedAndTheQuestionRecorded)
{
    platform_seams::AnswerNextMessageBox(IDNO);
    EXPECT_EQ(IDNO, MessageBoxA(NULL, "Continue anyway?", "Continue?", MB_YESNO | MB_ICONQUESTION));
    auto asked = platform_seams::AnsweredMessageBoxes();
    ASSERT_EQ(1u, asked.size());
    EXPECT_EQ("Continue anyway?", asked[0].text);
    EXPECT_EQ("Continue?", asked[0].caption);
    EXPECT_EQ(static_cast<UINT>(MB_YESNO | MB_ICONQUESTION), asked[0].type);

    platform_seams::AnswerNextMessageBox(IDOK);
    MessageBoxA(NULL, "text", NULL, MB_OK);
    // The list grows with each box, so the second one is at index 1.
    EXPECT_EQ("Error", platform_seams::AnsweredMessageBoxes()[1].caption) << "Win32's caption for none";
}

TEST_F(SeamTest, FileDialogOffersTheFilterEntries)
{
    request.nFilterIndex = 2;
    platform_seams::CancelNextFileDialog();
    EXPECT_FALSE(GetOpenFileNameA(&request));
    // Zero tells a cancelled dialog from a failed one, as both return FALSE.
    EXPECT_EQ(0u, CommDlgExtendedError());
    auto asked = platform_seams::AnsweredFileDialogs();
    ASSERT_EQ(1u, asked.size());
    EXPECT_EQ((std::vector<std::string>{"*.pcx (*.pcx)", "*.bmp (*.bmp)"}), asked[0].nameFilters);
    EXPECT_EQ(1, asked[0].selectedFilter) << "nFilterIndex counts from 1";
    EXPECT_EQ("Open", asked[0].title);
    EXPECT_EQ(static_cast<DWORD>(OFN_FILEMUSTEXIST | OFN_HIDEREADONLY), asked[0].flags);
}

TEST_F(SeamTest, ChoiceFillsPathNameAndOffsets)
{
    const std::string chosen = (directory / "skin.pcx").string();
    platform_seams::ChooseInNextFileDialog(chosen);
    ASSERT_TRUE(GetOpenFileNameA(&request));
    EXPECT_EQ(chosen, std::string(path));
    EXPECT_STREQ("skin.pcx", name);
    // Both offsets count from the start of `path`: in /tmp/platform_seams/skin.pcx the name begins
    // at 20 and the extension at 25.
    EXPECT_STREQ("skin.pcx", path + request.nFileOffset);
    EXPECT_STREQ("pcx", path + request.nFileExtension);
    EXPECT_EQ(1u, request.nFilterIndex) << "the filter in force";
}

TEST_F(SeamTest, MissingFileIsRefusedOnlyWhenItMustExist)
{
    const std::string missing = (directory / "missing.pcx").string();
    platform_seams::ChooseInNextFileDialog(missing);
    EXPECT_FALSE(GetOpenFileNameA(&request));
    EXPECT_EQ(0u, CommDlgExtendedError()) << "refused like a cancelled dialog";

    request.Flags = OFN_HIDEREADONLY;
    platform_seams::ChooseInNextFileDialog(missing);
    EXPECT_TRUE(GetOpenFileNameA(&request));
    EXPECT_STREQ("missing.pcx", name);

    request.Flags = OFN_PATHMUSTEXIST;
    platform_seams::ChooseInNextFileDialog((directory / "no_folder" / "x.pcx").string());
    EXPECT_FALSE(GetOpenFileNameA(&request)) << "the folder must exist";
}

TEST_F(SeamTest, TooSmallPathBufferReportsTheSizeNeeded)
{
    const std::string chosen = (directory / "skin.pcx").string();
    // The name skin.pcx alone takes 8 characters and a terminator, so 8 bytes are too few whatever
    // the temporary directory is.
    request.nMaxFile = 8;
    platform_seams::ChooseInNextFileDialog(chosen);
    EXPECT_FALSE(GetOpenFileNameA(&request));
    EXPECT_EQ(static_cast<DWORD>(FNERR_BUFFERTOOSMALL), CommDlgExtendedError());
    WORD needed = 0;
    // The needed size comes back in the first two bytes of `path`, terminator included: 29 for a
    // path of 28 characters.
    std::memcpy(&needed, path, sizeof(needed));
    EXPECT_EQ(chosen.size() + 1, needed);
}

TEST_F(SeamTest, ExtensionOffsetFollowsTheName)
{
    const struct {
        const char* file;
        const char* extension; // what nFileExtension points at
    } cases[] = {{"model.md2", "md2"}, {"archive.tar.gz", "gz"}, {"noext", ""}};
    // None of these files is created, so no flag may demand that they exist.
    request.Flags = 0;
    for (const auto& test : cases) {
        platform_seams::ChooseInNextFileDialog((directory / test.file).string());
        ASSERT_TRUE(GetOpenFileNameA(&request)) << test.file;
        // The last dot decides; without one the offset points at the terminating null, which reads
        // as an empty string.
        EXPECT_STREQ(test.extension, path + request.nFileExtension) << test.file;
        EXPECT_STREQ(test.file, name);
    }
}

} // namespace
