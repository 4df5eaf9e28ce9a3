// The layer's Pictures folder on Linux: XDG_PICTURES_DIR from the
// environment, else from user-dirs.dirs (under XDG_CONFIG_HOME, else
// ~/.config), when that folder exists; else the home folder. Each row builds
// its folders and files under a fresh temporary home.
#include <gtest/gtest.h>

#include <windows.h>
#include <shlobj.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// Checks which folder SHGetFolderPathA names for CSIDL_MYPICTURES as the environment, the
// configuration file and the existing folders vary. For each row the test clears a temporary root,
// builds the folders and file, points the environment variables into it, asks for the folder and
// compares the answer. Those variables belong to the whole process, so the fixture saves them
// before each test and puts them back afterwards.
struct Row {
    const char* name;
    const char* environment;  // XDG_PICTURES_DIR, "ROOT" replaced; null: unset
    const char* configHome;   // XDG_CONFIG_HOME, "ROOT" replaced; null: unset
    const char* userDirsAt;   // the folder of user-dirs.dirs under ROOT; null: none
    const char* userDirsLine; // its XDG_PICTURES_DIR line, "ROOT" replaced
    const char* existing;     // a folder made under ROOT; null: none
    const char* expected;     // the answer, under ROOT
};

// clang-format off
const Row rows[] = {
    {"environment",                    "ROOT/env",     nullptr,        "home/.config", "XDG_PICTURES_DIR=\"$HOME/Bilder\"", "env",         "/env"},
    {"environment with a separator",   "ROOT/env/",    nullptr,        nullptr,        "",                                  "env",         "/env"},
    {"environment names no folder",    "ROOT/missing", nullptr,        "home/.config", "XDG_PICTURES_DIR=\"$HOME/Bilder\"", "home/Bilder", "/home"},
    {"relative environment ignored",   "Pictures",     nullptr,        "home/.config", "XDG_PICTURES_DIR=\"$HOME/Bilder\"", "home/Bilder", "/home/Bilder"},
    {"user-dirs under ~/.config",      nullptr,        nullptr,        "home/.config", "XDG_PICTURES_DIR=\"$HOME/Bilder\"", "home/Bilder", "/home/Bilder"},
    {"user-dirs under XDG_CONFIG_HOME", nullptr,       "ROOT/config",  "config",       "XDG_PICTURES_DIR=\"$HOME/Fotos\"",  "home/Fotos",  "/home/Fotos"},
    {"user-dirs with an absolute path", nullptr,       nullptr,        "home/.config", "XDG_PICTURES_DIR=\"ROOT/abs\"",     "abs",         "/abs"},
    {"user-dirs names no folder",      nullptr,        nullptr,        "home/.config", "XDG_PICTURES_DIR=\"$HOME/Bilder\"", nullptr,       "/home"},
    {"user-dirs line commented out",   nullptr,        nullptr,        "home/.config", "# XDG_PICTURES_DIR=\"$HOME/Bilder\"", "home/Bilder", "/home"},
    {"$HOME only as a whole word",     nullptr,        nullptr,        "home/.config", "XDG_PICTURES_DIR=\"$HOMEx/Bilder\"", "home/Bilder", "/home"},
    {"no user-dirs",                   nullptr,        nullptr,        nullptr,        "",                                  "home/Pictures", "/home"},
};
// clang-format on

std::string Rooted(const std::string& text, const std::string& root)
{
    // Replaces the first "ROOT" only: with a root of "/tmp/r", "ROOT/env" becomes "/tmp/r/env".
    // Text without it passes unchanged, which keeps "Pictures" relative and leaves "$HOME" for the
    // code under test to expand.
    std::string result = text;
    const size_t at = result.find("ROOT");
    if (at != std::string::npos)
        result.replace(at, 4, root);
    return result;
}

// A null value removes the variable, which differs from setting it to an empty string, and also
// clears what the row before had set.
void SetOrUnset(const char* name, const char* value, const std::string& root)
{
    if (value)
        setenv(name, Rooted(value, root).c_str(), 1);
    else
        unsetenv(name);
}

// The three arrays run in parallel: index i is the same variable in each. had tells an unset
// variable from an empty one, since saved holds an empty string for both.
class PicturesFolderRuleTest : public ::testing::Test {
protected:
    std::string saved[3];
    bool had[3] = {};
    const char* names[3] = {"HOME", "XDG_PICTURES_DIR", "XDG_CONFIG_HOME"};

    void SetUp() override
    {
        for (int i = 0; i < 3; ++i) {
            const char* value = getenv(names[i]);
            had[i] = value != nullptr;
            saved[i] = value ? value : "";
        }
    }
    void TearDown() override
    {
        for (int i = 0; i < 3; ++i) {
            if (had[i])
                setenv(names[i], saved[i].c_str(), 1);
            else
                unsetenv(names[i]);
        }
    }
};

TEST_F(PicturesFolderRuleTest, Rows)
{
    for (const Row& row : rows) {
        const fs::path root = fs::temp_directory_path() / "pictures_folder_rule";
        // Rows share one root folder, so anything left by an earlier row or an interrupted run is
        // removed before building.
        fs::remove_all(root);
        // Made for each row, since several of them expect the home folder itself as the answer.
        fs::create_directories(root / "home");
        const std::string rootText = root.string();
        if (row.existing)
            fs::create_directories(root / row.existing);
        if (row.userDirsAt) {
            fs::create_directories(root / row.userDirsAt);
            // The temporary stream closes at the end of this statement, so the file is complete
            // before the folder is asked for. The comment and the desktop entry come first, so the
            // lookup has to pass over lines that are not its own.
            std::ofstream(root / row.userDirsAt / "user-dirs.dirs")
                << "# written by the test\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                << Rooted(row.userDirsLine, rootText) << "\n";
        }
        // Set to the row's own home, so a "$HOME/Bilder" in the file must resolve to home/Bilder
        // under the root.
        setenv("HOME", (rootText + "/home").c_str(), 1);
        SetOrUnset("XDG_PICTURES_DIR", row.environment, rootText);
        SetOrUnset("XDG_CONFIG_HOME", row.configHome, rootText);

        char path[MAX_PATH] = {};
        EXPECT_EQ(SHGetFolderPathA(NULL, CSIDL_MYPICTURES, NULL, SHGFP_TYPE_CURRENT, path), S_OK) << row.name;
        // An exact text comparison: "ROOT/env/" must come back without its final separator. When
        // the environment names a missing absolute folder the answer is home, even though the
        // configuration file names a folder that exists.
        EXPECT_EQ(std::string(path), rootText + row.expected) << row.name;
        fs::remove_all(root);
    }
}

// A home that does not exist leaves no folder to name.
TEST_F(PicturesFolderRuleTest, NoFolderAtAll)
{
    setenv("HOME", "/nonexistent/home", 1);
    unsetenv("XDG_PICTURES_DIR");
    unsetenv("XDG_CONFIG_HOME");
    // Filled beforehand so that the check below shows the failing call emptied the buffer, rather
    // than finding it empty from the start.
    char path[MAX_PATH] = "untouched";
    EXPECT_EQ(SHGetFolderPathA(NULL, CSIDL_MYPICTURES, NULL, SHGFP_TYPE_CURRENT, path), E_FAIL);
    EXPECT_STREQ(path, "");
}

} // namespace
