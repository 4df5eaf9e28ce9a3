// What glTF consumers make of convert's files: the Khronos glTF-Validator
// finds no error and no warning, three.js's GLTFLoader reads every frame at
// the loader's positions, with the animations' durations, endings and the
// skins (both under node), and Blender reads the animations as actions.
// Without node or Blender their tests are skipped.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "export/Conversion.h"
#include "ondo/md2/MD2Model.h"
#include "tests/cli/CliFixtures.h"

namespace {

using clitest::ScratchFolder;

const std::string kResources = MD2_RESOURCE_DIR;
const std::string kNodeFolder = MD2_NODE_PACKAGES;

bool NodeInstalled() { return std::system("command -v node >/dev/null 2>&1") == 0; }

// The script's JSON on stdout; null when node fails.
nlohmann::json RunNode(const std::string& script, const std::string& file)
{
    const std::string command = "node '" + kNodeFolder + "/" + script + "' '" + file + "'";
    std::FILE* pipe = popen(command.c_str(), "r");
    std::string out;
    char chunk[65536];
    for (size_t n; pipe && (n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;)
        out.append(chunk, n);
    const int status = pipe ? pclose(pipe) : -1;
    if (status != 0 || out.empty()) {
        ADD_FAILURE() << command << " failed with status " << status;
        return nullptr;
    }
    return nlohmann::json::parse(out);
}

ConversionRequest DefaultModel(const std::string& output, bool weapon)
{
    ConversionRequest request;
    request.model = kResources + "/model.md2";
    request.skin = kResources + "/model.pcx";
    if (weapon) {
        request.weapon = kResources + "/weapon.md2";
        request.weaponSkin = kResources + "/weapon.pcx";
    }
    request.output = output;
    return request;
}

std::vector<std::string> Converted(const ConversionRequest& request)
{
    const ConversionResult result = Convert(request);
    EXPECT_TRUE(result.converted) << result.refusal.file << ": " << result.refusal.text;
    return result.outputs;
}

class ReadersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!NodeInstalled())
            GTEST_SKIP() << "node is not installed";
        folder = ScratchFolder();
    }
    std::string folder;
};

TEST_F(ReadersTest, TheValidatorFindsNoErrorAndNoWarning)
{
    std::vector<std::string> files;
    for (const char* name : {"weapon.glb", "weapon.gltf"}) {
        for (const std::string& file : Converted(DefaultModel(folder + "/" + std::string(name), true)))
            files.push_back(file);
    }
    for (const std::string& file : Converted(DefaultModel(folder + "/alone.glb", false)))
        files.push_back(file);
    // No skin stored, none beside it: a material without a texture.
    formats::MD2File bare = clitest::SeamModel(clitest::Numbered("stand", 3));
    bare.skins.clear();
    ConversionRequest skinless;
    skinless.model = clitest::WriteFixture(folder, "skinless.md2", formats::WriteMD2(bare));
    skinless.output = folder + "/skinless.glb";
    files.push_back(Converted(skinless).at(0));
    ConversionRequest split = DefaultModel(folder + "/split.glb", true);
    split.split = true;
    const std::vector<std::string> splitFiles = Converted(split);
    EXPECT_EQ(splitFiles.size(), 13u);
    files.insert(files.end(), splitFiles.begin(), splitFiles.end());
    ConversionRequest oneFrame;
    oneFrame.model = clitest::WriteFixture(folder, "one.md2", formats::WriteMD2(clitest::SeamModel({"stand"})));
    oneFrame.output = folder + "/one.glb";
    files.push_back(Converted(oneFrame).at(0));
    // A skin half cut out: a masked material and a PNG with alpha.
    formats::TgaImage leaf;
    leaf.width = 4;
    leaf.height = 4;
    leaf.bitsPerPixel = 32;
    for (int i = 0; i < 16; ++i)
        leaf.pixels.insert(leaf.pixels.end(), {40, 180, 40, static_cast<uint8_t>(i % 4 < 2 ? 0 : 255)});
    ConversionRequest masked = oneFrame;
    masked.skin = clitest::WriteFixture(folder, "leaf.tga", formats::WriteTga(leaf));
    masked.output = folder + "/masked.glb";
    files.push_back(Converted(masked).at(0));
    // PNG and JPEG skins embedded as they are: ImageMagick's PNGs carry
    // gamma and chromaticities, which the embedded files leave out.
    for (const char* image : {"palette.png", "alpha.png", "truecolor.jpg", "progressive.jpg"}) {
        ConversionRequest asItIs = oneFrame;
        asItIs.skin = std::string(MD2_TEST_IMAGES) + "/" + image;
        asItIs.output = folder + "/" + image + ".glb";
        files.push_back(Converted(asItIs).at(0));
    }

    // Stored skins as KHR_materials_variants, frame names repeated and empty.
    ConversionRequest variants;
    variants.model = clitest::VariantsModel(folder);
    variants.output = folder + "/variants.glb";
    files.push_back(Converted(variants).at(0));

    // Quantised: the model and weapon, as GLB and text, split, and of one frame.
    for (const char* name : {"quantised.glb", "quantised.gltf"}) {
        ConversionRequest quantised = DefaultModel(folder + "/" + std::string(name), true);
        quantised.gltfOutput.quantize = true;
        files.push_back(Converted(quantised).at(0));
    }
    ConversionRequest quantisedSplit = split;
    quantisedSplit.output = folder + "/quantised-split.glb";
    quantisedSplit.gltfOutput.quantize = true;
    const std::vector<std::string> quantisedSplitFiles = Converted(quantisedSplit);
    files.insert(files.end(), quantisedSplitFiles.begin(), quantisedSplitFiles.end());
    ConversionRequest quantisedOne = oneFrame;
    quantisedOne.output = folder + "/quantised-one.glb";
    quantisedOne.gltfOutput.quantize = true;
    files.push_back(Converted(quantisedOne).at(0));

    for (const std::string& file : files) {
        const nlohmann::json report = RunNode("validate.mjs", file);
        ASSERT_FALSE(report.is_null());
        EXPECT_EQ(report["errors"], 0) << file << "\n" << report["messages"].dump(1);
        EXPECT_EQ(report["warnings"], 0) << file << "\n" << report["messages"].dump(1);
    }
}

