// md2stage-cli on files made to hurt it: thousands of stored skin names, a
// stored name that points at a private file of this machine, FIFOs, a link
// that loops, a missing file, an ident of control bytes, a version other
// than 8 and a folder without models. Each must end promptly with words
// that say what is wrong.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <future>
#include <sstream>

#include "tests/cli/ChildProcess.h"
#include "tests/cli/CliFixtures.h"
#include "tests/cli/GltfReadBack.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

namespace fs = std::filesystem;
using clitest::Contains;
using clitest::Numbered;
using clitest::ProcessResult;
using clitest::RunCli;
using clitest::ScratchFolder;
using clitest::WriteFixture;

nlohmann::json FirstJsonLine(const std::string& out)
{
    std::istringstream lines(out);
    std::string line;
    std::getline(lines, line);
    return nlohmann::json::parse(line, nullptr, false);
}

formats::MD2File ModelStoring(const std::vector<std::string>& skins)
{
    formats::MD2File model = clitest::SeamModel(Numbered("stand", 2));
    model.skins = skins;
    return model;
}

formats::Bytes Patched(formats::Bytes bytes, size_t offset, const std::vector<uint8_t>& patch)
{
    std::copy(patch.begin(), patch.end(), bytes.begin() + static_cast<std::ptrdiff_t>(offset));
    return bytes;
}

TEST(HostileFilesTest, StoredSkinNamesPastTheGamesLimitAreCountedNotLookedUp)
{
    const std::string folder = ScratchFolder();
    std::vector<std::string> names;
    for (int i = 0; i < 8000; ++i)
        names.push_back("models/monsters/a-rather-long-folder-name/skin" + std::to_string(i) + ".pcx");
    const std::string model = WriteFixture(folder, "many.md2", formats::WriteMD2(ModelStoring(names)));
    WriteFixture(folder, "skin31.pcx", clitest::SmallPcx());
    WriteFixture(folder, "skin32.pcx", clitest::SmallPcx());

    const ProcessResult text = RunCli({"info", model}, folder);
    EXPECT_EQ(text.exitCode, 0) << text.err;
    EXPECT_TRUE(Contains(text.out, "skin 31 ")) << text.out;
    EXPECT_FALSE(Contains(text.out, "skin 32 ")) << text.out;
    EXPECT_TRUE(Contains(text.out, "skins 32 to 7999  not looked up")) << text.out;

    const ProcessResult json = RunCli({"info", "--json", model}, folder);
    const nlohmann::json report = FirstJsonLine(json.out);
    ASSERT_FALSE(report.is_discarded()) << json.out;
    ASSERT_EQ(report["skins"].size(), 32u);
    EXPECT_EQ(report["skinsNotLookedUp"], 7968);
    EXPECT_FALSE(report["skins"][31]["found"].is_null());
    // skin32.pcx is named only past the limit: the skin used is the 32nd name's.
    EXPECT_TRUE(Contains(report["skin"].get<std::string>(), "skin31.pcx")) << report["skin"];
}

// A stored name that is absolute, or leads out of the model's folder with
// "..", names a private file that exists; convert must not embed it.
TEST(HostileFilesTest, ConvertDoesNotEmbedAFileAStoredPathPointsAt)
{
    const std::string folder = ScratchFolder();
    WriteFixture(folder, "private/secret.pcx", clitest::SmallPcx());
    std::vector<std::string> storedNames = {"../../private/secret.pcx"};
    // A name stored in the file holds 64 bytes: a private file of a short
    // absolute path, where the temporary folder gives one.
    const fs::path shortFolder = fs::temp_directory_path() / ("md2s-" + std::to_string(std::rand() % 100000));
    const std::string secret = WriteFixture(shortFolder.string(), "secret.pcx", clitest::SmallPcx());
    if (secret.size() < 64)
        storedNames.push_back(secret);
    for (const std::string& stored : storedNames) {
        const std::string model =
            WriteFixture(folder, "shared/models/tris.md2", formats::WriteMD2(ModelStoring({stored})));
        const std::string output = folder + "/out.glb";
        const ProcessResult convert = RunCli({"convert", model, "-o", output}, folder);
        EXPECT_EQ(convert.exitCode, 0) << stored << ": " << convert.err;
        EXPECT_TRUE(Contains(convert.err, "no skin found")) << stored << ": " << convert.err;
        tinygltf::Model gltf;
        std::string error;
        const formats::Bytes bytes = clitest::ReadBytes(output);
        ASSERT_TRUE(clitest::ReadGltf(std::string(bytes.begin(), bytes.end()), gltf, error)) << stored << error;
        EXPECT_EQ(gltf.images.size(), 0u) << stored;
    }
    std::error_code ignored;
    fs::remove_all(shortFolder, ignored);
}

