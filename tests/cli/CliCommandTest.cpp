// md2stage-cli run as a script runs it: exit codes 0, 1 and 2, messages on
// stderr that name the file and the reason, results on stdout, outputs
// written whole or not at all, and batches that keep going.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <signal.h>
#include <sys/resource.h>
#endif

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <tuple>

#include "ondo/md2/MD2Model.h"
#include "ondo/streams/FileStream.h"
#include "tests/cli/ChildProcess.h"
#include "tests/cli/CliFixtures.h"
#include "tests/cli/GltfReadBack.h"
#include "tests/cli/MalformedInputs.h"
#include "ondo/textures/BmpLoader.h"
#include "ondo/textures/PcxLoader.h"
#include "ondo/textures/UploadPreparation.h"

namespace {

using clitest::Contains;
using clitest::FileExists;
using clitest::FolderEntries;
using clitest::Numbered;
using clitest::ProcessResult;
using clitest::RunCli;
using clitest::ScratchFolder;
using clitest::WriteFixture;

// md2stage-cli with these arguments ends with exit code 2, stderr saying says.
void ExpectUsageError(const std::vector<std::string>& arguments, const std::string& says, const std::string& folder)
{
    std::string line;
    for (const std::string& argument : arguments)
        line += " " + argument;
    const ProcessResult result = RunCli(arguments, folder);
    EXPECT_EQ(result.exitCode, 2) << "md2stage-cli" << line << "\n" << result.err;
    EXPECT_TRUE(Contains(result.err, says)) << "md2stage-cli" << line << "\n" << result.err;
}

// The lines of stderr that are not warnings.
std::vector<std::string> Refusals(const std::string& err)
{
    std::vector<std::string> lines;
    std::istringstream in(err);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("md2stage-cli: warning: ", 0) != 0)
            lines.push_back(line);
    }
    return lines;
}

// What the sanitizers print when the program breaks one of their rules.
void ExpectNoSanitizerReport(const ProcessResult& result)
{
    EXPECT_FALSE(Contains(result.err, "Sanitizer")) << result.err;
    EXPECT_FALSE(Contains(result.err, "runtime error")) << result.err;
}

formats::Bytes AnimatedModel()
{
    std::vector<std::string> names = Numbered("stand", 3);
    for (const std::string& name : Numbered("run", 2))
        names.push_back(name);
    return formats::WriteMD2(clitest::SeamModel(names));
}

TEST(CliCommandTest, HelpEndsWithZeroAndUsageErrorsWithTwo)
{
    const std::string folder = ScratchFolder();
    const std::string model = WriteFixture(folder, "m.md2", AnimatedModel());
    const std::string skin = WriteFixture(folder, "m.pcx", clitest::SmallPcx());
    struct Case {
        std::vector<std::string> arguments;
        int exitCode;
        const char* says; // on stdout for 0, on stderr otherwise
    };
    const Case cases[] = {
        {{"--help"}, 0, "Subcommands:"},
        {{"info", "--help"}, 0, "--json"},
        {{"convert", "--help"}, 0, "--weapon-skin"},
        {{"--version"}, 0, "md2stage-cli"},
        {{}, 2, "A subcommand is required"},
        {{"show", model}, 2, "show"},
        {{"info"}, 2, "FILE is required"},
        {{"convert", model}, 2, "--output is required"},
        {{"convert", model, model, "-o", folder + "/out.glb"}, 2, "name a folder"},
        {{"convert", folder, "-o", folder + "/out.glb"}, 2, "name a folder"},
        {{"convert", model, "--weapon-skin", skin, "-o", folder + "/out.glb"}, 2, "--weapon-skin needs --weapon"},
        {{"convert", model, "--skin", skin, "-o", folder + "/batch"}, 2, "go with one MODEL.md2"},
        {{"convert", model, "--fps", "0", "-o", folder + "/out.glb"}, 2, "--fps"},
        {{"convert", model, "--scale", "-1", "-o", folder + "/out.glb"}, 2, "--scale"},
        {{"convert", model, "--format", "obj", "-o", folder + "/batch"}, 2, "--format"},
        {{"convert", model, "--quantize", "-o", folder + "/out.md2"}, 2, "--quantize writes glTF"},
        {{"convert", model, "--quantize", "--format", "md2", "-o", folder + "/batch"}, 2, "--quantize writes glTF"},
        {{"render", model, "--skin", skin, "--skin-index", "0", "-o", folder + "/out.png"}, 2, "--skin-index"},
        {{"render", model, "--skin-index", "-1", "-o", folder + "/out.png"}, 2, "--skin-index"},
        {{"render", model, "--skin-index", "one", "-o", folder + "/out.png"}, 2, "--skin-index"},
        {{"render", model, "--skin-index", "3", "-o", folder + "/out.png"}, 1, "m.md2: no skin 3 (skins 0 to 0)"},
    };
    for (const Case& c : cases) {
        std::string line;
        for (const std::string& argument : c.arguments)
            line += " " + argument;
        const ProcessResult result = RunCli(c.arguments, folder);
        EXPECT_EQ(result.exitCode, c.exitCode) << "md2stage-cli" << line << "\n" << result.err;
        EXPECT_TRUE(Contains(c.exitCode == 0 ? result.out : result.err, c.says))
            << "md2stage-cli" << line << "\nstdout: " << result.out << "\nstderr: " << result.err;
    }
    EXPECT_EQ(FolderEntries(folder), std::vector<std::string>({"m.md2", "m.pcx"}));
}