void ExpectFramesAtTheLoadersPositions(const nlohmann::json& mesh, const std::string& path, float tolerance = 1e-5f)
{
    ondo::MD2Model model;
    ASSERT_EQ(model.LoadFromFile(path.c_str(), 0.03f), 1) << path;
    ASSERT_EQ(mesh["frames"].size(), model.GetFrameCount()) << path;
    for (uint32_t frame = 0; frame < model.GetFrameCount(); ++frame) {
        const std::vector<float> expected = clitest::GltfCorners(model, frame);
        const std::vector<float> read = mesh["frames"][frame].get<std::vector<float>>();
        ASSERT_EQ(read.size(), expected.size());
        for (size_t i = 0; i < read.size(); ++i)
            ASSERT_NEAR(read[i], expected[i], tolerance) << path << ", frame " << frame << ", value " << i;
        char name[17];
        model.GetFrameName(frame, name);
        EXPECT_EQ(mesh["targetNames"][frame], name);
    }
}

TEST_F(ReadersTest, ThreeReadsEveryFrameTheAnimationsAndTheSkins)
{
    const nlohmann::json read = RunNode("read-three.mjs", Converted(DefaultModel(folder + "/w.glb", true)).at(0));
    ASSERT_FALSE(read.is_null());
    ASSERT_EQ(read["meshes"].size(), 2u);
    EXPECT_EQ(read["meshes"][0]["name"], "model");
    EXPECT_EQ(read["meshes"][1]["name"], "weapon");
    EXPECT_TRUE(read["meshes"][0]["textured"]);
    EXPECT_TRUE(read["meshes"][1]["textured"]);
    ExpectFramesAtTheLoadersPositions(read["meshes"][0], kResources + "/model.md2");
    ExpectFramesAtTheLoadersPositions(read["meshes"][1], kResources + "/weapon.md2");

    // All frames, then the animations of the model (its pain101.. to pain304
    // apart), each frames / 10 seconds long; the animations follow one
    // another from frame 0. Played once, each ends on its last frame: death
    // lies on the ground.
    const std::vector<std::pair<std::string, int>> expected = {
        {"All", 164}, {"stand", 40}, {"run", 6},     {"attack", 8}, {"pain1", 4}, {"pain2", 4},  {"pain3", 4},
        {"jump", 6},  {"flip", 12},  {"salute", 11}, {"taunt", 17}, {"wave", 11}, {"point", 12}, {"death", 29}};
    ASSERT_EQ(read["animations"].size(), expected.size());
    int end = 0;
    for (size_t i = 0; i < expected.size(); ++i) {
        const nlohmann::json& animation = read["animations"][i];
        EXPECT_EQ(animation["name"], expected[i].first);
        EXPECT_NEAR(animation["duration"].get<double>(), expected[i].second / 10.0, 1e-6) << expected[i].first;
        EXPECT_GE(animation["tracks"].size(), 2u) << "the model's and the weapon's weights";
        const int last = i == 0 ? expected[0].second - 1 : (end += expected[i].second) - 1;
        EXPECT_EQ(animation["endedOn"]["target"], last) << expected[i].first;
        EXPECT_NEAR(animation["endedOn"]["weight"].get<double>(), 1.0, 1e-6) << expected[i].first;
    }
}