struct UnopenedCase {
    std::string name; // made in the scratch folder by the case
    std::string reason;
};

// info's report and refusal of a file that does not open: the reason, and no
// bytes on disk.
void ExpectRefusedWithReason(const std::string& folder, const UnopenedCase& row)
{
    const std::string path = folder + "/" + row.name;
    const ProcessResult text = RunCli({"info", path}, folder);
    EXPECT_EQ(text.exitCode, 1) << row.name;
    EXPECT_TRUE(Contains(text.err, "md2stage-cli: " + path + ": the file does not open: " + row.reason))
        << row.name << ": " << text.err;
    EXPECT_FALSE(Contains(text.out, "bytes on disk")) << row.name << ": " << text.out;
    const ProcessResult json = RunCli({"info", "--json", path}, folder);
    const nlohmann::json report = FirstJsonLine(json.out);
    ASSERT_FALSE(report.is_discarded()) << row.name << ": " << json.out;
    EXPECT_TRUE(Contains(report["failure"].get<std::string>(), row.reason)) << row.name << ": " << json.out;
    if (report.contains("bytesOnDisk")) {
        EXPECT_TRUE(report["bytesOnDisk"].is_null()) << row.name << ": " << json.out;
    }
}

TEST(HostileFilesTest, InfoSaysWhyAFileDoesNotOpen)
{
    const std::string folder = ScratchFolder();
    std::vector<UnopenedCase> cases = {
        {"nosuch", "no such file"}, {"nosuch.md2", "no such file"}, {"nosuch.pcx", "no such file"}};
    std::error_code error;
    fs::create_symlink("loop.md2", folder + "/loop.md2", error);
    if (!error) {
        fs::create_symlink("loop", folder + "/loop", error);
        cases.push_back({"loop.md2", "too many levels of symbolic links"});
        cases.push_back({"loop", "too many levels of symbolic links"});
    }
    for (const UnopenedCase& row : cases)
        ExpectRefusedWithReason(folder, row);
}

#ifndef _WIN32
// Runs the program on a FIFO; a run still waiting after the bound is freed by
// opening the FIFO's other end, so that the test fails instead of hanging.
ProcessResult RunOnFifo(const std::vector<std::string>& arguments, const std::string& folder, const std::string& fifo)
{
    auto run = std::async(std::launch::async, [&] { return RunCli(arguments, folder); });
    if (run.wait_for(std::chrono::seconds(60)) == std::future_status::ready)
        return run.get();
    ADD_FAILURE() << arguments[0] << " still waits on " << fifo;
    while (run.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready) {
        const int writer = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0)
            close(writer);
    }
    return run.get();
}