TEST(CliCommandTest, ConvertAndRenderTakeTheSameFps)
{
    const std::string folder = ScratchFolder();
    const std::string model = WriteFixture(folder, "m.md2", AnimatedModel());
    // Not positive, too small for a float, past the highest rate, not a number:
    // a usage error, in the same words from both.
    for (const char* fps : {"0", "-2.5", "1e-300", "1000.5", "ten"}) {
        const ProcessResult convert = RunCli({"convert", model, "--fps", fps, "-o", folder + "/out.glb"}, folder);
        const ProcessResult render =
            RunCli({"render", model, "--animate", "--fps", fps, "-o", folder + "/out.webp"}, folder);
        EXPECT_EQ(convert.exitCode, 2) << "convert --fps " << fps << "\n" << convert.err;
        EXPECT_EQ(render.exitCode, 2) << "render --fps " << fps << "\n" << render.err;
        EXPECT_TRUE(Contains(convert.err, "--fps")) << convert.err;
        EXPECT_EQ(convert.err, render.err) << "--fps " << fps;
    }
    EXPECT_EQ(FolderEntries(folder), std::vector<std::string>({"m.md2"}));

    // A decimal rate: the keys of [All], its five frames and the wrap to the first, lie 1 / 12.5 s apart.
    const std::string output = folder + "/out.glb";
    const ProcessResult convert = RunCli({"convert", model, "--fps", "12.5", "-o", output}, folder);
    ASSERT_EQ(convert.exitCode, 0) << convert.err;
    tinygltf::Model gltf;
    std::string error;
    const formats::Bytes bytes = clitest::ReadBytes(output);
    ASSERT_TRUE(clitest::ReadGltf(std::string(bytes.begin(), bytes.end()), gltf, error)) << error;
    const tinygltf::Animation* all = clitest::AnimationNamed(gltf, "[All]");
    ASSERT_NE(all, nullptr);
    const std::vector<float> times = clitest::Floats(gltf, all->samplers.front().input);
    ASSERT_EQ(times.size(), 6u);
    for (size_t key = 0; key < times.size(); ++key)
        EXPECT_NEAR(times[key], static_cast<float>(key) * 0.08f, 1e-6f) << "key " << key;
}

TEST(CliCommandTest, ConvertWritesTheFileAndNothingElse)
{
    const std::string folder = ScratchFolder();
    const std::string model = WriteFixture(folder, "m.md2", AnimatedModel());
    const std::string skin = WriteFixture(folder, "m.pcx", clitest::SmallPcx());
    for (const char* name : {"out.glb", "out.gltf"}) {
        const ProcessResult result = RunCli({"convert", model, "--skin", skin, "-o", folder + "/" + name}, folder);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, "");
    }
    EXPECT_EQ(FolderEntries(folder), std::vector<std::string>({"m.md2", "m.pcx", "out.glb", "out.gltf"}));
    const formats::Bytes glb = clitest::ReadBytes(folder + "/out.glb");
    const formats::Bytes gltf = clitest::ReadBytes(folder + "/out.gltf");
    ASSERT_FALSE(glb.empty());
    ASSERT_FALSE(gltf.empty());
    EXPECT_EQ(glb[0], 'g');
    EXPECT_EQ(gltf[0], '{');
}

// --quantize: the integers' extension, required; without it, none.
TEST(CliCommandTest, QuantizeRequiresMeshQuantization)
{
    const std::string folder = ScratchFolder();
    const std::string model = WriteFixture(folder, "m.md2", AnimatedModel());
    for (const bool quantize : {false, true}) {
        std::vector<std::string> arguments = {"convert", model, "-o", folder + "/out.glb"};
        if (quantize)
            arguments.push_back("--quantize");
        const ProcessResult result = RunCli(arguments, folder);
        ASSERT_EQ(result.exitCode, 0) << result.err;
        const formats::Bytes bytes = clitest::ReadBytes(folder + "/out.glb");
        tinygltf::Model gltf;
        std::string error;
        ASSERT_TRUE(clitest::ReadGltf(std::string(bytes.begin(), bytes.end()), gltf, error)) << error;
        const std::vector<std::string> expected =
            quantize ? std::vector<std::string>{"KHR_mesh_quantization"} : std::vector<std::string>{};
        EXPECT_EQ(gltf.extensionsRequired, expected);
        EXPECT_EQ(gltf.extensionsUsed, expected);
    }
}

TEST(CliCommandTest, ARefusedConversionNamesTheFileAndLeavesTheOutputAsItWas)
{
    const std::string folder = ScratchFolder();
    const std::string model = WriteFixture(folder, "m.md2", AnimatedModel());
    const formats::Bytes whole = AnimatedModel();
    const std::string broken = WriteFixture(folder, "broken.md2", formats::Bytes(whole.begin(), whole.begin() + 100));
    const std::string badSkin = WriteFixture(folder, "bad.pcx", {1, 2, 3});
    const std::string output = folder + "/out.glb";
    ASSERT_EQ(RunCli({"convert", model, "-o", output}, folder).exitCode, 0);
    const formats::Bytes before = clitest::ReadBytes(output);

    struct Case {
        std::vector<std::string> arguments;
        std::string named;
    };
    const Case cases[] = {
        {{"convert", broken, "-o", output}, broken},
        {{"convert", folder + "/missing.md2", "-o", output}, folder + "/missing.md2"},
        {{"convert", model, "--skin", badSkin, "-o", output}, badSkin},
        {{"convert", model, "--weapon", broken, "-o", output}, broken},
        {{"convert", model, "-o", folder + "/m.md2/folder/out.glb"}, folder + "/m.md2/folder/out.glb"},
    };
    for (const Case& c : cases) {
        const ProcessResult result = RunCli(c.arguments, folder);
        EXPECT_EQ(result.exitCode, 1) << result.err;
        const std::vector<std::string> refusals = Refusals(result.err);
        ASSERT_EQ(refusals.size(), 1u) << result.err;
        EXPECT_EQ(refusals[0].rfind("md2stage-cli: " + c.named + ": ", 0), 0u) << result.err;
    }
    EXPECT_EQ(clitest::ReadBytes(output), before);
    EXPECT_EQ(FolderEntries(folder), std::vector<std::string>({"bad.pcx", "broken.md2", "m.md2", "out.glb"}));
}

