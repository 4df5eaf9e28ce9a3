// Loading from a file and from a resource of the executable, and failures to
// open either, which leave a loaded model as it was. A file's path is opened
// as given, however long, and a bare name in the current folder. The source
// a load reads closes its file when the load is done.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <future>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "ondo/md2/MD2Source.h"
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
    EXPECT_EQ(model.GetFrames()[frames.size() - 1].vertices[2].position[0], 5.0f * frames.size());
}

// No handle of the path is open: an open that shares nothing succeeds.
bool ClosedByEveryone(const std::string& path)
{
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    CloseHandle(file);
    return true;
}

TEST(MD2SourcesTest, MemorySourceReadsFromTheOffsetOrOnUpToItsEnd)
{
    const BYTE block[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    struct Read {
        int32_t offset; // -1: on from the last read
        DWORD count;
        std::vector<BYTE> expected;
    };
    const Read reads[] = {
        {2, 3, {2, 3, 4}}, {-1, 2, {5, 6}}, {8, 5, {8, 9}}, {-1, 4, {}}, {12, 1, {}}, {0, 1, {0}},
    };
    ondo::MD2Source source(block, sizeof block);
    EXPECT_EQ(source.SourceSize(), 10u);
    for (const Read& r : reads) {
        BYTE buffer[8] = {};
        DWORD bytesRead = 99;
        EXPECT_EQ(source.ReadSource(buffer, r.count, &bytesRead, r.offset), 1) << "offset " << r.offset;
        EXPECT_EQ(std::vector<BYTE>(buffer, buffer + bytesRead), r.expected) << "offset " << r.offset;
    }
}

TEST(MD2SourcesTest, FileSourceClosesItsFileWhenDone)
{
    const std::string path = TempPath("ondo_source.bin");
    ASSERT_TRUE(formats::WriteFileBytes(path, {7, 8, 9}));
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    {
        ondo::MD2Source source(file);
        BYTE buffer[4] = {};
        DWORD bytesRead = 0;
        EXPECT_EQ(source.SourceSize(), 3u);
        EXPECT_NE(source.ReadSource(buffer, 4, &bytesRead, 1), 0);
        EXPECT_EQ(std::vector<BYTE>(buffer, buffer + bytesRead), (std::vector<BYTE>{8, 9}));
        EXPECT_FALSE(ClosedByEveryone(path)) << "the source holds the file";
    }
    EXPECT_TRUE(ClosedByEveryone(path)) << "the source left the file open";
    std::remove(path.c_str());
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
    EXPECT_TRUE(ClosedByEveryone(path)) << "the load left the file open";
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
    EXPECT_TRUE(ClosedByEveryone(path)) << "the refused load left the file open";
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

TEST(MD2SourcesTest, ALinkThatLoopsIsRefusedInWords)
{
    const std::string loop = TempPath("ondo_loop.md2");
    std::remove(loop.c_str());
    std::error_code error;
    std::filesystem::create_symlink("ondo_loop.md2", loop, error);
    if (error)
        GTEST_SKIP() << "no symbolic links here: " << error.message();
    ondo::MD2Model model;
    EXPECT_EQ(model.LoadFromFile(loop.c_str(), 0.5f), 0);
    std::remove(loop.c_str());
    EXPECT_STREQ(model.GetLoadFailure(), "the file does not open: too many levels of symbolic links");
}

#ifndef _WIN32
// A FIFO named as a model is refused at once, however long no one writes to
// it; a load still waiting after the bound is freed by a writer, so that the
// test fails instead of hanging.
TEST(MD2SourcesTest, AFifoIsRefusedAsNotARegularFile)
{
    const std::string fifo = TempPath("ondo_fifo.md2");
    std::remove(fifo.c_str());
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    ondo::MD2Model model;
    ASSERT_EQ(model.LoadFromResource(MAKEINTRESOURCEA(170), "MD2", nullptr, 0.5f), 1);
    auto load = std::async(std::launch::async, [&] { return model.LoadFromFile(fifo.c_str(), 0.5f); });
    if (load.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
        ADD_FAILURE() << "the load still waits on the FIFO";
        while (load.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready) {
            const int writer = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
            if (writer >= 0)
                close(writer);
        }
    }
    EXPECT_EQ(load.get(), 0);
    std::remove(fifo.c_str());
    EXPECT_STREQ(model.GetLoadFailure(), "the file does not open: not a regular file");
    ExpectSquareModel(model, kResourceFrames);
}
#endif

} // namespace
