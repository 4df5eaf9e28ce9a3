// Loading from a file and from a resource of the executable, and failures to
// open either, which leave a loaded model as it was. A file's path is opened
// as given, however long, and a bare name in the current folder.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "ondo/streams/ResStream.h"
#include "tests/ondo/md2/MD2Fixtures.h"

namespace {

using md2test::FrameName;

const std::vector<std::string> kResourceFrames = {"stand1", "stand2", "run1"};

std::string TempPath(const char* name) { return (std::filesystem::temp_directory_path() / name).string(); }

// The square model at scale 0.5: the last frame's vertex 2 sits at x = 5 * frames.
void ExpectSquareModel(const ondo::MD2Model& model, const std::vector<std::string>& frames)
{
    ASSERT_EQ(model.GetFrameCount(), frames.size());
    for (uint32_t i = 0; i < frames.size(); ++i)
        EXPECT_EQ(FrameName(model, i), frames[i]);
    EXPECT_EQ(model.frames[frames.size() - 1].vertices[2].position[0], 5.0f * frames.size());
    EXPECT_EQ(model.fileHandle, nullptr);
    EXPECT_EQ(model.memoryBlock, nullptr);
}

TEST(MD2SourcesTest, ResourceHoldsTheFixtureModel)
{
    ondo::ResStream stream;
    ASSERT_EQ(stream.Open(nullptr, MAKEINTRESOURCEA(170), "MD2"), 1);
    const formats::Bytes resource(stream.data, stream.data + stream.size);
    EXPECT_EQ(resource, formats::WriteMD2(md2test::SquareModel(kResourceFrames)))
        << "tests/ondo/md2/rc/square.md2 no longer matches SquareModel: write it again with formats::WriteMD2";
}

TEST(MD2SourcesTest, LoadsFromAResource)
{
    ondo::MD2Model byId;
    ASSERT_EQ(byId.LoadFromResource(MAKEINTRESOURCEA(170), "MD2", nullptr, 0.5f), 1);
    ExpectSquareModel(byId, kResourceFrames);
    EXPECT_EQ(byId.memoryPosition, 0u);
    EXPECT_EQ(byId.memorySize, 0u);

    ondo::MD2Model byName;
    ASSERT_EQ(byName.LoadFromResource("SQUARE", "MD2", GetModuleHandleA(nullptr), 0.5f), 1);
    EXPECT_EQ(byName.GetSequenceCount(), 2u);
}

TEST(MD2SourcesTest, LoadsFromAFile)
{
    const std::string path = TempPath("ondo_model.md2");
    ASSERT_TRUE(formats::WriteFileBytes(path, formats::WriteMD2(md2test::SquareModel({"walk1", "walk2"}))));
    ondo::MD2Model model;
    const int result = model.LoadFromFile(path.c_str(), 0.5f);
    std::remove(path.c_str());
    ASSERT_EQ(result, 1);
    ExpectSquareModel(model, {"walk1", "walk2"});
}

// The folder of the running test program, where Windows' OpenFile would
// look first for a bare file name.
std::filesystem::path ExecutableFolder()
{
#ifdef _WIN32
    char path[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    return std::filesystem::path(path).parent_path();
#else
    return std::filesystem::read_symlink("/proc/self/exe").parent_path();
#endif
}

TEST(MD2SourcesTest, LoadsFromAPathOf200Characters)
{
    const std::filesystem::path temp = std::filesystem::temp_directory_path();
    const std::string name = "ondo_model.md2";
    const size_t shortest = (temp / "d" / name).string().size();
    ASSERT_LT(shortest, 200u);
    const std::filesystem::path folder = temp / std::string(200 - shortest + 1, 'd');
    const std::filesystem::path path = folder / name;
    ASSERT_EQ(path.string().size(), 200u);
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(formats::WriteFileBytes(path.string(), formats::WriteMD2(md2test::SquareModel({"deep1", "deep2"}))));

    ondo::MD2Model model;
    const int result = model.LoadFromFile(path.string().c_str(), 0.5f);
    std::filesystem::remove_all(folder);
    ASSERT_EQ(result, 1) << model.GetLoadFailure();
    ExpectSquareModel(model, {"deep1", "deep2"});
}

TEST(MD2SourcesTest, BareNameIsTheFileOfTheCurrentFolder)
{
    const std::string name = "ondo_bare_name.md2";
    const std::filesystem::path here = std::filesystem::temp_directory_path() / "ondo_current_folder";
    const std::filesystem::path beside = ExecutableFolder() / name;
    std::filesystem::create_directories(here);
    ASSERT_FALSE(std::filesystem::equivalent(here, ExecutableFolder()));
    ASSERT_TRUE(formats::WriteFileBytes(beside.string(), formats::WriteMD2(md2test::SquareModel({"beside1"}))));
    ASSERT_TRUE(
        formats::WriteFileBytes((here / name).string(), formats::WriteMD2(md2test::SquareModel({"here1", "here2"}))));

    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(here);
    ondo::MD2Model model;
    const int result = model.LoadFromFile(name.c_str(), 0.5f);
    std::filesystem::current_path(previous);
    std::filesystem::remove(beside);
    std::filesystem::remove_all(here);
    ASSERT_EQ(result, 1) << model.GetLoadFailure();
    ExpectSquareModel(model, {"here1", "here2"});
}

TEST(MD2SourcesTest, RejectedFileFromDiskKeepsThePreviousModel)
{
    formats::Bytes bytes = formats::WriteMD2(md2test::SquareModel({"walk1", "walk2"}));
    md2test::PatchInt32(bytes, formats::kMD2NumFrames, 4); // more frames than the file holds
    const std::string path = TempPath("ondo_bad_model.md2");
    ASSERT_TRUE(formats::WriteFileBytes(path, bytes));
    ondo::MD2Model model;
    ASSERT_EQ(model.LoadFromResource(MAKEINTRESOURCEA(170), "MD2", nullptr, 0.5f), 1);
    const int result = model.LoadFromFile(path.c_str(), 0.5f);
    std::remove(path.c_str());
    EXPECT_EQ(result, 0);
    ExpectSquareModel(model, kResourceFrames);
}

TEST(MD2SourcesTest, SourcesThatCannotBeOpenedKeepThePreviousModel)
{
    ondo::MD2Model model;
    ASSERT_EQ(model.LoadFromResource(MAKEINTRESOURCEA(170), "MD2", nullptr, 0.5f), 1);
    EXPECT_EQ(model.LoadFromFile(TempPath("ondo_no_such_model.md2").c_str(), 0.5f), 0);
    EXPECT_STREQ(model.GetLoadFailure(), "the file does not open: no such file");
    EXPECT_EQ(model.LoadFromFile(TempPath("ondo_no_such_folder/model.md2").c_str(), 0.5f), 0);
    EXPECT_STREQ(model.GetLoadFailure(), "the file does not open: no such folder");
    ExpectSquareModel(model, kResourceFrames);
    EXPECT_EQ(model.LoadFromResource(MAKEINTRESOURCEA(171), "MD2", nullptr, 0.5f), 0);
    EXPECT_STREQ(model.GetLoadFailure(), "the resource cannot be found, loaded or locked");
    EXPECT_EQ(model.LoadFromResource(MAKEINTRESOURCEA(170), "PCX", nullptr, 0.5f), 0);
    ExpectSquareModel(model, kResourceFrames);
}

} // namespace