// Outputs that would destroy an input or hold what their name does not say
// are usage errors, before anything is read or written: the files stay as
// they were, and no other file appears.
TEST(CliCommandTest, AnOutputThatIsAnInputOrOfTheWrongEndingIsRefused)
{
    const std::string folder = ScratchFolder();
    const std::string model = WriteFixture(folder, "m.md2", AnimatedModel());
    const std::string skin = WriteFixture(folder, "m.pcx", clitest::SmallPcx());
    const std::string weapon = WriteFixture(folder, "w.md2", AnimatedModel());
    const std::string pngSkin = WriteFixture(folder, "skin.png", clitest::SmallPcx());
    std::vector<std::string> entries = {"m.md2", "m.pcx", "skin.png", "w.md2"};
    // A link and a second name of the model, where the host makes them.
    std::error_code linkFailure;
    std::filesystem::create_symlink("m.md2", folder + "/link.png", linkFailure);
    const bool linked = !linkFailure;
    std::filesystem::create_hard_link(model, folder + "/hard.png", linkFailure);
    const bool hardLinked = !linkFailure;
    if (linked)
        entries.push_back("link.png");
    if (hardLinked)
        entries.push_back("hard.png");
    std::sort(entries.begin(), entries.end());
    const formats::Bytes modelBytes = clitest::ReadBytes(model);

    struct Case {
        std::vector<std::string> arguments;
        const char* says;
        bool needsLink = false;
        bool needsHardLink = false;
    };
    const Case cases[] = {
        {{"render", model, "-o", model}, "must end in .png"},
        {{"render", model, "-o", skin}, "must end in .png"},
        {{"render", model, "-o", folder + "/notes.txt"}, "must end in .png"},
        {{"render", model, "-o", folder + "/still.jpg"}, "must end in .png"},
        {{"render", model, "-o", folder + "/still.webp"}, "must end in .png"},
        {{"render", model, "--sheet", "-o", folder + "/sheet.webp"}, "must end in .png"},
        {{"render", model, "--animate", "-o", folder + "/x.png"}, "must end in .webp"},
        {{"render", model, "-o", ""}, "must end in .png"},
        {{"render", model, "--skin", pngSkin, "-o", pngSkin}, "is the model's skin"},
        {{"render", model, "--weapon", weapon, "--weapon-skin", pngSkin, "-o", folder + "/./skin.png"},
         "is the weapon's skin"},
        {{"render", model, "-o", folder + "/link.png"}, "is the model", true},
        {{"render", model, "-o", folder + "/hard.png"}, "is the model", false, true},
        {{"convert", model, "-o", ""}, "--output is empty"},
        {{"convert", model, "-o", folder + "/bad.obj"}, "ending in .obj (there are .glb, .gltf, .md2)"},
        {{"convert", model, "-o", folder + "/m.md2"}, "is the model: it is not written over"},
        {{"convert", model, "-o", folder + "/./m.md2"}, "is the model: it is not written over"},
        {{"convert", folder, "-o", folder + "/models.out"}, "ending in .out"},
    };
    for (const Case& c : cases) {
        if ((c.needsLink && !linked) || (c.needsHardLink && !hardLinked))
            continue;
        ExpectUsageError(c.arguments, c.says, folder);
    }
    EXPECT_EQ(FolderEntries(folder), entries);
    EXPECT_EQ(clitest::ReadBytes(model), modelBytes);
    EXPECT_EQ(clitest::ReadBytes(pngSkin), clitest::SmallPcx());
}

// A skin the lookup finds beside the model is read as much as one given:
// a picture named like it is refused (by the renderer, once it has looked).
TEST(CliCommandTest, RenderDoesNotWriteOverTheSkinItFound)
{
    const std::string folder = ScratchFolder();
    const std::string model = WriteFixture(folder, "m.md2", AnimatedModel());
    const std::string skin = folder + "/m.png";
    ASSERT_EQ(RunCli({"render", model, "--size", "8x8", "-o", skin}, folder).exitCode, 0);
    const formats::Bytes skinBytes = clitest::ReadBytes(skin);
    const ProcessResult result = RunCli({"render", model, "--size", "8x8", "-o", skin}, folder);
    EXPECT_EQ(result.exitCode, 1) << result.err;
    EXPECT_TRUE(Contains(result.err, skin + ": is the model's skin")) << result.err;
    EXPECT_EQ(clitest::ReadBytes(skin), skinBytes);
    EXPECT_EQ(FolderEntries(folder), std::vector<std::string>({"m.md2", "m.png"}));
}

// Every number of the command line is checked as it is read: out of its
// range, not finite or not a number, it is a usage error that names the
// option and its range, and nothing is written.
TEST(CliCommandTest, NumbersOutOfTheirRangeAreUsageErrors)
{
    const std::string folder = ScratchFolder();
    const std::string model = WriteFixture(folder, "m.md2", AnimatedModel());
    const std::string png = folder + "/out.png";
    const std::string glb = folder + "/out.glb";
    struct Case {
        std::vector<std::string> arguments;
        const char* says;
    };
    const Case cases[] = {
        {{"convert", model, "--fps", "1e-45", "-o", glb}, "--fps: Value 1e-45 not in range [0.1 - 1000]"},
        {{"convert", model, "--fps", "1e300", "-o", glb}, "--fps: Value 1e300 not in range [0.1 - 1000]"},
        {{"convert", model, "--fps", "nan", "-o", glb}, "--fps: Value nan not in range [0.1 - 1000]"},
        {{"convert", model, "--scale", "1e38", "-o", glb}, "--scale: Value 1e38 not in range [0.0001 - 10000]"},
        {{"convert", model, "--scale", "nan", "-o", glb}, "--scale: Value nan not in range [0.0001 - 10000]"},
        {{"convert", model, "--scale", "1e-45", "-o", glb}, "--scale: Value 1e-45 not in range [0.0001 - 10000]"},
        {{"convert", model, "--scale", "inf", "-o", glb}, "--scale: Value inf not in range [0.0001 - 10000]"},
        {{"render", model, "--distance", "nan", "-o", png}, "--distance: Value nan not in range [0.1 - 20]"},
        {{"render", model, "--distance", "21", "-o", png}, "--distance: Value 21 not in range [0.1 - 20]"},
        {{"render", model, "--distance", "0", "-o", png}, "--distance: Value 0 not in range [0.1 - 20]"},
        {{"render", model, "--yaw", "nan", "-o", png}, "--yaw: Value nan not in range [-360 - 360]"},
        {{"render", model, "--yaw", "1e30", "-o", png}, "--yaw: Value 1e30 not in range [-360 - 360]"},
        {{"render", model, "--pitch=-inf", "-o", png}, "--pitch: Value -inf not in range [-90 - 90]"},
        {{"render", model, "--pitch", "91", "-o", png}, "--pitch: Value 91 not in range [-90 - 90]"},
        {{"render", model, "--animate", "--fps", "nan", "-o", folder + "/out.webp"}, "--fps: Value nan"},
        {{"render", model, "--size", "4294967297x10", "-o", png}, "--size takes WIDTHxHEIGHT, each 1 to 8192"},
        {{"render", model, "--size", "10x", "-o", png}, "--size takes WIDTHxHEIGHT, each 1 to 8192"},
        {{"render", model, "--frame", "99999999999", "-o", png}, "--frame"},
        {{"render", model, "--frame", "-1", "-o", png}, "--frame"},
    };
    for (const Case& c : cases) {
        ExpectUsageError(c.arguments, c.says, folder);
    }
    EXPECT_EQ(FolderEntries(folder), std::vector<std::string>({"m.md2"}));
}

