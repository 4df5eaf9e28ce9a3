// What Blender's glTF importer makes of convert's files: a shape key per
// frame named after it, an action per animation, the model's front towards
// Blender's -Y (its front view), and the stored skins as material variants.
// Blender runs in the background; without it the tests are skipped.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>

#include "export/Conversion.h"
#include "ondo/md2/MD2Model.h"
#include "tests/cli/CliFixtures.h"

namespace {

using clitest::ScratchFolder;

const std::string kResources = MD2_RESOURCE_DIR;
const std::string kScript = MD2_BLENDER_SCRIPT;

bool BlenderInstalled() { return std::system("command -v blender >/dev/null 2>&1") == 0; }

// The script's JSON; null when Blender fails.
nlohmann::json ReadInBlender(const std::string& file)
{
    const std::string out = file + ".json";
    const std::string command = "blender -b --factory-startup --python-exit-code 1 --python '" + kScript + "' -- '" +
                                file + "' '" + out + "' >'" + out + ".log' 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream in(out);
    if (status != 0 || !in) {
        ADD_FAILURE() << command << " failed with status " << status << " (see " << out << ".log)";
        return nullptr;
    }
    return nlohmann::json::parse(in);
}

std::string Converted(const ConversionRequest& request)
{
    const ConversionResult result = Convert(request);
    EXPECT_TRUE(result.converted) << result.refusal.file << ": " << result.refusal.text;
    return result.outputs.empty() ? "" : result.outputs[0];
}

class BlenderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!BlenderInstalled())
            GTEST_SKIP() << "blender is not installed";
        folder = ScratchFolder();
    }
    std::string folder;
};

const nlohmann::json* ObjectNamed(const nlohmann::json& read, const std::string& name)
{
    for (const nlohmann::json& object : read["objects"]) {
        if (object["name"] == name)
            return &object;
    }
    return nullptr;
}

TEST_F(BlenderTest, ReadsShapeKeysActionsAndTheFrontOfTheDefaultModel)
{
    ConversionRequest request;
    request.model = kResources + "/model.md2";
    request.skin = kResources + "/model.pcx";
    request.weapon = kResources + "/weapon.md2";
    request.weaponSkin = kResources + "/weapon.pcx";
    request.output = folder + "/warrior.glb";
    const nlohmann::json read = ReadInBlender(Converted(request));
    ASSERT_FALSE(read.is_null());

    ondo::MD2Model model;
    ASSERT_EQ(model.LoadFromFile(request.model.c_str(), 0.03f), 1);
    const nlohmann::json* object = ObjectNamed(read, "model");
    ASSERT_NE(object, nullptr) << read.dump();
    const nlohmann::json& keys = (*object)["shapeKeys"];
    ASSERT_EQ(keys.size(), model.GetFrameCount() + 1) << "the basis and a key a frame";
    for (uint32_t frame = 0; frame < model.GetFrameCount(); ++frame) {
        char name[17];
        model.GetFrameName(frame, name);
        EXPECT_EQ(keys[frame + 1], name) << "frame " << frame;
    }

    // Blender's axes are glTF's with Z up: its x the model's left, -y its
    // front, z its up; the loader's scene has x front, y up, z right.
    float min[3], max[3];
    model.GetBounds(0, min, max);
    const float expectedMin[3] = {-max[2], -max[0], min[1]};
    const float expectedMax[3] = {-min[2], -min[0], max[1]};
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR((*object)["min"][axis].get<double>(), expectedMin[axis], 1e-5) << "axis " << axis;
        EXPECT_NEAR((*object)["max"][axis].get<double>(), expectedMax[axis], 1e-5) << "axis " << axis;
    }

    // An action for each animation and mesh, named after the animation.
    const std::vector<std::string> animations = {"All",  "stand", "run",    "attack", "pain1", "pain2", "pain3",
                                                 "jump", "flip",  "salute", "taunt",  "wave",  "point", "death"};
    for (const std::string& animation : animations) {
        for (const char* mesh : {"model", "weapon"}) {
            const std::string name = animation + "_" + mesh;
            bool found = false;
            for (const nlohmann::json& action : read["actions"])
                found = found || action["name"] == name;
            EXPECT_TRUE(found) << name << " in " << read["actions"].dump();
        }
    }
}

// Blender 3.4's importer reads KHR_mesh_quantization: each shape key, placed
// by the object's transform (the node's), has its frame's bounds, to half
// the integers' step.
TEST_F(BlenderTest, ReadsAQuantisedFilesShapeKeysWhereTheFramesAre)
{
    ConversionRequest request;
    request.model = kResources + "/model.md2";
    request.skin = kResources + "/model.pcx";
    request.output = folder + "/quantised.glb";
    request.gltfOutput.quantize = true;
    const nlohmann::json read = ReadInBlender(Converted(request));
    ASSERT_FALSE(read.is_null());
    ondo::MD2Model model;
    ASSERT_EQ(model.LoadFromFile(request.model.c_str(), 0.03f), 1);
    const nlohmann::json* object = ObjectNamed(read, "model");
    ASSERT_NE(object, nullptr) << read.dump();
    const nlohmann::json& bounds = (*object)["keyBounds"];
    ASSERT_EQ(bounds.size(), model.GetFrameCount() + 1) << "the basis and a key a frame";
    for (uint32_t frame = 0; frame < model.GetFrameCount(); ++frame) {
        float min[3], max[3];
        model.GetBounds(frame, min, max);
        const float expectedMin[3] = {-max[2], -max[0], min[1]};
        const float expectedMax[3] = {-min[2], -min[0], max[1]};
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(bounds[frame + 1][0][axis].get<double>(), expectedMin[axis], 5e-5) << "frame " << frame;
            EXPECT_NEAR(bounds[frame + 1][1][axis].get<double>(), expectedMax[axis], 5e-5) << "frame " << frame;
        }
    }
}

TEST_F(BlenderTest, ReadsRepeatedAndEmptyFrameNamesAndTheVariants)
{
    ConversionRequest request;
    request.model = clitest::VariantsModel(folder);
    request.output = folder + "/variants.glb";
    const nlohmann::json read = ReadInBlender(Converted(request));
    ASSERT_FALSE(read.is_null());
    const nlohmann::json* object = ObjectNamed(read, "variants");
    ASSERT_NE(object, nullptr) << read.dump();
    EXPECT_EQ((*object)["shapeKeys"], nlohmann::json({"Basis", "FRAME 000", "FRAME 000-2", "frame2", "FRAME 000-3"}));
    EXPECT_EQ(read["variants"], nlohmann::json({"a.pcx", "b.pcx"}));
}

} // namespace
