// The saved pictures' names (model, sequence, frame; odd model names kept to
// a safe base name) and the rule that a picture never overwrites a file:
// taken names are skipped, in a folder made by the test.
#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "viewer/PictureFile.h"

namespace fs = std::filesystem;

namespace {

// Two sets of tests: a table of inputs fed to PictureStem, and a fixture that runs WriteNewPicture
// against real files in a temporary folder. The writer gets a finished stem, adds ".png" and, when
// that name is taken, a number from 2 up. It returns success and hands back the path or the error
// code through its last two arguments. The fixture's helpers plant taken files beforehand and read
// contents back afterwards.
struct StemRow {
    const char* modelPath;
    const char* sequence;
    uint32_t frame;
    const char* expected;
};

// clang-format off
const StemRow stemRows[] = {
    {"/models/tris.md2",            "run",   5,    "tris-run-005"},
    {"C:\\Quake\\baseq2\\tris.MD2", "stand", 39,   "tris-stand-039"},
    {"",                            "[All]", 0,    "md2-all-000"},
    {"tris.md2",                    "death", 1234, "tris-death-1234"},
    {"/models/no ending",           "run",   1,    "no_ending-run-001"},
    {"/models/.hidden.md2",         "run",   1,    "hidden-run-001"},
    {"/models/...md2",              "run",   1,    "md2-run-001"},
    {"/models/a:b*c?.md2",          "run",   1,    "a_b_c_-run-001"},
    {"/models/..",                  "run",   1,    "md2-run-001"},
    {"/models/dir.v2/",             "run",   1,    "md2-run-001"},
    {"tris.md2",                    "-",     0,    "tris-none-000"},
    {"tris.md2",                    "../up", 2,    "tris-_up-002"},
    {"tris.md2",                    "a/b\\c", 3,   "tris-a_b_c-003"},
    {"tris.md2",                    "",      4,    "tris-none-004"},
};
// clang-format on

TEST(PictureFile, StemNamesModelSequenceAndFrame)
{
    // EXPECT rather than ASSERT, so one wrong row does not hide those after it. The frame is
    // padded to at least three digits: 5 gives 005, while 1234 keeps all four.
    for (const StemRow& row : stemRows)
        EXPECT_EQ(PictureStem(row.modelPath, row.sequence, row.frame), row.expected)
            << row.modelPath << " / " << row.sequence;
}

class NewPictureTest : public ::testing::Test {
protected:
    fs::path folder;
    // Not a complete image: the tests need only bytes that differ from the text in a taken file.
    const std::vector<unsigned char> bytes = {0x89, 'P', 'N', 'G', 1, 2, 3};

    void SetUp() override
    {
        // The test's own name is part of the path, so tests of this fixture do not share a folder.
        folder = fs::temp_directory_path() /
                 (std::string("md2stage_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Files left by an interrupted run would count as taken names and shift the expected
        // number.
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    // The temporary stream closes at the end of the statement, so the file is complete before the
    // writer looks for it.
    void Take(const std::string& name) { std::ofstream(folder / name) << "taken"; }
    std::string Contents(const std::string& name)
    {
        // Binary mode keeps line ends untranslated. A file that does not open reads as an empty
        // string, which matches neither the picture nor "taken".
        std::ifstream file(folder / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
};

struct TakenRow {
    std::vector<std::string> taken;
    const char* expected;
};

TEST_F(NewPictureTest, TakesTheFirstFreeNameAndLeavesTakenOnesAlone)
{
    // The fourth row has a gap: with the plain name and -3 taken, -2 is used, not -4. In the
    // fifth, a taken -2 does not matter while the plain name is free.
    const TakenRow rows[] = {
        {{}, "tris-run-005.png"},
        {{"tris-run-005.png"}, "tris-run-005-2.png"},
        {{"tris-run-005.png", "tris-run-005-2.png"}, "tris-run-005-3.png"},
        {{"tris-run-005.png", "tris-run-005-3.png"}, "tris-run-005-2.png"},
        {{"tris-run-005-2.png", "tris-run-006.png"}, "tris-run-005.png"},
    };
    for (const TakenRow& row : rows) {
        // Each row needs an empty folder, or the picture written for the row before would be one
        // more taken name.
        fs::remove_all(folder);
        fs::create_directories(folder);
        for (const std::string& name : row.taken)
            Take(name);
        std::string path;
        DWORD error = 0;
        ASSERT_TRUE(WriteNewPicture(folder.string(), "tris-run-005", bytes, path, error))
            << row.expected << ": error " << error;
        EXPECT_EQ(fs::path(path).filename().string(), row.expected);
        EXPECT_EQ(Contents(row.expected), std::string(bytes.begin(), bytes.end())) << row.expected;
        for (const std::string& name : row.taken)
            EXPECT_EQ(Contents(name), "taken") << name << " overwritten, for " << row.expected;
    }
}

// A taken name that is a folder, not a file, is skipped the same way.
TEST_F(NewPictureTest, SkipsAFolderOfTheSameName)
{
    fs::create_directories(folder / "tris-run-005.png");
    std::string path;
    DWORD error = 0;
    ASSERT_TRUE(WriteNewPicture(folder.string(), "tris-run-005", bytes, path, error)) << error;
    EXPECT_EQ(fs::path(path).filename().string(), "tris-run-005-2.png");
}

TEST_F(NewPictureTest, MissingFolderIsAFailureWithoutAFile)
{
    // A marker value, to show that a failed write leaves the caller's path untouched.
    std::string path = "unchanged";
    DWORD error = 0;
    EXPECT_FALSE(WriteNewPicture((folder / "missing").string(), "tris-run-005", bytes, path, error));
    EXPECT_EQ(path, "unchanged");
    // Either code is accepted, and the description must be the same for both.
    EXPECT_TRUE(error == ERROR_PATH_NOT_FOUND || error == ERROR_FILE_NOT_FOUND) << error;
    EXPECT_EQ(DescribeWriteError(error), "no such folder");
    EXPECT_FALSE(fs::exists(folder / "missing"));
}

} // namespace