// A missing folder of the output is made in each mode alike: one file, one
// file per animation, and a folder of models; a refused model makes none.
TEST(CliCommandTest, AMissingOutputFolderIsMadeInEveryMode)
{
    const std::string folder = ScratchFolder();
    const std::string model = WriteFixture(folder, "in/m.md2", AnimatedModel());
    const std::string broken = WriteFixture(folder, "broken.md2", {'I', 'D', 'P', '2'});
    struct Case {
        std::vector<std::string> arguments;
        const char* written;
    };
    const Case cases[] = {
        {{"convert", model, "-o", folder + "/one/a/out.glb"}, "/one/a/out.glb"},
        {{"convert", model, "--split", "-o", folder + "/split/a/out.glb"}, "/split/a/out-run.glb"},
        {{"convert", folder + "/in", "-o", folder + "/batch/a"}, "/batch/a/m.glb"},
        {{"convert", model, "-o", folder + "/batch.v2/"}, "/batch.v2/m.glb"},
    };
    for (const Case& c : cases) {
        const ProcessResult result = RunCli(c.arguments, folder);
        EXPECT_EQ(result.exitCode, 0) << c.written << "\n" << result.err;
        EXPECT_TRUE(FileExists(folder + c.written)) << c.written;
    }
    EXPECT_EQ(RunCli({"convert", broken, "-o", folder + "/refused/out.glb"}, folder).exitCode, 1);
    EXPECT_FALSE(FileExists(folder + "/refused"));
}

