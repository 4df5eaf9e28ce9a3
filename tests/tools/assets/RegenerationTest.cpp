// The committed assets are exactly what the generator makes: regenerated in
// this process and by the md2assets tool into a scratch folder, byte for byte.
#include <gtest/gtest.h>

#include "tests/tools/assets/AssetFiles.h"
#include "tools/assets/Assets.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace {

using assettest::Bytes;

// Empty when equal, else where the two first differ.
std::string Difference(const Bytes& made, const Bytes& committed)
{
    size_t n = std::min(made.size(), committed.size());
    for (size_t i = 0; i < n; ++i) {
        if (made[i] != committed[i])
            return "first difference at byte " + std::to_string(i) + " of " + std::to_string(made.size());
    }
    if (made.size() != committed.size())
        return "sizes differ: made " + std::to_string(made.size()) + ", committed " + std::to_string(committed.size());
    return "";
}

const char* const kAssetNames[] = {"model.md2", "weapon.md2", "floor.pcx", "model.pcx", "weapon.pcx", "md2stage.ico"};

TEST(RegenerationTest, GeneratorMakesEveryCommittedFile)
{
    std::vector<assets::AssetFile> files = assets::BuildAssetFiles();
    ASSERT_EQ(files.size(), std::size(kAssetNames));
    for (size_t i = 0; i < files.size(); ++i) {
        EXPECT_EQ(files[i].name, kAssetNames[i]);
        Bytes committed = assettest::Committed(files[i].name);
        ASSERT_FALSE(committed.empty()) << files[i].name << " is missing from viewer/resources";
        EXPECT_EQ(Difference(files[i].bytes, committed), "")
            << files[i].name << ": run md2assets viewer/resources and commit the result";
    }
}

#ifdef MD2ASSETS_TOOL
TEST(RegenerationTest, ToolWritesTheCommittedFilesIntoAnEmptyFolder)
{
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / ("md2assets-" + std::to_string(std::rand()) + "-" +
                                                         std::to_string(reinterpret_cast<uintptr_t>(&folder)));
    fs::create_directories(folder);
    const std::string command = std::string("\"") + MD2ASSETS_TOOL + "\" \"" + folder.string() + "\" > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    for (const char* name : kAssetNames) {
        Bytes made = assettest::ReadFile((folder / name).string());
        ASSERT_FALSE(made.empty()) << name << " was not written";
        EXPECT_EQ(Difference(made, assettest::Committed(name)), "") << name;
    }
    fs::remove_all(folder);
}
#endif

} // namespace