TEST(HostileFilesTest, AFifoIsRefusedAtOnceAsNotARegularFile)
{
    const std::string folder = ScratchFolder();
    for (const std::string name : {"fifo.md2", "fifo.pcx", "fifo"}) {
        const std::string fifo = folder + "/" + name;
        ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0) << fifo;
        for (const std::vector<std::string>& command :
             {std::vector<std::string>{"info", fifo}, {"info", "--json", fifo}}) {
            const ProcessResult result = RunOnFifo(command, folder, fifo);
            EXPECT_EQ(result.exitCode, 1) << name;
            EXPECT_TRUE(Contains(result.err, fifo + ": the file does not open: not a regular file"))
                << name << ": " << result.err;
        }
    }
    const std::string fifo = folder + "/fifo.md2";
    const ProcessResult convert = RunOnFifo({"convert", fifo, "-o", folder + "/out.glb"}, folder, fifo);
    EXPECT_EQ(convert.exitCode, 1);
    EXPECT_TRUE(Contains(convert.err, "not a regular file")) << convert.err;
    EXPECT_FALSE(clitest::FileExists(folder + "/out.glb"));

    // A model whose skin is a FIFO is converted without it.
    const std::string model = WriteFixture(folder, "m.md2", formats::WriteMD2(ModelStoring({"m.pcx"})));
    const std::string skinFifo = folder + "/m.pcx";
    ASSERT_EQ(mkfifo(skinFifo.c_str(), 0600), 0);
    const ProcessResult skinless = RunOnFifo({"convert", model, "-o", folder + "/m.glb"}, folder, skinFifo);
    EXPECT_EQ(skinless.exitCode, 0) << skinless.err;
    const ProcessResult given =
        RunOnFifo({"convert", model, "--skin", skinFifo, "-o", folder + "/given.glb"}, folder, skinFifo);
    EXPECT_EQ(given.exitCode, 1) << given.err;
}
#endif

TEST(HostileFilesTest, AnIdentOfControlBytesIsEscapedInTextAndJson)
{
    const std::string folder = ScratchFolder();
    const formats::Bytes model = Patched(formats::WriteMD2(clitest::SeamModel(Numbered("stand", 2))),
                                         formats::kMD2Ident, {0x01, 'A', 0x9F, '"'});
    const std::string path = WriteFixture(folder, "odd.md2", model);
    const ProcessResult text = RunCli({"info", path}, folder);
    EXPECT_TRUE(Contains(text.out, "ident             \\x01A\\x9F\\x22, version 8")) << text.out;
    EXPECT_TRUE(Contains(text.out, "warning           ident \"\\x01A\\x9F\\x22\" is not IDP2")) << text.out;
    const nlohmann::json report = FirstJsonLine(RunCli({"info", "--json", path}, folder).out);
    ASSERT_FALSE(report.is_discarded());
    EXPECT_EQ(report["header"]["ident"], "\\x01A\\x9F\\x22");
}

TEST(HostileFilesTest, AVersionOtherThanEightIsWarnedOf)
{
    const std::string folder = ScratchFolder();
    const formats::Bytes model =
        Patched(formats::WriteMD2(clitest::SeamModel(Numbered("stand", 2))), formats::kMD2Version, {7, 0, 0, 0});
    const std::string path = WriteFixture(folder, "seven.md2", model);
    const std::string warning = "version 7, not 8: read as version 8";

    const ProcessResult text = RunCli({"info", path}, folder);
    EXPECT_EQ(text.exitCode, 0) << text.err;
    EXPECT_TRUE(Contains(text.out, "warning           " + warning)) << text.out;
    const nlohmann::json report = FirstJsonLine(RunCli({"info", "--json", path}, folder).out);
    EXPECT_EQ(report["warning"], warning);
    const nlohmann::json plain = FirstJsonLine(
        RunCli({"info", "--json", WriteFixture(folder, "eight.md2", formats::WriteMD2(clitest::SeamModel({"a"})))},
               folder)
            .out);
    EXPECT_TRUE(plain["warning"].is_null()) << plain;

    const ProcessResult convert = RunCli({"convert", path, "-o", folder + "/seven.glb"}, folder);
    EXPECT_EQ(convert.exitCode, 0) << convert.err;
    EXPECT_TRUE(Contains(convert.err, "md2stage-cli: warning: " + path + ": " + warning)) << convert.err;
}

TEST(HostileFilesTest, ConvertingAFolderWithoutModelsIsNothingDone)
{
    const std::string folder = ScratchFolder();
    fs::create_directories(folder + "/empty");
    WriteFixture(folder, "notes/readme.txt", {'x'});
    for (const std::string input : {"empty", "notes"}) {
        const ProcessResult convert = RunCli({"convert", folder + "/" + input, "-o", folder + "/out"}, folder);
        EXPECT_EQ(convert.exitCode, 1) << input << ": " << convert.out << convert.err;
        EXPECT_TRUE(Contains(convert.out, "converted 0 of 0 models")) << input << ": " << convert.out;
    }
}

} // namespace