#ifndef _WIN32
// A write the system refuses halfway (a file-size limit, which the program
// inherits, stands in for a full disk): the refusal says why, and the folders
// made for the output are gone again.
TEST(CliCommandTest, AnOutputThatCannotBeWrittenSaysWhyAndLeavesNoFolder)
{
    const std::string folder = ScratchFolder();
    const std::string model = WriteFixture(folder, "m.md2", AnimatedModel());
    rlimit old = {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    const rlimit limited = {2048, old.rlim_max};
    void (*oldHandler)(int) = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    const ProcessResult result = RunCli({"convert", model, "-o", folder + "/made/a/out.glb"}, folder);
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(result.exitCode, 1) << result.err;
    EXPECT_TRUE(Contains(result.err, folder + "/made/a/out.glb: cannot write")) << result.err;
    EXPECT_TRUE(Contains(result.err, std::strerror(EFBIG))) << result.err;
    EXPECT_FALSE(FileExists(folder + "/made"));
}
#endif

TEST(CliCommandTest, AConversionReplacesAnOutputThatIsThere)
{
    const std::string folder = ScratchFolder();
    const std::string model = WriteFixture(folder, "m.md2", AnimatedModel());
    const std::string output = WriteFixture(folder, "out.glb", {'o', 'l', 'd'});
    EXPECT_EQ(RunCli({"convert", model, "-o", output}, folder).exitCode, 0);
    EXPECT_GT(clitest::ReadBytes(output).size(), 3u);
    EXPECT_EQ(FolderEntries(folder), std::vector<std::string>({"m.md2", "out.glb"}));
}

TEST(CliCommandTest, SplitWritesOneFilePerAnimation)
{
    const std::string folder = ScratchFolder();
    std::vector<std::string> names = Numbered("stand", 2);
    for (const char* name : {"run1", "run2", "stand3", "jump"})
        names.push_back(name);
    const std::string model = WriteFixture(folder, "m.md2", formats::WriteMD2(clitest::SeamModel(names)));
    const ProcessResult result = RunCli({"convert", model, "--split", "-o", folder + "/out.glb"}, folder);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(FolderEntries(folder),
              std::vector<std::string>({"m.md2", "out-jump.glb", "out-run.glb", "out-stand-2.glb", "out-stand.glb"}));
}

TEST(CliCommandTest, ModelsOfManyFramesAreWarnedOf)
{
    const std::string folder = ScratchFolder();
    const std::string model =
        WriteFixture(folder, "m.md2", formats::WriteMD2(clitest::SeamModel(Numbered("walk", 257))));
    const ProcessResult result = RunCli({"convert", model, "-o", folder + "/out.glb"}, folder);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_TRUE(Contains(result.err, "md2stage-cli: warning: " + model +
                                         ": 257 frames as morph targets, more than the 256 common glTF viewers "
                                         "accept; --split writes one file per animation\n"))
        << result.err;
}

// A folder of models in subfolders, one of them broken, and a file that is
// not a model: every model is tried, the broken one reported, the rest written.
TEST(CliCommandTest, ABatchConvertsEveryModelAndSumsUp)
{
    const std::string folder = ScratchFolder();
    WriteFixture(folder, "in/a.md2", AnimatedModel());
    WriteFixture(folder, "in/sub/B.MD2", AnimatedModel());
    WriteFixture(folder, "in/sub/broken.md2", {'I', 'D', 'P', '2'});
    WriteFixture(folder, "in/notes.txt", {'x'});
    const std::string single = WriteFixture(folder, "c.md2", AnimatedModel());
    const ProcessResult result = RunCli({"convert", folder + "/in", single, "-o", folder + "/out"}, folder);
    EXPECT_EQ(result.exitCode, 1);
    ASSERT_EQ(Refusals(result.err).size(), 1u) << result.err;
    EXPECT_EQ(Refusals(result.err)[0].rfind("md2stage-cli: " + folder + "/in/sub/broken.md2: ", 0), 0u) << result.err;
    EXPECT_TRUE(Contains(result.out, "converted 3 of 4 models into " + folder + "/out\nrefused 1:\n  ")) << result.out;
    EXPECT_EQ(FolderEntries(folder + "/out"), std::vector<std::string>({"a.glb", "c.glb", "sub"}));
    EXPECT_EQ(FolderEntries(folder + "/out/sub"), std::vector<std::string>({"B.glb"}));
}

// Models are converted on several threads: the messages still come in the
// models' order, and each file is the one a conversion of that model alone
// writes. Models of many frames among small ones; every third is cut short,
// the others have no skin (a warning each).
TEST(CliCommandTest, ABatchOnSeveralThreadsReportsInTheModelsOrder)
{
    const std::string folder = ScratchFolder();
    const formats::Bytes large = formats::WriteMD2(clitest::SeamModel(Numbered("walk", 300)));
    std::string expectedErr;
    for (int i = 0; i < 24; ++i) {
        const std::string name = "m" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".md2";
        formats::Bytes bytes = i % 4 == 1 ? large : AnimatedModel();
        if (i % 3 == 2)
            bytes.resize(bytes.size() / 2);
        const std::string path = WriteFixture(folder, "in/" + name, bytes);
        if (i % 3 == 2)
            expectedErr += "md2stage-cli: " + path + ":";
        else
            expectedErr += "md2stage-cli: warning: " + path + ":";
    }
    const ProcessResult result = RunCli({"convert", folder + "/in", "-o", folder + "/out"}, folder);
    EXPECT_EQ(result.exitCode, 1);
    std::string heads;
    std::istringstream lines(result.err);
    for (std::string line; std::getline(lines, line);) {
        if (line.find(": 300 frames as morph targets") != std::string::npos)
            continue;
        const size_t end = line.find(".md2:");
        ASSERT_NE(end, std::string::npos) << line;
        heads += line.substr(0, end + 5);
    }
    EXPECT_EQ(heads, expectedErr);
    for (const char* name : {"m00", "m01"}) {
        const std::string alone = folder + "/" + name + ".glb";
        ASSERT_EQ(RunCli({"convert", folder + "/in/" + name + ".md2", "-o", alone}, folder).exitCode, 0);
        EXPECT_TRUE(clitest::ReadBytes(alone) == clitest::ReadBytes(folder + "/out/" + name + ".glb")) << name;
    }
}

formats::Bytes QuakeTwoLikeModel()
{
    std::vector<std::string> names = Numbered("stand", 2);
    for (const char* name : {"pain101", "pain102", "pain201", "pain202", "pain301"})
        names.push_back(name);
    return formats::WriteMD2(clitest::SeamModel(names));
}

TEST(CliCommandTest, InfoListsTheAnimationsBesideTheSequences)
{
    const std::string folder = ScratchFolder();
    const std::string model = WriteFixture(folder, "q/tris.md2", QuakeTwoLikeModel());
    const ProcessResult byNames = RunCli({"info", "--json", model}, folder);
    ASSERT_EQ(byNames.exitCode, 0) << byNames.err;
    const auto fromNames = nlohmann::ordered_json::parse(byNames.out);
    EXPECT_EQ(fromNames["sequences"].size(), 3u); // [All], stand, pain
    EXPECT_EQ(fromNames["animations"].dump(),
              R"([{"name":"stand","first":0,"last":1,"fps":null},{"name":"pain1","first":2,"last":3,"fps":null},)"
              R"({"name":"pain2","first":4,"last":5,"fps":null},{"name":"pain3","first":6,"last":6,"fps":null}])");
    EXPECT_TRUE(fromNames["animationTable"].is_null());

    const std::string table = WriteFixture(folder, "q/tris.anm", {'a', 'l', 'l', ' ', '0', ' ', '9', ' ', '8', '\n'});
    const ProcessResult beside = RunCli({"info", model}, folder);
    ASSERT_EQ(beside.exitCode, 0) << beside.err;
    EXPECT_TRUE(Contains(beside.out, "  animations        1, from " + table +
                                         ":\n"
                                         "    all        0 -     6      7 frames, 8 fps\n"))
        << beside.out;

    const std::string given = WriteFixture(folder, "mine.txt", {'r', 'u', 'n', ' ', '1', '0', ' ', '1', '2', '\n'});
    const ProcessResult refused = RunCli({"info", "--json", "--sequences", given, model}, folder);
    EXPECT_EQ(refused.exitCode, 1);
    const auto fromRefused = nlohmann::ordered_json::parse(refused.out);
    EXPECT_EQ(fromRefused["animationTableError"],
              given + ": line 1: \"run\" starts at frame 10, past the 7 frames of the model");
    EXPECT_EQ(fromRefused["animations"].size(), 4u); // the frame names' animations
    EXPECT_TRUE(Contains(refused.err, "md2stage-cli: " + model + ": " + given + ": line 1: ")) << refused.err;
}

formats::Bytes Text(const std::string& text) { return formats::Bytes(text.begin(), text.end()); }

// The names of an asset's animations and the times of their first sampler's keys.
std::vector<std::pair<std::string, std::vector<float>>> AnimationKeys(const std::string& path)
{
    const formats::Bytes bytes = clitest::ReadBytes(path);
    tinygltf::Model gltf;
    std::string error;
    EXPECT_TRUE(clitest::ReadGltf(std::string(bytes.begin(), bytes.end()), gltf, error)) << path << ": " << error;
    std::vector<std::pair<std::string, std::vector<float>>> keys;
    for (const tinygltf::Animation& animation : gltf.animations)
        keys.push_back({clitest::ModelName(animation), clitest::Floats(gltf, animation.samplers[0].input)});
    return keys;
}

// The key times of frames played at fps, and the last key back at the first frame.
std::vector<float> Times(uint32_t frames, float fps)
{
    std::vector<float> times;
    for (uint32_t key = 0; key <= frames; ++key)
        times.push_back(static_cast<float>(key / static_cast<double>(fps)));
    return times;
}

// The glTF animates what the A key walks: all frames, then each animation of
// the table beside the model (overlapping, frames left out) at the table's
// fps, else the --fps; --split writes one file per animation.
TEST(CliCommandTest, ConvertWritesAnAnimationPerTableRowAtItsFps)
{
    const std::string folder = ScratchFolder();
    const std::string model = WriteFixture(folder, "m.md2", AnimatedModel()); // stand1..3, run1..2
    WriteFixture(folder, "m.anm", Text("walk 1 3 20\nidle 0 1\nturn 4 4 2.5\n"));
    const ProcessResult result = RunCli({"convert", model, "--fps", "8", "-o", folder + "/out.glb"}, folder);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    using Keys = std::vector<std::pair<std::string, std::vector<float>>>;
    EXPECT_EQ(AnimationKeys(folder + "/out.glb"),
              (Keys{{"[All]", Times(5, 8)}, {"walk", Times(3, 20)}, {"idle", Times(2, 8)}, {"turn", Times(1, 2.5f)}}));

    const ProcessResult split = RunCli({"convert", model, "--split", "-o", folder + "/split/out.glb"}, folder);
    ASSERT_EQ(split.exitCode, 0) << split.err;
    EXPECT_EQ(FolderEntries(folder + "/split"),
              std::vector<std::string>({"out-idle.glb", "out-turn.glb", "out-walk.glb"}));
    EXPECT_EQ(AnimationKeys(folder + "/split/out-walk.glb"), (Keys{{"walk", Times(3, 20)}}));
    EXPECT_EQ(AnimationKeys(folder + "/split/out-idle.glb"), (Keys{{"idle", Times(2, 10)}}));
}

TEST(CliCommandTest, ConvertSplitsQuakeTwosNumberedVariants)
{
    const std::string folder = ScratchFolder();
    const std::string model = WriteFixture(folder, "tris.md2", QuakeTwoLikeModel());
    const ProcessResult whole = RunCli({"convert", model, "-o", folder + "/out/tris.glb"}, folder);
    ASSERT_EQ(whole.exitCode, 0) << whole.err;
    std::vector<std::string> names;
    for (const auto& animation : AnimationKeys(folder + "/out/tris.glb"))
        names.push_back(animation.first);
    EXPECT_EQ(names, std::vector<std::string>({"[All]", "stand", "pain1", "pain2", "pain3"}));

    const ProcessResult split = RunCli({"convert", model, "--split", "-o", folder + "/split/tris.glb"}, folder);
    ASSERT_EQ(split.exitCode, 0) << split.err;
    EXPECT_EQ(FolderEntries(folder + "/split"),
              std::vector<std::string>({"tris-pain1.glb", "tris-pain2.glb", "tris-pain3.glb", "tris-stand.glb"}));
}

// --sequences names the table for every model: one that gives the model's
// own sequences at no fps writes the very bytes of no table; one the model
// cannot take refuses it and writes nothing. A table beside the model that
// is refused is warned of and passed over.
TEST(CliCommandTest, ConvertTakesTheTableItIsGiven)
{
    const std::string folder = ScratchFolder();
    const std::string model = WriteFixture(folder, "m.md2", AnimatedModel());
    const std::string same = WriteFixture(folder, "same.txt", Text("stand 0 2\nrun 3 4\n"));
    ASSERT_EQ(RunCli({"convert", model, "-o", folder + "/plain.glb"}, folder).exitCode, 0);
    const ProcessResult given = RunCli({"convert", model, "--sequences", same, "-o", folder + "/given.glb"}, folder);
    ASSERT_EQ(given.exitCode, 0) << given.err;
    EXPECT_EQ(clitest::ReadBytes(folder + "/plain.glb"), clitest::ReadBytes(folder + "/given.glb"));

    const std::string misfit = WriteFixture(folder, "misfit.txt", Text("run 10 12\n"));
    const ProcessResult refused =
        RunCli({"convert", model, "--sequences", misfit, "-o", folder + "/refused.glb"}, folder);
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(Contains(refused.err, "md2stage-cli: " + model + ": " + misfit +
                                          ": line 1: \"run\" starts at frame 10, past the 5 frames of the model\n"))
        << refused.err;
    EXPECT_FALSE(FileExists(folder + "/refused.glb"));

    const std::string broken = WriteFixture(folder, "m.anm", Text("walk one 3\n"));
    const ProcessResult beside = RunCli({"convert", model, "-o", folder + "/beside.glb"}, folder);
    EXPECT_EQ(beside.exitCode, 0) << beside.err;
    EXPECT_TRUE(
        Contains(beside.err, "md2stage-cli: warning: " + model + ": animation table refused: " + broken + ": line 1: "))
        << beside.err;
    EXPECT_EQ(clitest::ReadBytes(folder + "/plain.glb"), clitest::ReadBytes(folder + "/beside.glb"));
}

TEST(CliCommandTest, InfoJsonHasTheDocumentedKeysForEveryKindOfFile)
{
    const std::string folder = ScratchFolder();
    const std::string model = WriteFixture(folder, "m.md2", AnimatedModel());
    const std::string broken = WriteFixture(folder, "broken.md2", {'I', 'D', 'P', '2', 8, 0});
    const std::string skin = WriteFixture(folder, "m.pcx", clitest::SmallPcx());
    const std::string other = WriteFixture(folder, "notes.txt", {'x'});
    const ProcessResult result = RunCli({"info", "--json", model, broken, skin, other}, folder);
    EXPECT_EQ(result.exitCode, 1);

    std::istringstream lines(result.out);
    std::vector<nlohmann::ordered_json> objects;
    for (std::string line; std::getline(lines, line);)
        objects.push_back(nlohmann::ordered_json::parse(line));
    ASSERT_EQ(objects.size(), 4u) << result.out;
    const auto keys = [](const nlohmann::ordered_json& object) {
        std::vector<std::string> names;
        for (const auto& item : object.items())
            names.push_back(item.key());
        return names;
    };
    const std::vector<std::string> modelKeys = {"file",
                                                "kind",
                                                "bytesOnDisk",
                                                "loads",
                                                "failure",
                                                "warning",
                                                "header",
                                                "skins",
                                                "skinsNotLookedUp",
                                                "skin",
                                                "frames",
                                                "vertices",
                                                "texCoords",
                                                "triangles",
                                                "drawing",
                                                "sequences",
                                                "animations",
                                                "animationTable",
                                                "animationTableError",
                                                "bounds",
                                                "bytesInMemory"};
    EXPECT_EQ(keys(objects[0]), modelKeys);
    EXPECT_EQ(keys(objects[1]), modelKeys);
    EXPECT_EQ(keys(objects[2]), std::vector<std::string>({"file", "kind", "bytesOnDisk", "format", "loads", "failure",
                                                          "width", "height", "bitsPerPixel", "paletteEntries"}));
    EXPECT_EQ(keys(objects[3]), std::vector<std::string>({"file", "kind", "loads", "failure"}));

    EXPECT_EQ(objects[0]["loads"], true);
    EXPECT_EQ(objects[0]["frames"], 5);
    EXPECT_EQ(objects[0]["sequences"].size(), 3u);
    EXPECT_EQ(objects[0]["sequences"][0]["name"], "[All]");
    EXPECT_EQ(objects[0]["sequences"][2]["name"], "run");
    EXPECT_EQ(objects[0]["animations"].size(), 2u);
    EXPECT_TRUE(objects[1]["animations"].is_null());
    EXPECT_EQ(objects[1]["loads"], false);
    EXPECT_TRUE(objects[1]["frames"].is_null());
    EXPECT_EQ(objects[2]["width"], 4);
    EXPECT_EQ(objects[2]["paletteEntries"], 256);
    EXPECT_EQ(objects[3]["kind"], "unknown");
    // The refused files are named on stderr, one line each.
    EXPECT_TRUE(Contains(result.err, "md2stage-cli: " + broken + ": ")) << result.err;
    EXPECT_TRUE(Contains(result.err, "md2stage-cli: " + other + ": ")) << result.err;
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 2) << result.err;
}

