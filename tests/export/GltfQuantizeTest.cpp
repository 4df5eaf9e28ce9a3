// convert --quantize, read back with tinygltf and decoded as glTF defines
// normalised integers: every frame within half a step of the loader's
// positions, normals in bytes where a frame's differences fit and floats
// where they do not, and the extension required only then.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <stdexcept>

#include "export/ExportModel.h"
#include "export/GltfMesh.h"
#include "export/GltfWriter.h"
#include "ondo/md2/MD2Animations.h"
#include "ondo/md2/MD2Model.h"
#include "tests/cli/CliFixtures.h"
#include "tests/cli/GltfReadBack.h"

namespace {

using clitest::LoadFixture;
using clitest::Numbered;
using clitest::SeamModel;

const float kScale = 0.03f;

tinygltf::Model Exported(const ondo::MD2Model& model, bool quantize, const ondo::MD2Model* weapon = nullptr)
{
    const ExportSource source{&model, "model", nullptr, {}};
    const ExportSource weaponSource{weapon, "weapon", nullptr, {}};
    ExportModel exported =
        BuildExportModel(source, weapon ? &weaponSource : nullptr,
                         ondo::ConventionAnimations(model.GetFrames(), model.GetFrameCount()), 10.0f);
    exported.gltf.quantize = quantize;
    std::ostringstream out;
    std::string error;
    EXPECT_TRUE(WriteGltf(exported, GltfContainer::Binary, out, error)) << error;
    tinygltf::Model gltf;
    if (!clitest::ReadGltf(out.str(), gltf, error))
        throw std::runtime_error("tinygltf cannot read the asset: " + error);
    return gltf;
}

// A fixture of one quad whose frames move its vertices as given: x, y, z
// bytes of the four vertices each frame, over one scale and translate.
formats::MD2File Moving(const std::vector<std::vector<std::array<uint8_t, 3>>>& frames, const float scale[3])
{
    formats::MD2File model = SeamModel(Numbered("move", static_cast<int>(frames.size())));
    for (size_t f = 0; f < frames.size(); ++f) {
        std::copy(scale, scale + 3, model.frames[f].scale);
        for (size_t v = 0; v < 4; ++v)
            model.frames[f].vertices[v] = {frames[f][v][0], frames[f][v][1], frames[f][v][2], 0};
    }
    return model;
}

struct PositionCase {
    const char* name;
    formats::MD2File fixture;
};

std::vector<PositionCase> PositionCases()
{
    const float even[3] = {0.5f, 0.25f, 1.0f};
    const float flat[3] = {0.5f, 0.25f, 0.0f};
    return {
        {"frames of the seam model", SeamModel(Numbered("stand", 5))},
        {"one frame", SeamModel({"stand"})},
        // A vertex from one end of the box to the other: it moves farther
        // than the box's half, which the scale must hold too.
        {"a vertex across the box", Moving({{{0, 0, 0}, {20, 0, 0}, {20, 40, 10}, {0, 40, 10}},
                                            {{255, 255, 255}, {20, 0, 0}, {20, 40, 10}, {0, 40, 10}}},
                                           even)},
        {"a flat axis",
         Moving({{{0, 0, 7}, {20, 0, 7}, {20, 40, 7}, {0, 40, 7}}, {{5, 0, 7}, {25, 3, 7}, {20, 44, 7}, {0, 40, 7}}},
                flat)},
    };
}

// Half the step of the stored integers, as the node's scale makes it, and
// single precision's rounding of the sums.
float HalfAStep(const tinygltf::Node& node) { return static_cast<float>(node.scale[0] / 32767 / 2 * 1.001 + 1e-6); }

void ExpectEveryFrameWithinHalfAStep(const ondo::MD2Model& model, const tinygltf::Model& gltf, int node,
                                     const std::string& what)
{
    const float tolerance = HalfAStep(gltf.nodes[static_cast<size_t>(node)]);
    for (uint32_t frame = 0; frame < model.GetFrameCount(); ++frame) {
        const std::vector<float> expected = clitest::GltfCorners(model, frame);
        const std::vector<float> read = clitest::PlacedCornerPositions(gltf, node, static_cast<int>(frame));
        ASSERT_EQ(read.size(), expected.size()) << what;
        for (size_t i = 0; i < read.size(); ++i)
            ASSERT_NEAR(read[i], expected[i], tolerance) << what << ", frame " << frame << ", value " << i;
    }
}

TEST(GltfQuantizeTest, EveryFrameLiesWithinHalfAStepOfTheLoadersPositions)
{
    for (const PositionCase& row : PositionCases()) {
        ondo::MD2Model model;
        LoadFixture(model, row.fixture);
        const tinygltf::Model gltf = Exported(model, true);
        const tinygltf::Primitive& primitive = gltf.meshes[0].primitives[0];
        const tinygltf::Accessor& base = gltf.accessors[static_cast<size_t>(primitive.attributes.at("POSITION"))];
        EXPECT_EQ(base.componentType, TINYGLTF_COMPONENT_TYPE_SHORT) << row.name;
        EXPECT_TRUE(base.normalized) << row.name;
        for (const auto& target : primitive.targets) {
            const tinygltf::Accessor& delta = gltf.accessors[static_cast<size_t>(target.at("POSITION"))];
            EXPECT_EQ(delta.componentType, TINYGLTF_COMPONENT_TYPE_SHORT) << row.name;
            ASSERT_EQ(delta.minValues.size(), 3u) << row.name;
            for (size_t axis = 0; axis < 3; ++axis) {
                EXPECT_GE(delta.minValues[axis], -32767) << row.name;
                EXPECT_LE(delta.maxValues[axis], 32767) << row.name;
            }
        }
        ExpectEveryFrameWithinHalfAStep(model, gltf, 0, row.name);
    }
}

// The default model: its step against the MD2's own, the finest step of
// any of its frames.
TEST(GltfQuantizeTest, TheDefaultModelsFramesLieWithinAFractionOfItsOwnStep)
{
    ondo::MD2Model model;
    ASSERT_EQ(model.LoadFromFile(MD2_RESOURCE_DIR "/model.md2", kScale), 1);
    const tinygltf::Model gltf = Exported(model, true);
    ExpectEveryFrameWithinHalfAStep(model, gltf, 0, "model.md2");
    float finest = 1e9f;
    for (uint32_t frame = 0; frame < model.GetFrameCount(); ++frame) {
        for (float step : model.GetFrames()[frame].scale)
            finest = std::min(finest, step * kScale);
    }
    EXPECT_LT(HalfAStep(gltf.nodes[0]), finest / 50) << "half a step against the finest MD2 step " << finest;
}

// A quad whose normal turns: slightly, which its bytes' differences hold,
// and over, past what they hold.
TEST(GltfQuantizeTest, NormalsAreBytesWhereAFramesDifferencesFitElseFloats)
{
    const float even[3] = {0.5f, 0.25f, 1.0f};
    ondo::MD2Model model;
    LoadFixture(model, Moving({{{0, 0, 0}, {20, 0, 0}, {20, 40, 0}, {0, 40, 0}},
                               {{0, 0, 0}, {20, 0, 3}, {20, 40, 3}, {0, 40, 0}},
                               {{0, 40, 0}, {20, 40, 0}, {20, 0, 0}, {0, 0, 0}}},
                              even));
    const tinygltf::Model gltf = Exported(model, true);
    const tinygltf::Primitive& primitive = gltf.meshes[0].primitives[0];
    const auto type = [&](int accessor) { return gltf.accessors[static_cast<size_t>(accessor)].componentType; };
    EXPECT_EQ(type(primitive.attributes.at("NORMAL")), TINYGLTF_COMPONENT_TYPE_BYTE);
    const int expected[3] = {TINYGLTF_COMPONENT_TYPE_BYTE, TINYGLTF_COMPONENT_TYPE_BYTE, TINYGLTF_COMPONENT_TYPE_FLOAT};
    const std::vector<float> base = clitest::Floats(gltf, primitive.attributes.at("NORMAL"));
    const std::vector<uint32_t> source =
        Unweld(BuildExportModel({&model, "m", nullptr, {}}, nullptr, {}, 10.0f).model).sourceVertex;
    for (size_t frame = 0; frame < 3; ++frame) {
        const int accessor = primitive.targets[frame].at("NORMAL");
        EXPECT_EQ(type(accessor), expected[frame]) << "frame " << frame;
        const std::vector<float> delta = clitest::Floats(gltf, accessor);
        // The loader's normals of the glTF vertices, in glTF's axes.
        const ondo::MD2Frame& md2 = model.GetFrames()[frame];
        for (size_t v = 0; v < source.size(); ++v) {
            const float* n = md2.vertices[source[v]].normal;
            const float want[3] = {-n[2], n[1], n[0]};
            for (size_t axis = 0; axis < 3; ++axis)
                EXPECT_NEAR(base[3 * v + axis] + delta[3 * v + axis], want[axis], 0.5f / 127 + 1e-6f)
                    << "frame " << frame << ", vertex " << v << ", axis " << axis;
        }
    }
}

TEST(GltfQuantizeTest, TheExtensionIsRequiredOnlyWhenQuantised)
{
    ondo::MD2Model model;
    LoadFixture(model, SeamModel(Numbered("stand", 3)));
    const tinygltf::Model floats = Exported(model, false);
    EXPECT_TRUE(floats.extensionsUsed.empty());
    EXPECT_TRUE(floats.extensionsRequired.empty());
    EXPECT_TRUE(floats.nodes[0].scale.empty());
    EXPECT_TRUE(floats.nodes[0].translation.empty());
    const tinygltf::Model quantised = Exported(model, true);
    EXPECT_EQ(quantised.extensionsUsed, std::vector<std::string>{"KHR_mesh_quantization"});
    EXPECT_EQ(quantised.extensionsRequired, std::vector<std::string>{"KHR_mesh_quantization"});
}

// The weapon's node carries its quantisation's scale: the scale channel
// that hides it where the viewer does shows it at that scale.
TEST(GltfQuantizeTest, AHiddenWeaponComesBackAtItsNodesScale)
{
    ondo::MD2Model model;
    ondo::MD2Model weapon;
    LoadFixture(model, SeamModel(Numbered("stand", 6)));
    LoadFixture(weapon, SeamModel(Numbered("w", 3)));
    const tinygltf::Model gltf = Exported(model, true, &weapon);
    const double scale = gltf.nodes[1].scale.at(0);
    const tinygltf::AnimationSampler* sampler = clitest::SamplerOf(gltf.animations.at(0), 1, "scale");
    ASSERT_NE(sampler, nullptr);
    const std::vector<float> keys = clitest::Floats(gltf, sampler->output);
    bool hidden = false;
    for (float key : keys) {
        EXPECT_TRUE(key == 0.0f || key == static_cast<float>(scale)) << key;
        hidden = hidden || key == 0.0f;
    }
    EXPECT_TRUE(hidden);
    EXPECT_EQ(keys.front(), static_cast<float>(scale));
    ExpectEveryFrameWithinHalfAStep(weapon, gltf, 1, "the weapon");
}

} // namespace