// A quantised file's frames: within half the integers' step (below 3e-5
// for these models) and single precision's rounding.
TEST_F(ReadersTest, ThreeReadsEveryQuantisedFrameWithinHalfAStep)
{
    ConversionRequest request = DefaultModel(folder + "/q.glb", true);
    request.gltfOutput.quantize = true;
    const nlohmann::json read = RunNode("read-three.mjs", Converted(request).at(0));
    ASSERT_FALSE(read.is_null());
    ASSERT_EQ(read["meshes"].size(), 2u);
    ExpectFramesAtTheLoadersPositions(read["meshes"][0], kResources + "/model.md2", 4e-5f);
    ExpectFramesAtTheLoadersPositions(read["meshes"][1], kResources + "/weapon.md2", 4e-5f);
    EXPECT_EQ(read["animations"].size(), 14u);
}

// The JSON after "JSON " on a line of the command's stdout; null when there is none.
nlohmann::json JsonLineOf(const std::string& command)
{
    std::FILE* pipe = popen(command.c_str(), "r");
    std::string out;
    char chunk[65536];
    for (size_t n; pipe && (n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;)
        out.append(chunk, n);
    if (pipe)
        pclose(pipe);
    const size_t at = out.find("\nJSON ");
    if (at == std::string::npos)
        return nullptr;
    const size_t end = out.find('\n', at + 1);
    return nlohmann::json::parse(out.substr(at + 6, end == std::string::npos ? end : end - at - 6));
}

bool BlenderInstalled() { return std::system("command -v blender >/dev/null 2>&1") == 0; }

// Each animation an action of the model's shape keys, as long as in the
// file at Blender's frame rate, from the animation's first frame to its last.
TEST(BlenderReaderTest, ReadsEachAnimationAsAnActionEndingOnItsLastFrame)
{
    if (!BlenderInstalled())
        GTEST_SKIP() << "Blender is not installed";
    const std::string folder = ScratchFolder();
    const std::string file = Converted(DefaultModel(folder + "/w.glb", true)).at(0);
    const nlohmann::json read = JsonLineOf("blender -b --factory-startup --python '" + std::string(MD2_BLENDER_SCRIPT) +
                                           "' -- '" + file + "' 2>/dev/null");
    ASSERT_FALSE(read.is_null()) << "Blender wrote no report";
    if (read.contains("skip"))
        GTEST_SKIP() << read["skip"].get<std::string>();
    const double fps = read["fps"].get<double>();
    ondo::MD2Model model;
    ASSERT_EQ(model.LoadFromFile((kResources + "/model.md2").c_str(), 0.03f), 1);
    const auto frameName = [&](uint32_t frame) {
        char name[17];
        model.GetFrameName(frame, name);
        return std::string(name);
    };
    const struct {
        const char* name;
        uint32_t first, frames;
    } expected[] = {{"All", 0, 164}, {"stand", 0, 40}, {"jump", 66, 6}, {"death", 135, 29}};
    for (const auto& animation : expected) {
        const std::string action = std::string(animation.name) + "_model";
        const auto found = std::find_if(read["actions"].begin(), read["actions"].end(),
                                        [&](const nlohmann::json& a) { return a["name"] == action; });
        ASSERT_NE(found, read["actions"].end()) << action << " in " << read.dump();
        EXPECT_NEAR((*found)["range"][1].get<double>(), animation.frames / 10.0 * fps, 1e-3) << action;
        EXPECT_EQ((*found)["start"], frameName(animation.first)) << action;
        EXPECT_EQ((*found)["end"], frameName(animation.first + animation.frames - 1)) << action;
    }
}

// three.js keys morph targets by name: repeated and empty frame names
// must not fold into one entry.
TEST_F(ReadersTest, ThreeKeysEveryFrameByAName)
{
    ConversionRequest request;
    request.model = clitest::VariantsModel(folder);
    request.output = folder + "/variants.glb";
    const nlohmann::json read = RunNode("read-three.mjs", Converted(request).at(0));
    ASSERT_FALSE(read.is_null());
    ASSERT_EQ(read["meshes"].size(), 1u);
    EXPECT_EQ(read["meshes"][0]["targetNames"], nlohmann::json({"FRAME 000", "FRAME 000-2", "frame2", "FRAME 000-3"}));
    EXPECT_EQ(read["meshes"][0]["frames"].size(), 4u);
}

} // namespace