bool ModelLoads(const formats::Bytes& bytes)
{
    ondo::MD2Model model;
    return model.LoadFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size()), 0.03f) == 1 &&
           model.GetFrameCount() > 0 && model.header.numTriangles > 0;
}

bool ImageLoads(const std::string& path)
{
    ondo::FileStream stream;
    stream.Open(path.c_str());
    ondo::PcxLoader pcx;
    ondo::BmpLoader bmp;
    ondo::TextureLoader& decoder = path.back() == 'x' ? static_cast<ondo::TextureLoader&>(pcx) : bmp;
    ondo::DecodedImage image;
    ondo::PreparedUpload prepared;
    const DWORD entries = static_cast<DWORD>(image.palette.size() / 4);
    return decoder.DecodeImage(stream, image) &&
           ondo::PrepareUpload(image.size.width, image.size.height, image.bitsPerPixel, image.pixels.data(),
                               entries ? image.palette.data() : nullptr, entries, prepared);
}

// Every input the library refuses is refused by info and by convert: exit 1,
// the file and the reason on stderr, no output; and run under the sanitizers
// with the rest of the suite, nothing they would report.
TEST(CliCommandTest, MalformedFilesAreRefusedWithAReasonAndNoOutput)
{
    const std::string folder = ScratchFolder();
    int refused = 0;
    std::vector<clitest::MalformedInput> inputs = clitest::MalformedModels();
    for (const clitest::MalformedInput& input : clitest::RegressionFiles())
        inputs.push_back(input);
    for (const clitest::MalformedInput& input : inputs) {
        const std::string path = WriteFixture(folder, input.name, input.bytes);
        const bool model = path.size() > 4 && path.compare(path.size() - 4, 4, ".md2") == 0;
        const bool loads = model ? ModelLoads(input.bytes) : ImageLoads(path);
        const std::string output = folder + "/out.glb";

        const ProcessResult info = RunCli({"info", path}, folder);
        ExpectNoSanitizerReport(info);
        EXPECT_EQ(info.exitCode, loads ? 0 : 1) << input.name << "\n" << info.err;
        if (!loads) {
            ++refused;
            EXPECT_EQ(info.err.rfind("md2stage-cli: " + path + ": ", 0), 0u) << info.err;
            EXPECT_TRUE(Contains(info.out, "  loads             no: ")) << info.out;
        }
        if (!model)
            continue;
        const ProcessResult convert = RunCli({"convert", path, "-o", output}, folder);
        ExpectNoSanitizerReport(convert);
        EXPECT_EQ(convert.exitCode, loads ? 0 : 1) << input.name << "\n" << convert.err;
        EXPECT_EQ(FileExists(output), loads) << input.name;
        for (const std::string& entry : FolderEntries(folder))
            EXPECT_NE(entry.rfind(".out.glb.", 0), 0u) << input.name << " left " << entry;
        if (!loads) {
            EXPECT_EQ(convert.err.rfind("md2stage-cli: " + path + ": ", 0), 0u) << convert.err;
        }
        std::remove(output.c_str());
    }
    EXPECT_GT(refused, 40);
}

TEST(CliCommandTest, MalformedImagesAreRefusedWithAReason)
{
    const std::string folder = ScratchFolder();
    int refused = 0;
    for (const clitest::MalformedInput& input : clitest::MalformedImages()) {
        const std::string path = WriteFixture(folder, input.name, input.bytes);
        const bool loads = ImageLoads(path);
        const ProcessResult info = RunCli({"info", "--json", path}, folder);
        ExpectNoSanitizerReport(info);
        EXPECT_EQ(info.exitCode, loads ? 0 : 1) << input.name;
        const nlohmann::json object = nlohmann::json::parse(info.out);
        EXPECT_EQ(object["loads"], loads) << input.name;
        if (!loads) {
            ++refused;
            EXPECT_FALSE(object["failure"].get<std::string>().empty());
            EXPECT_EQ(info.err, "md2stage-cli: " + path + ": " + object["failure"].get<std::string>() + "\n");
        }
    }
    EXPECT_GT(refused, 10);
}

} // namespace

namespace {

// A mesh in a game's folder tree that stores its skin relative to the
// game's root: info shows where the lookup finds it, convert embeds it.
TEST(CliCommandTest, TheSkinIsWhereTheLookupFindsIt)
{
    const std::string folder = ScratchFolder();
    formats::MD2File fixture = clitest::SeamModel(Numbered("stand", 2));
    fixture.skins = {"models/skins/seam.pcx"};
    const std::string model = WriteFixture(folder, "game/models/seam/tris.md2", formats::WriteMD2(fixture));
    const std::string skin = WriteFixture(folder, "game/models/skins/seam.pcx", clitest::SmallPcx());
    const std::string skinless = WriteFixture(folder, "bare.md2", AnimatedModel());

    const ProcessResult info = RunCli({"info", "--json", model, skinless}, folder);
    EXPECT_EQ(info.exitCode, 0) << info.err;
    std::istringstream lines(info.out);
    std::string line;
    std::getline(lines, line);
    const nlohmann::json found = nlohmann::json::parse(line);
    ASSERT_EQ(found["skins"].size(), 1u);
    EXPECT_EQ(found["skins"][0]["stored"], "models/skins/seam.pcx");
    const std::string foundPath = found["skins"][0]["found"].get<std::string>();
    EXPECT_EQ(std::filesystem::weakly_canonical(foundPath), std::filesystem::weakly_canonical(skin)) << foundPath;
    EXPECT_EQ(found["skin"], found["skins"][0]["found"]);
    std::getline(lines, line);
    EXPECT_TRUE(nlohmann::json::parse(line)["skin"].is_null());

    for (const auto& [input, images, warned] :
         {std::tuple<std::string, size_t, bool>{model, 1, false}, {skinless, 0, true}}) {
        const std::string output = folder + "/out.glb";
        const ProcessResult convert = RunCli({"convert", input, "-o", output}, folder);
        EXPECT_EQ(convert.exitCode, 0) << convert.err;
        EXPECT_EQ(Contains(convert.err, "warning: " + input + ": no skin found"), warned) << convert.err;
        tinygltf::Model gltf;
        std::string error;
        const formats::Bytes bytes = clitest::ReadBytes(output);
        ASSERT_TRUE(clitest::ReadGltf(std::string(bytes.begin(), bytes.end()), gltf, error)) << error;
        EXPECT_EQ(gltf.images.size(), images) << input;
    }
}

} // namespace

namespace {

tinygltf::Model ReadConverted(const std::string& path)
{
    const formats::Bytes bytes = clitest::ReadBytes(path);
    tinygltf::Model gltf;
    std::string error;
    EXPECT_TRUE(clitest::ReadGltf(std::string(bytes.begin(), bytes.end()), gltf, error)) << path << ": " << error;
    return gltf;
}

// The variants of the asset's root, and the material each maps to on the
// first primitive; empty without KHR_materials_variants.
std::vector<std::pair<std::string, int>> Variants(const tinygltf::Model& gltf)
{
    std::vector<std::pair<std::string, int>> variants;
    const auto root = gltf.extensions.find("KHR_materials_variants");
    if (root == gltf.extensions.end())
        return variants;
    const tinygltf::Value& list = root->second.Get("variants");
    for (size_t i = 0; i < list.ArrayLen(); ++i)
        variants.push_back({list.Get(static_cast<int>(i)).Get("name").Get<std::string>(), -1});
    const tinygltf::Value& mappings =
        gltf.meshes[0].primitives[0].extensions.at("KHR_materials_variants").Get("mappings");
    for (size_t i = 0; i < mappings.ArrayLen(); ++i) {
        const tinygltf::Value& mapping = mappings.Get(static_cast<int>(i));
        const tinygltf::Value& indices = mapping.Get("variants");
        for (size_t k = 0; k < indices.ArrayLen(); ++k)
            variants.at(static_cast<size_t>(indices.Get(static_cast<int>(k)).Get<int>())).second =
                mapping.Get("material").Get<int>();
    }
    return variants;
}

// Each stored skin that is found is a variant named after its file, the
// default material that of the lookup's skin or of --skin; a model of one
// skin has none.
TEST(CliCommandTest, StoredSkinsBecomeMaterialVariants)
{
    const std::string folder = ScratchFolder();
    const std::string model = clitest::VariantsModel(folder);
    struct Case {
        std::vector<std::string> options;
        const char* defaultSkin; // the image of the default material
    };
    const Case cases[] = {{{}, "a.pcx"}, {{"--skin", folder + "/b.pcx"}, "b.pcx"}};
    for (const Case& c : cases) {
        std::vector<std::string> arguments = {"convert", model, "-o", folder + "/out.glb"};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        const ProcessResult result = RunCli(arguments, folder);
        ASSERT_EQ(result.exitCode, 0) << result.err;
        const tinygltf::Model gltf = ReadConverted(folder + "/out.glb");
        const std::vector<std::pair<std::string, int>> variants = Variants(gltf);
        ASSERT_EQ(variants.size(), 2u) << c.defaultSkin;
        EXPECT_EQ(variants[0].first, "a.pcx");
        EXPECT_EQ(variants[1].first, "b.pcx");
        const int defaultMaterial = gltf.meshes[0].primitives[0].material;
        for (const auto& variant : variants) {
            const tinygltf::Material& material = gltf.materials.at(static_cast<size_t>(variant.second));
            const int image = gltf.textures.at(material.pbrMetallicRoughness.baseColorTexture.index).source;
            EXPECT_EQ(gltf.images.at(static_cast<size_t>(image)).name, variant.first) << c.defaultSkin;
            EXPECT_EQ(variant.second == defaultMaterial, variant.first == c.defaultSkin) << variant.first;
        }
        EXPECT_EQ(gltf.images.size(), 2u) << "each skin once, " << c.defaultSkin;
        EXPECT_NE(std::find(gltf.extensionsUsed.begin(), gltf.extensionsUsed.end(), "KHR_materials_variants"),
                  gltf.extensionsUsed.end());
    }

    WriteFixture(folder, "one/model.md2", formats::WriteMD2(clitest::SeamModel({"stand1"})));
    WriteFixture(folder, "one/model.pcx", clitest::SmallPcx());
    ASSERT_EQ(RunCli({"convert", folder + "/one/model.md2", "-o", folder + "/one.glb"}, folder).exitCode, 0);
    const tinygltf::Model one = ReadConverted(folder + "/one.glb");
    EXPECT_TRUE(Variants(one).empty());
    EXPECT_TRUE(one.extensionsUsed.empty());
}

// info names the animations as convert does, numbered where a name comes
// again, and both read names that are not UTF-8 as Latin-1.
TEST(CliCommandTest, InfoAndConvertNameTheAnimationsAlike)
{
    const std::string folder = ScratchFolder();
    const std::string model = WriteFixture(
        folder, "names.md2", formats::WriteMD2(clitest::SeamModel({"a1", "b1", "a2", "na\xefve1", "na\xefve2"})));
    const ProcessResult info = RunCli({"info", "--json", model}, folder);
    ASSERT_EQ(info.exitCode, 0) << info.err;
    const nlohmann::json report = nlohmann::json::parse(info.out);
    std::vector<std::string> infoNames;
    for (const nlohmann::json& animation : report["animations"])
        infoNames.push_back(animation["name"]);
    EXPECT_EQ(infoNames, std::vector<std::string>({"a", "b", "a-2", "na\xc3\xafve"}));

    ASSERT_EQ(RunCli({"convert", model, "-o", folder + "/names.glb"}, folder).exitCode, 0);
    const tinygltf::Model gltf = ReadConverted(folder + "/names.glb");
    ASSERT_EQ(gltf.animations.size(), infoNames.size() + 1);
    for (size_t i = 0; i < infoNames.size(); ++i)
        EXPECT_EQ(clitest::ModelName(gltf.animations[i + 1]), infoNames[i]) << i;
}

} // namespace
