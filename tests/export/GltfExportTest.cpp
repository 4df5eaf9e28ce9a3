// The glTF asset convert writes, read back with tinygltf: every frame a morph
// target at the loader's positions, texture coordinates of the triangle
// path, and animations that play the frames as the viewer plays them, the
// weapon included.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "export/Conversion.h"
#include "export/ExportModel.h"
#include "export/GltfMesh.h"
#include "export/GltfWriter.h"
#include "export/PngEncoder.h"
#include "ondo/md2/MD2Animations.h"
#include "ondo/md2/MD2Animator.h"
#include "ondo/md2/MD2Model.h"
#include "tests/cli/CliFixtures.h"
#include "tests/cli/GltfReadBack.h"
#include "tests/support/MemoryStream.h"
#include "ondo/textures/StbImageLoader.h"

#include <zlib.h>

namespace {

using clitest::LoadFixture;
using clitest::Numbered;
using clitest::SeamModel;

const float kScale = 0.03f;

std::vector<std::string> Concat(std::vector<std::string> a, const std::vector<std::string>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The frame names' animations, as a model without a table has them.
std::vector<ondo::Animation> FrameNameAnimations(const ondo::MD2Model& model)
{
    return ondo::ConventionAnimations(model.GetFrames(), model.GetFrameCount());
}

struct Export {
    float fps = 10.0f;
    GltfContainer container = GltfContainer::Binary;
    const ondo::MD2Model* weapon = nullptr;
    const SkinImage* skin = nullptr;
    std::optional<std::vector<ondo::Animation>> animations = std::nullopt; // none: the frame names'
};

std::string Exported(const ondo::MD2Model& model, const Export& how = Export())
{
    const ExportSource source{&model, "model", how.skin ? std::make_shared<const SkinImage>(*how.skin) : nullptr, {}};
    const ExportSource weapon{how.weapon, "weapon", nullptr, {}};
    const ExportModel exported = BuildExportModel(
        source, how.weapon ? &weapon : nullptr, how.animations ? *how.animations : FrameNameAnimations(model), how.fps);
    std::ostringstream out;
    std::string error;
    EXPECT_TRUE(WriteGltf(exported, how.container, out, error)) << error;
    return out.str();
}

// Throws when tinygltf cannot read the bytes, which ends the test as failed.
tinygltf::Model ReadBack(const std::string& bytes)
{
    tinygltf::Model gltf;
    std::string error;
    if (!clitest::ReadGltf(bytes, gltf, error))
        throw std::runtime_error("tinygltf cannot read the asset: " + error);
    return gltf;
}

const int kCorners[3] = {0, 2, 1};

using clitest::GltfCorners;

void ExpectNear(const std::vector<float>& actual, const std::vector<float>& expected, float tolerance,
                const std::string& what)
{
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (size_t i = 0; i < actual.size(); ++i)
        ASSERT_NEAR(actual[i], expected[i], tolerance) << what << ", value " << i;
}

TEST(GltfExportTest, EveryFrameIsTheBasePlusItsMorphTarget)
{
    ondo::MD2Model model;
    LoadFixture(model, SeamModel(Concat(Numbered("stand", 3), Numbered("run", 2))));
    const tinygltf::Model gltf = ReadBack(Exported(model));
    ASSERT_EQ(gltf.meshes.size(), 1u);
    const tinygltf::Primitive& primitive = gltf.meshes[0].primitives[0];
    ASSERT_EQ(primitive.targets.size(), 5u);
    ExpectNear(clitest::CornerPositions(gltf, primitive, -1), GltfCorners(model, 0), 1e-6f, "base");
    for (uint32_t frame = 0; frame < 5; ++frame)
        ExpectNear(clitest::CornerPositions(gltf, primitive, static_cast<int>(frame)), GltfCorners(model, frame), 1e-5f,
                   "frame " + std::to_string(frame));
}

TEST(GltfExportTest, AVertexMetWithTwoTextureCoordinatesBecomesTwoVertices)
{
    ondo::MD2Model model;
    LoadFixture(model, SeamModel({"stand1"}));
    const tinygltf::Model gltf = ReadBack(Exported(model));
    const tinygltf::Primitive& primitive = gltf.meshes[0].primitives[0];
    const std::vector<float> texCoords = clitest::Floats(gltf, primitive.attributes.at("TEXCOORD_0"));
    EXPECT_EQ(texCoords.size(), 5u * 2);

    // Each corner's coordinate is its record's texels over the skin's 64 x 32.
    const std::vector<uint32_t> indices = clitest::Indices(gltf, primitive.indices);
    ASSERT_EQ(indices.size(), 6u);
    for (size_t corner = 0; corner < indices.size(); ++corner) {
        const ondo::MD2Triangle& triangle = model.GetTriangles()[corner / 3];
        const ondo::MD2TexCoord& st = model.GetTexCoords()[triangle.texCoordIndex[kCorners[corner % 3]]];
        EXPECT_FLOAT_EQ(texCoords[2 * indices[corner]], st.s / 64.0f) << "corner " << corner;
        EXPECT_FLOAT_EQ(texCoords[2 * indices[corner] + 1], st.t / 32.0f) << "corner " << corner;
    }
}

TEST(GltfExportTest, FacesTurnCounterClockwiseTowardsTheirNormals)
{
    ondo::MD2Model model;
    LoadFixture(model, SeamModel({"stand1"}));
    const tinygltf::Model gltf = ReadBack(Exported(model));
    const tinygltf::Primitive& primitive = gltf.meshes[0].primitives[0];
    const std::vector<float> p = clitest::CornerPositions(gltf, primitive, -1);
    const std::vector<float> normals = clitest::Floats(gltf, primitive.attributes.at("NORMAL"));
    const std::vector<uint32_t> indices = clitest::Indices(gltf, primitive.indices);
    for (size_t t = 0; t < indices.size() / 3; ++t) {
        const float* a = &p[9 * t];
        const float u[3] = {a[3] - a[0], a[4] - a[1], a[5] - a[2]};
        const float v[3] = {a[6] - a[0], a[7] - a[1], a[8] - a[2]};
        const float face[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
        for (int k = 0; k < 3; ++k) {
            const float* n = &normals[3 * indices[3 * t + k]];
            EXPECT_GT(face[0] * n[0] + face[1] * n[1] + face[2] * n[2], 0.0f) << "triangle " << t << " corner " << k;
        }
    }
}

TEST(GltfExportTest, NormalsAreUnitLengthAndFollowTheFrames)
{
    ondo::MD2Model model;
    LoadFixture(model, SeamModel(Numbered("stand", 4)));
    const tinygltf::Model gltf = ReadBack(Exported(model));
    const tinygltf::Primitive& primitive = gltf.meshes[0].primitives[0];
    const std::vector<float> base = clitest::Floats(gltf, primitive.attributes.at("NORMAL"));
    const std::vector<uint32_t> indices = clitest::Indices(gltf, primitive.indices);
    for (uint32_t frame = 0; frame < 4; ++frame) {
        const std::vector<float> delta = clitest::Floats(gltf, primitive.targets[frame].at("NORMAL"));
        for (size_t corner = 0; corner < indices.size(); ++corner) {
            const ondo::MD2Triangle& triangle = model.GetTriangles()[corner / 3];
            const float* n = model.GetFrames()[frame].vertices[triangle.vertexIndex[kCorners[corner % 3]]].normal;
            const float expected[3] = {-n[2], n[1], n[0]}; // in glTF's axes
            for (int axis = 0; axis < 3; ++axis) {
                const size_t at = 3 * indices[corner] + axis;
                EXPECT_NEAR(base[at] + delta[at], expected[axis], 1e-5f) << "frame " << frame << " corner " << corner;
            }
        }
    }
    for (size_t v = 0; v < base.size(); v += 3)
        EXPECT_NEAR(base[v] * base[v] + base[v + 1] * base[v + 1] + base[v + 2] * base[v + 2], 1.0f, 1e-5f);
}

TEST(GltfExportTest, ANormalOfNoLengthPointsUpAndOneOffUnitLengthIsScaled)
{
    struct Case {
        float in[3];
        float out[3];
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 1, 0}},       {{0, 0, 1}, {0, 0, 1}},   {{0, 1.1f, 0}, {0, 1, 0}},
        {{3, 0, 4}, {0.6f, 0, 0.8f}}, {{NAN, 0, 0}, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        float out[3];
        UnitNormal(c.in, out);
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_FLOAT_EQ(out[axis], c.out[axis]) << "(" << c.in[0] << ", " << c.in[1] << ", " << c.in[2] << ")";
    }
}

TEST(GltfExportTest, MorphTargetsAreNamedAfterTheFrames)
{
    ondo::MD2Model model;
    LoadFixture(model, SeamModel({"stand01", "stand02", "pain1"}));
    const tinygltf::Model gltf = ReadBack(Exported(model));
    const tinygltf::Value& names = gltf.meshes[0].extras.Get("targetNames");
    ASSERT_TRUE(names.IsArray());
    ASSERT_EQ(names.ArrayLen(), 3u);
    EXPECT_EQ(names.Get(0).Get<std::string>(), "stand01");
    EXPECT_EQ(names.Get(1).Get<std::string>(), "stand02");
    EXPECT_EQ(names.Get(2).Get<std::string>(), "pain1");
}

TEST(GltfExportTest, AnimationsAreAllFramesThenEachSequenceLastingFramesOverFps)
{
    ondo::MD2Model model;
    // Frames 0 and 1 belong to no sequence: all frames hold them, no sequence does.
    LoadFixture(model,
                SeamModel(Concat({"1", "2"}, Concat(Numbered("stand", 3), Concat(Numbered("run", 2), {"stand9"})))));
    for (float fps : {10.0f, 24.0f, 7.5f}) {
        const tinygltf::Model gltf = ReadBack(Exported(model, {fps}));
        struct Expected {
            const char* name;
            uint32_t frames;
        };
        // A name that comes again is numbered.
        const Expected expected[] = {{"[All]", 8}, {"stand", 3}, {"run", 2}, {"stand-2", 1}};
        ASSERT_EQ(gltf.animations.size(), 4u) << "fps " << fps;
        for (size_t i = 0; i < 4; ++i) {
            const tinygltf::Animation& animation = gltf.animations[i];
            EXPECT_EQ(clitest::ModelName(animation), expected[i].name);
            const std::vector<float> times = clitest::Floats(gltf, animation.samplers[0].input);
            ASSERT_EQ(times.size(), expected[i].frames + 1) << animation.name;
            EXPECT_EQ(times.front(), 0.0f);
            EXPECT_FLOAT_EQ(times.back(), expected[i].frames / fps) << animation.name << " at " << fps << " fps";
            EXPECT_EQ(gltf.accessors[animation.samplers[0].input].maxValues[0], static_cast<double>(times.back()));
            EXPECT_EQ(animation.samplers[0].interpolation, "LINEAR");
        }
    }
}

// A table's animations come in its order, may overlap and leave frames out;
// each plays at the table's fps, else at the export's, a rate beyond the
// export's rates held within them.
TEST(GltfExportTest, ATablesAnimationsPlayTheirFramesAtTheTablesFps)
{
    ondo::MD2Model model;
    LoadFixture(model, SeamModel(Numbered("frame", 10)));
    const std::vector<ondo::Animation> table = {{"walk", 2, 6, 15.0f}, {"stand", 0, 3, 0.0f},
                                                {"end", 8, 9, 20.0f},  {"slow", 1, 1, 1e-30f},
                                                {"fast", 4, 5, 1e6f},  {"a_rather_long_animation_name", 0, 0, 0.0f}};
    Export how;
    how.fps = 12.0f;
    how.animations = table;
    const tinygltf::Model gltf = ReadBack(Exported(model, how));
    const struct {
        const char* name;
        uint32_t first;
        uint32_t frames;
        float fps;
    } expected[] = {
        {"[All]", 0, 10, 12.0f}, {"walk", 2, 5, 15.0f},   {"stand", 0, 4, 12.0f},           {"end", 8, 2, 20.0f},
        {"slow", 1, 1, 0.1f},    {"fast", 4, 2, 1000.0f}, {"a_rather_long_an", 0, 1, 12.0f}}; // as the overlay names it
    ASSERT_EQ(gltf.animations.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const tinygltf::Animation& animation = gltf.animations[i];
        EXPECT_EQ(clitest::ModelName(animation), expected[i].name);
        const std::vector<float> times = clitest::Floats(gltf, animation.samplers[0].input);
        ASSERT_EQ(times.size(), expected[i].frames + 1) << expected[i].name;
        for (size_t key = 0; key < times.size(); ++key)
            EXPECT_FLOAT_EQ(times[key], key / expected[i].fps) << expected[i].name << ", key " << key;
        const std::vector<float> weights = clitest::Floats(gltf, animation.samplers[0].output);
        ASSERT_EQ(weights.size(), times.size() * 10) << expected[i].name;
        for (size_t key = 0; key < times.size(); ++key) {
            const uint32_t frame = expected[i].first + std::min(static_cast<uint32_t>(key), expected[i].frames - 1);
            EXPECT_EQ(weights[key * 10 + frame], 1.0f) << expected[i].name << ", key " << key;
        }
    }
}

// Quake II's numbered variants are animations of their own.
TEST(GltfExportTest, NumberedVariantsAreAnimationsOfTheirOwn)
{
    ondo::MD2Model model;
    LoadFixture(model, SeamModel({"stand01", "stand02", "pain101", "pain102", "pain201", "pain202", "pain203",
                                  "pain301", "pain304"}));
    const tinygltf::Model gltf = ReadBack(Exported(model));
    const std::vector<std::pair<std::string, size_t>> expected = {
        {"[All]", 9}, {"stand", 2}, {"pain1", 2}, {"pain2", 3}, {"pain3", 2}};
    ASSERT_EQ(gltf.animations.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(clitest::ModelName(gltf.animations[i]), expected[i].first);
        EXPECT_EQ(clitest::Floats(gltf, gltf.animations[i].samplers[0].input).size(), expected[i].second + 1)
            << expected[i].first;
    }
}

// Played once, an animation ends on its last frame (a death lies down);
// played in a loop, it goes back to its first frame after frames / fps.
TEST(GltfExportTest, KeysWeighOneFrameEachAndTheLastHoldsTheLastFrame)
{
    ondo::MD2Model model;
    LoadFixture(model, SeamModel(Concat(Numbered("stand", 3), Numbered("run", 2))));
    const tinygltf::Model gltf = ReadBack(Exported(model));
    const tinygltf::Animation* run = clitest::AnimationNamed(gltf, "run");
    ASSERT_NE(run, nullptr);
    const tinygltf::AnimationSampler* sampler = clitest::SamplerOf(*run, 0, "weights");
    const std::vector<float> weights = clitest::Floats(gltf, sampler->output);
    // Keys at frames 3, 4 and 4 again, five weights each, at 0, 0.1 and 0.2 s.
    const std::vector<float> expected = {0, 0, 0, 1, 0, /**/ 0, 0, 0, 0, 1, /**/ 0, 0, 0, 0, 1};
    EXPECT_EQ(weights, expected);
    const std::vector<float> times = clitest::Floats(gltf, sampler->input);
    ASSERT_EQ(times.size(), 3u);
    EXPECT_FLOAT_EQ(times[1], 0.1f);
    EXPECT_FLOAT_EQ(times[2], 0.2f);
}

// The weights store a key's one weight of 1 and nothing of the zeros: a
// sparse accessor without a view of its own, for the model and the weapon.
TEST(GltfExportTest, WeightsAreSparseWithOneValueAKey)
{
    ondo::MD2Model model;
    ondo::MD2Model weapon;
    LoadFixture(model, SeamModel(Concat(Numbered("stand", 30), Numbered("run", 20))));
    LoadFixture(weapon, SeamModel(Numbered("w", 40)));
    const tinygltf::Model gltf = ReadBack(Exported(model, {10.0f, GltfContainer::Binary, &weapon}));
    for (const tinygltf::Animation& animation : gltf.animations) {
        for (int node : {0, 1}) {
            const tinygltf::AnimationSampler* sampler = clitest::SamplerOf(animation, node, "weights");
            ASSERT_NE(sampler, nullptr) << animation.name;
            const tinygltf::Accessor& weights = gltf.accessors[sampler->output];
            const size_t keys = gltf.accessors[sampler->input].count;
            EXPECT_EQ(weights.bufferView, -1) << animation.name << ", node " << node;
            ASSERT_TRUE(weights.sparse.isSparse) << animation.name << ", node " << node;
            EXPECT_EQ(static_cast<size_t>(weights.sparse.count), keys) << animation.name << ", node " << node;
            EXPECT_EQ(weights.count, keys * (node == 0 ? 50 : 40)) << animation.name << ", node " << node;
        }
    }
}

// A model whose one animation plays all its frames at the export's rate has
// that animation alone; a rate of its own makes it another.
TEST(GltfExportTest, AllFramesAreLeftOutWhenAnAnimationPlaysThemAtTheSameRate)
{
    ondo::MD2Model model;
    LoadFixture(model, SeamModel(Numbered("idle", 4)));
    const struct {
        float tableFps;
        std::vector<std::string> names;
    } cases[] = {{0.0f, {"idle"}}, {10.0f, {"idle"}}, {12.0f, {"All", "idle"}}};
    for (const auto& row : cases) {
        Export how;
        how.animations = std::vector<ondo::Animation>{{"idle", 0, 3, row.tableFps}};
        const tinygltf::Model gltf = ReadBack(Exported(model, how));
        std::vector<std::string> names;
        for (const tinygltf::Animation& animation : gltf.animations)
            names.push_back(animation.name);
        EXPECT_EQ(names, row.names) << "table fps " << row.tableFps;
    }
    Export partial;
    partial.animations = std::vector<ondo::Animation>{{"idle", 0, 2, 0.0f}};
    EXPECT_EQ(ReadBack(Exported(model, partial)).animations.size(), 2u) << "an animation of three of the four frames";
}

// The asset sampled as a glTF player samples it, at key and fraction.
std::vector<float> WeightsAt(const tinygltf::Model& gltf, const tinygltf::AnimationSampler& sampler, size_t key,
                             float fraction, size_t targets)
{
    const std::vector<float> values = clitest::Floats(gltf, sampler.output);
    std::vector<float> weights(targets);
    for (size_t t = 0; t < targets; ++t)
        weights[t] = values[key * targets + t] * (1 - fraction) + values[(key + 1) * targets + t] * fraction;
    return weights;
}

bool ShownAt(const tinygltf::Model& gltf, const tinygltf::Animation& animation, int node, size_t key)
{
    const tinygltf::AnimationSampler* scale = clitest::SamplerOf(animation, node, "scale");
    if (!scale)
        return true;
    EXPECT_EQ(scale->interpolation, "STEP");
    return clitest::Floats(gltf, scale->output)[3 * key] == 1.0f;
}

std::vector<float> AnimatorCorners(const ondo::MD2Model& model, const ondo::MD2Animator& animator)
{
    std::vector<float> corners;
    for (int32_t i = 0; i < model.header.numTriangles; ++i) {
        for (int k : kCorners) {
            const float* p = animator.GetBlendFrame().vertices[model.GetTriangles()[i].vertexIndex[k]].position;
            corners.insert(corners.end(), {-p[2], p[1], p[0]}); // in glTF's axes
        }
    }
    return corners;
}

// The viewer's update for each range the A key selects: the model advances by
// 0.1 frame, the weapon blends the model's frame pair and is drawn while its
// frame is the model's. The asset at the same key and fraction must show the
// same model, the same weapon, and the weapon exactly where the viewer does.
TEST(GltfExportTest, PlaysTheModelAndWeaponAsTheViewerDoes)
{
    ondo::MD2Model model;
    ondo::MD2Model weapon;
    LoadFixture(model, SeamModel(Concat(Numbered("stand", 4), Concat(Numbered("run", 3), {"pain1"}))));
    LoadFixture(weapon, SeamModel(Numbered("w", 5)));
    const tinygltf::Model gltf = ReadBack(Exported(model, {10.0f, GltfContainer::Binary, &weapon}));
    ASSERT_EQ(gltf.nodes.size(), 2u);
    const tinygltf::Primitive& modelPrimitive = gltf.meshes[gltf.nodes[0].mesh].primitives[0];
    const tinygltf::Primitive& weaponPrimitive = gltf.meshes[gltf.nodes[1].mesh].primitives[0];
    ASSERT_EQ(weaponPrimitive.targets.size(), 5u);

    ondo::MD2Animator modelAnim;
    ondo::MD2Animator weaponAnim;
    modelAnim.Bind(&model);
    weaponAnim.Bind(&weapon);
    int hiddenUpdates = 0;
    for (int32_t sequence = -1; sequence < static_cast<int32_t>(model.GetSequenceCount()); ++sequence) {
        modelAnim.SetSequence(sequence);
        weaponAnim.SetSequence(sequence);
        const tinygltf::Animation& animation = gltf.animations[sequence + 1];
        const uint32_t first = modelAnim.firstFrame;
        for (int update = 0; update < 200; ++update) {
            modelAnim.Advance(0.1f);
            weaponAnim.Follow(modelAnim);
            uint32_t frame = 0;
            float fraction = 0.0f;
            modelAnim.GetFrameAndFraction(frame, fraction);
            const bool viewerShows = modelAnim.GetCurrentFrame() == weaponAnim.GetCurrentFrame();

            const size_t key = frame - first;
            const std::string at = animation.name + ", update " + std::to_string(update);
            // The viewer blends the last frame towards the first; the asset holds it.
            const bool last = frame == modelAnim.lastFrame;
            const tinygltf::AnimationSampler* modelWeights = clitest::SamplerOf(animation, 0, "weights");
            ExpectNear(clitest::CornerPositions(gltf, modelPrimitive,
                                                WeightsAt(gltf, *modelWeights, key, fraction, model.GetFrameCount())),
                       last ? clitest::GltfCorners(model, frame) : AnimatorCorners(model, modelAnim), 1e-5f,
                       "model, " + at);
            const bool shown = last ? frame < weapon.GetFrameCount() : viewerShows;
            ASSERT_EQ(ShownAt(gltf, animation, 1, key), shown) << "weapon shown, " << at;
            if (shown) {
                const tinygltf::AnimationSampler* weaponWeights = clitest::SamplerOf(animation, 1, "weights");
                ExpectNear(
                    clitest::CornerPositions(gltf, weaponPrimitive, WeightsAt(gltf, *weaponWeights, key, fraction, 5)),
                    last ? clitest::GltfCorners(weapon, frame) : AnimatorCorners(weapon, weaponAnim), 1e-5f,
                    "weapon, " + at);
            } else {
                ++hiddenUpdates;
            }
        }
    }
    EXPECT_GT(hiddenUpdates, 0) << "the weapon's five frames leave it out of frames 4 to 7";
}

TEST(GltfExportTest, AWeaponOfAllTheFramesIsNeverScaled)
{
    ondo::MD2Model model;
    ondo::MD2Model weapon;
    LoadFixture(model, SeamModel(Concat(Numbered("stand", 3), Numbered("run", 2))));
    LoadFixture(weapon, SeamModel(Numbered("w", 5)));
    const tinygltf::Model gltf = ReadBack(Exported(model, {10.0f, GltfContainer::Binary, &weapon}));
    for (const tinygltf::Animation& animation : gltf.animations) {
        EXPECT_NE(clitest::SamplerOf(animation, 1, "weights"), nullptr) << animation.name;
        EXPECT_EQ(clitest::SamplerOf(animation, 1, "scale"), nullptr) << animation.name;
    }
}

TEST(GltfExportTest, AModelOfOneFramePlaysItInEveryAnimation)
{
    ondo::MD2Model model;
    LoadFixture(model, SeamModel({"stand"}));
    const tinygltf::Model gltf = ReadBack(Exported(model));
    EXPECT_EQ(gltf.meshes[0].primitives[0].targets.size(), 1u);
    ASSERT_EQ(gltf.animations.size(), 1u) << "all frames are the one animation's";
    EXPECT_EQ(gltf.animations[0].name, "stand");
    for (const tinygltf::Animation& animation : gltf.animations) {
        EXPECT_EQ(clitest::Floats(gltf, animation.samplers[0].output), std::vector<float>({1, 1})) << animation.name;
        EXPECT_FLOAT_EQ(clitest::Floats(gltf, animation.samplers[0].input).back(), 0.1f);
    }
}

TEST(GltfExportTest, TextEmbedsTheBufferAndHoldsWhatBinaryHolds)
{
    ondo::MD2Model model;
    LoadFixture(model, SeamModel(Numbered("stand", 3)));
    const std::string text = Exported(model, {10.0f, GltfContainer::Text});
    EXPECT_EQ(text.compare(0, 1, "{"), 0);
    const tinygltf::Model fromText = ReadBack(text);
    const tinygltf::Model fromBinary = ReadBack(Exported(model));
    ASSERT_EQ(fromText.buffers.size(), 1u);
    EXPECT_EQ(fromText.buffers[0].data, fromBinary.buffers[0].data);
    EXPECT_EQ(fromText.accessors.size(), fromBinary.accessors.size());
}

// A buffer past 16 MiB is made on a second thread while the JSON is written:
// 250 frames of 3000 glTF vertices (1000 triangles, each corner its own
// texture coordinate) take 18 MB.
TEST(GltfExportTest, ALargeBufferMadeAlongsideHoldsWhatTheTextHolds)
{
    formats::MD2File fixture;
    fixture.numVertices = 3;
    for (int16_t i = 0; i < 3000; ++i)
        fixture.texCoords.push_back({{i, static_cast<int16_t>(i / 2)}});
    for (int16_t i = 0; i < 1000; ++i)
        fixture.triangles.push_back(
            {{0, 1, 2},
             {static_cast<int16_t>(3 * i), static_cast<int16_t>(3 * i + 1), static_cast<int16_t>(3 * i + 2)}});
    for (uint8_t f = 0; f < 250; ++f)
        fixture.frames.push_back({{1, 1, 1}, {0, 0, 0}, "f", {{{f, 0, 0, 0}}, {{0, f, 0, 0}}, {{0, 0, 1, 0}}}});
    ondo::MD2Model model;
    LoadFixture(model, fixture);

    const tinygltf::Model fromBinary = ReadBack(Exported(model));
    const tinygltf::Model fromText = ReadBack(Exported(model, {10.0f, GltfContainer::Text}));
    ASSERT_EQ(fromBinary.buffers.size(), 1u);
    ASSERT_GT(fromBinary.buffers[0].data.size(), 16u << 20);
    EXPECT_EQ(fromBinary.buffers[0].data, fromText.buffers[0].data);
}

TEST(GltfExportTest, TheSameSceneGivesTheSameBytes)
{
    ondo::MD2Model model;
    LoadFixture(model, SeamModel(Concat(Numbered("stand", 3), Numbered("run", 2))));
    EXPECT_EQ(Exported(model), Exported(model));
}

// 2000 frames of 24000 glTF vertices (8000 triangles, each corner its own
// texture coordinate) would take over 1 GiB; refused before it is built.
TEST(GltfExportTest, AModelWhoseBufferWouldPassOneGibibyteIsRefused)
{
    formats::MD2File fixture;
    fixture.numVertices = 1;
    for (int16_t i = 0; i < 24000; ++i)
        fixture.texCoords.push_back({{i, i}});
    for (int16_t i = 0; i < 8000; ++i)
        fixture.triangles.push_back(
            {{0, 0, 0},
             {static_cast<int16_t>(3 * i), static_cast<int16_t>(3 * i + 1), static_cast<int16_t>(3 * i + 2)}});
    fixture.frames.assign(2000, {{1, 1, 1}, {0, 0, 0}, "f", {{{1, 2, 3, 0}}}});
    ondo::MD2Model model;
    LoadFixture(model, fixture);

    const ExportModel exported =
        BuildExportModel({&model, "model", nullptr, {}}, nullptr, FrameNameAnimations(model), 10.0f);
    std::ostringstream out;
    std::string error;
    EXPECT_FALSE(WriteGltf(exported, GltfContainer::Binary, out, error));
    EXPECT_NE(error.find("more than the 1073741824"), std::string::npos) << error;
    EXPECT_TRUE(out.str().empty());
}

TEST(GltfExportTest, AModelWithoutFramesOrTrianglesIsRefused)
{
    ondo::MD2Model noFrames;
    LoadFixture(noFrames, SeamModel({}));
    EXPECT_EQ(ExportRefusal(noFrames), "the model has no frames");
    formats::MD2File fixture = SeamModel({"stand"});
    fixture.triangles.clear();
    ondo::MD2Model noTriangles;
    LoadFixture(noTriangles, fixture);
    EXPECT_EQ(ExportRefusal(noTriangles), "the model has no triangles");
}

} // namespace

namespace {

SkinImage DecodedFixture(const formats::Bytes& bytes, const std::string& name)
{
    const std::string path = clitest::WriteFixture(clitest::ScratchFolder(), name, bytes);
    SkinImage skin;
    std::string error;
    EXPECT_TRUE(LoadSkinImage(path, skin, error)) << name << ": " << error;
    return skin;
}

// The embedded PNG, decoded by the library's PNG decoder and laid out as
// the skin was, gives the skin's pixels (a 32-bit bitmap without an alpha
// mask is opaque, and so embedded without alpha).
TEST(GltfExportTest, TheEmbeddedPngDecodesToTheSkinsPixels)
{
    formats::BmpImage truecolor;
    truecolor.width = 3;
    truecolor.height = 2;
    truecolor.bitCount = 24;
    truecolor.pixels = {1, 2, 3, 40, 50, 60, 7, 8, 9, 100, 110, 120, 13, 14, 15, 200, 210, 220};
    formats::BmpImage alpha = truecolor;
    alpha.bitCount = 32;
    alpha.pixels = {1, 2, 3, 4, 40, 50, 60, 70, 7, 8, 9, 10, 100, 110, 120, 130, 13, 14, 15, 16, 200, 210, 220, 230};
    formats::PcxImage grey;
    grey.width = 4;
    grey.height = 2;
    grey.version = 3; // no palette: grey levels
    grey.pixels = {0, 50, 100, 150, 200, 250, 7, 77};
    struct Case {
        std::string name;
        formats::Bytes bytes;
    };
    const Case cases[] = {
        {"palette.pcx", clitest::SmallPcx()},
        {"truecolor.bmp", formats::WriteBmp(truecolor)},
        {"alpha.bmp", formats::WriteBmp(alpha)},
        {"grey.pcx", formats::WritePcx(grey)},
    };
    ondo::MD2Model model;
    LoadFixture(model, SeamModel({"stand"}));
    for (const Case& c : cases) {
        const SkinImage skin = DecodedFixture(c.bytes, c.name);
        const tinygltf::Model gltf = ReadBack(Exported(model, {10.0f, GltfContainer::Binary, nullptr, &skin}));
        ASSERT_EQ(gltf.images.size(), 1u) << c.name;
        EXPECT_EQ(gltf.images[0].mimeType, "image/png");
        EXPECT_EQ(gltf.materials[0].pbrMetallicRoughness.baseColorTexture.index, 0) << c.name;

        testsupport::MemoryStream png(gltf.images[0].image);
        ondo::StbImageLoader decoder;
        ondo::DecodedImage decoded;
        ASSERT_TRUE(decoder.DecodeImage(png, decoded)) << c.name << ": " << decoder.FailureReason();
        SkinImage read;
        std::string error;
        ASSERT_TRUE(SkinFromDecoded(decoded, read, error)) << error;
        ASSERT_EQ(read.width, skin.width) << c.name;
        ASSERT_EQ(read.height, skin.height) << c.name;
        const int channels = std::min(read.channels, skin.channels);
        for (size_t pixel = 0; pixel < static_cast<size_t>(skin.width * skin.height); ++pixel) {
            for (int channel = 0; channel < channels; ++channel)
                ASSERT_EQ(read.pixels[pixel * read.channels + channel], skin.pixels[pixel * skin.channels + channel])
                    << c.name << ", pixel " << pixel << ", channel " << channel;
        }
    }
}

// A PNG chunk of the type and data, with its CRC.
formats::Bytes PngChunk(const char* type, const std::string& data)
{
    const std::string typeAndData = std::string(type, 4) + data;
    const uLong crc =
        crc32(0L, reinterpret_cast<const Bytef*>(typeAndData.data()), static_cast<uInt>(typeAndData.size()));
    formats::Bytes chunk;
    for (int shift : {24, 16, 8, 0})
        chunk.push_back(static_cast<uint8_t>(data.size() >> shift));
    for (char c : typeAndData)
        chunk.push_back(static_cast<uint8_t>(c));
    for (int shift : {24, 16, 8, 0})
        chunk.push_back(static_cast<uint8_t>(crc >> shift));
    return chunk;
}

// A JPEG segment of the marker and data.
formats::Bytes JpegSegment(uint8_t marker, const std::string& data)
{
    formats::Bytes segment = {0xFF, marker, 0, static_cast<uint8_t>(data.size() + 2)};
    for (char c : data)
        segment.push_back(static_cast<uint8_t>(c));
    return segment;
}

formats::Bytes Spliced(formats::Bytes bytes, size_t at, const std::vector<formats::Bytes>& parts)
{
    for (auto part = parts.rbegin(); part != parts.rend(); ++part)
        bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(at), part->begin(), part->end());
    return bytes;
}

// A PNG or JPEG skin is embedded as its own bytes, whatever its ending says,
// less the metadata readers would apply and the viewer does not: a PNG's
// gamma, pixel aspect and text, a JPEG's Exif (its orientation), colour
// profile and comments. (ImageMagick's green.png holds IHDR, PLTE, IDAT and
// IEND alone; its green.jpg APP0, tables, frame and scan.)
TEST(GltfExportTest, PngAndJpegSkinsAreEmbeddedAsTheirOwnBytesWithoutMetadata)
{
    const formats::Bytes png = clitest::ReadBytes(std::string(MD2_TEST_IMAGES) + "/green.png");
    const formats::Bytes jpeg = clitest::ReadBytes(std::string(MD2_TEST_IMAGES) + "/green.jpg");
    const size_t afterIhdr = 8 + 12 + 13;
    const size_t beforeIend = png.size() - 12;
    const size_t afterApp0 = 4 + (jpeg[4] << 8 | jpeg[5]);
    const formats::Bytes pngWithMetadata =
        Spliced(Spliced(png, beforeIend,
                        {PngChunk("pHYs", std::string("\0\0\0\1\0\0\0\2\1", 9)), PngChunk("tEXt", "Comment\0x")}),
                afterIhdr, {PngChunk("gAMA", std::string("\0\0\xB1\x8F", 4))});
    const formats::Bytes jpegWithMetadata =
        Spliced(jpeg, afterApp0,
                {JpegSegment(0xE1, std::string("Exif\0\0MM\0\x2A", 10)),
                 JpegSegment(0xE2, std::string("ICC_PROFILE\0\1\1", 14)), JpegSegment(0xFE, "made by hand")});
    const struct {
        const char* name;
        formats::Bytes file;
        const formats::Bytes& embedded;
        const char* mimeType;
    } cases[] = {
        {"plain.png", png, png, "image/png"},
        {"metadata.png", pngWithMetadata, png, "image/png"},
        {"plain.jpg", jpeg, jpeg, "image/jpeg"},
        {"metadata.jpg", jpegWithMetadata, jpeg, "image/jpeg"},
        {"jpeg-inside.png", jpegWithMetadata, jpeg, "image/jpeg"},
    };
    ondo::MD2Model model;
    LoadFixture(model, SeamModel({"stand"}));
    for (const auto& c : cases) {
        const SkinImage skin = DecodedFixture(c.file, c.name);
        const tinygltf::Model gltf = ReadBack(Exported(model, {10.0f, GltfContainer::Binary, nullptr, &skin}));
        ASSERT_EQ(gltf.images.size(), 1u) << c.name;
        EXPECT_EQ(gltf.images[0].mimeType, c.mimeType) << c.name;
        EXPECT_TRUE(gltf.images[0].image == c.embedded) << c.name << ": " << gltf.images[0].image.size() << " bytes";
    }
}

// An RGB PNG is embedded while it is decoded; when its decoding then refuses
// it (here a broken zlib header in its image data), the conversion ends as
// it would have at once: a skin found beside the model is warned of and the
// model written untextured, a skin given refuses the model.
TEST(GltfExportTest, ASkinDecodedAlongsideThatDoesNotDecodeIsWhatItWouldHaveBeenAtOnce)
{
    SkinImage pixels;
    pixels.width = 4;
    pixels.height = 2;
    pixels.channels = 3;
    pixels.pixels.assign(4 * 2 * 3, 90);
    formats::Bytes png = EncodePng(pixels);
    png[8 + 25 + 8] = 0; // the first byte of the zlib stream
    const std::string folder = clitest::ScratchFolder();
    const std::string model =
        clitest::WriteFixture(folder, "m.md2", formats::WriteMD2(SeamModel(Numbered("stand", 3))));
    const std::string skin = clitest::WriteFixture(folder, "m.png", png);

    SkinImage loaded;
    std::string error;
    ASSERT_TRUE(LoadSkinImage(skin, loaded, error)) << error;
    ASSERT_TRUE(loaded.decoding.valid());
    const std::string reason = DecodingRefusal(loaded);
    ASSERT_FALSE(reason.empty());

    ConversionRequest found;
    found.model = model;
    found.output = folder + "/found.glb";
    const ConversionResult warned = Convert(found);
    ASSERT_TRUE(warned.converted) << warned.refusal.text;
    ASSERT_EQ(warned.warnings.size(), 1u);
    EXPECT_EQ(std::filesystem::path(warned.warnings[0].file).filename(), "m.png"); // as the lookup spells it
    EXPECT_EQ(warned.warnings[0].text, reason + ": " + model + " is untextured");
    const formats::Bytes written = clitest::ReadBytes(found.output);
    EXPECT_TRUE(ReadBack(std::string(written.begin(), written.end())).images.empty());

    ConversionRequest given = found;
    given.skin = skin;
    given.output = folder + "/given.glb";
    const ConversionResult refused = Convert(given);
    EXPECT_FALSE(refused.converted);
    EXPECT_EQ(refused.refusal.file, skin);
    EXPECT_EQ(refused.refusal.text, reason);
    EXPECT_FALSE(std::filesystem::exists(given.output));
}

// A skin past the image limits is refused with the limit in the reason: from
// its header by the decoder, and by SkinFromDecoded for an image decoded
// otherwise (checked before its pixels are read).
TEST(GltfExportTest, SkinsPastTheImageLimitsAreRefused)
{
    const struct {
        LONG width, height;
        const char* error;
    } cases[] = {
        {8193, 8192, "8193 x 8192 pixels: more than the 67108864 (8192 x 8192) a skin may have"},
        {16385, 1, "16385 x 1 pixels: a side longer than the 16384 a skin may have"},
        {1, 16385, "1 x 16385 pixels: a side longer than the 16384 a skin may have"},
    };
    for (const auto& c : cases) {
        ondo::DecodedImage decoded;
        decoded.size = {c.width, c.height};
        decoded.bitsPerPixel = 8;
        SkinImage skin;
        std::string error;
        EXPECT_FALSE(SkinFromDecoded(decoded, skin, error)) << c.width << " x " << c.height;
        EXPECT_EQ(error, c.error);
    }

    formats::BmpImage bmp;
    bmp.width = 4;
    bmp.height = 1;
    bmp.bitCount = 24;
    bmp.pixels.assign(12, 0);
    formats::Bytes tall = formats::WriteBmp(bmp);
    const size_t kHeight = 14 + 8;
    tall[kHeight] = 0x01; // 16385 rows
    tall[kHeight + 1] = 0x40;
    tall.resize(tall.size() + 16384 * 12, 0);
    const std::string path = clitest::WriteFixture(clitest::ScratchFolder(), "tall.bmp", tall);
    SkinImage skin;
    std::string error;
    EXPECT_FALSE(LoadSkinImage(path, skin, error));
    EXPECT_EQ(error, "does not decode as BMP: 4 x 16385 pixels: a side longer than the 16384 a skin may have");
}

// A 4 × 2 32-bit TGA skin: colours of their own, alpha as given.
formats::Bytes TgaSkin(const std::vector<uint8_t>& alpha)
{
    formats::TgaImage image;
    image.width = 4;
    image.height = 2;
    image.bitsPerPixel = 32;
    for (size_t i = 0; i < alpha.size(); ++i)
        image.pixels.insert(image.pixels.end(), {uint8_t(30 * i), uint8_t(200 - 20 * i), uint8_t(7 * i), alpha[i]});
    return formats::WriteTga(image);
}

// A skin with texels under half alpha gets a masked material at glTF's
// cutoff of one half, as the viewer leaves those texels out, and a PNG with
// its alpha; a skin whose alpha is nowhere under half is opaque, its PNG
// without alpha.
TEST(GltfExportTest, SkinsWithTexelsUnderHalfAlphaAreMasked)
{
    const struct {
        const char* name;
        std::vector<uint8_t> alpha;
        bool masked;
    } cases[] = {
        {"half cut out", {0, 0, 255, 255, 0, 0, 255, 255}, true},
        {"one texel at 127", {255, 255, 255, 127, 255, 255, 255, 255}, true},
        {"nothing under half", {128, 200, 255, 255, 128, 255, 254, 255}, false},
    };
    ondo::MD2Model model;
    LoadFixture(model, SeamModel({"stand"}));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SkinImage skin = DecodedFixture(TgaSkin(c.alpha), "skin.tga");
        for (GltfContainer container : {GltfContainer::Binary, GltfContainer::Text}) {
            const std::string bytes = Exported(model, {10.0f, container, nullptr, &skin});
            EXPECT_EQ(bytes.find("\"alphaMode\":\"MASK\"") != std::string::npos ||
                          bytes.find("\"alphaMode\": \"MASK\"") != std::string::npos,
                      c.masked);
            const tinygltf::Model gltf = ReadBack(bytes);
            ASSERT_EQ(gltf.materials.size(), 1u);
            EXPECT_EQ(gltf.materials[0].alphaMode, c.masked ? "MASK" : "OPAQUE");
            EXPECT_EQ(gltf.materials[0].alphaCutoff, 0.5);

            testsupport::MemoryStream png(gltf.images[0].image);
            ondo::StbImageLoader decoder;
            ondo::DecodedImage decoded;
            ASSERT_TRUE(decoder.DecodeImage(png, decoded)) << decoder.FailureReason();
            ASSERT_EQ(decoded.bitsPerPixel, c.masked ? 32u : 24u);
            for (size_t i = 0; c.masked && i < c.alpha.size(); ++i)
                EXPECT_EQ(decoded.pixels[4 * i + 3], c.alpha[i]) << "texel " << i;
        }
    }
}

} // namespace

namespace {

// Names stored in a model are bytes of any code page; glTF's JSON must be
// UTF-8. Well-formed UTF-8 stays as it is; anything else is read as Latin-1.
TEST(GltfExportTest, NamesThatAreNotUtf8AreReadAsLatin1)
{
    struct Case {
        const char* stored;
        const char* written;
    };
    const Case cases[] = {
        {"caf\xc3\xa9", "caf\xc3\xa9"},                           // UTF-8 as it is
        {"na\xefve", "na\xc3\xafve"},                             // Latin-1
        {"\x80\xc0pain", "\xc2\x80\xc3\x80pain"},                 // no UTF-8 lead
        {"\xe0\x80\x80x", "\xc3\xa0\xc2\x80\xc2\x80x"},           // overlong
        {"\xed\xa0\x80x", "\xc3\xad\xc2\xa0\xc2\x80x"},           // a surrogate
        {"\xf4\x90\x80\x80", "\xc3\xb4\xc2\x90\xc2\x80\xc2\x80"}, // past U+10FFFF
        {"ab\xc3", "ab\xc3\x83"},                                 // cut short
    };
    std::vector<std::string> frames;
    for (const Case& c : cases)
        frames.push_back(std::string(c.stored) + "1");
    ondo::MD2Model model;
    LoadFixture(model, SeamModel(frames));
    const tinygltf::Model gltf = ReadBack(Exported(model));
    const tinygltf::Value& names = gltf.meshes[0].extras.Get("targetNames");
    ASSERT_EQ(names.ArrayLen(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(names.Get(static_cast<int>(i)).Get<std::string>(), std::string(cases[i].written) + "1") << i;
        EXPECT_EQ(clitest::ModelName(gltf.animations[i + 1]), cases[i].written) << i;
    }
}

} // namespace

namespace {

// One frame of four vertices: at the origin, ahead of it (file x), to its
// left (file y) and above it (file z).
formats::MD2File AxesModel()
{
    formats::MD2File model = SeamModel({"stand1"});
    model.frames[0] = {
        {1, 1, 1}, {0, 0, 0}, "stand1", {{{0, 0, 0, 0}}, {{10, 0, 0, 0}}, {{0, 20, 0, 0}}, {{0, 0, 30, 0}}}};
    model.triangles = {{{0, 1, 2}, {0, 1, 2}}, {{0, 2, 3}, {0, 2, 3}}};
    return model;
}

// glTF's front is +Z, its up +Y and its left +X: the file's x (front), y
// (left) and z (up) become z, x and y, at the loader's scale exactly.
TEST(GltfExportTest, TheModelFacesPlusZ)
{
    ondo::MD2Model model;
    LoadFixture(model, AxesModel());
    const tinygltf::Model gltf = ReadBack(Exported(model));
    const tinygltf::Primitive& primitive = gltf.meshes[0].primitives[0];
    const std::vector<float> positions = clitest::Floats(gltf, primitive.attributes.at("POSITION"));
    const std::vector<uint32_t> indices = clitest::Indices(gltf, primitive.indices);
    struct Case {
        uint32_t vertex;
        float gltf[3];
    };
    const Case cases[] = {
        {0, {0, 0, 0}},
        {1, {0, 0, 10 * kScale}}, // ahead
        {2, {20 * kScale, 0, 0}}, // left
        {3, {0, 30 * kScale, 0}}, // up
    };
    for (const Case& c : cases) {
        bool seen = false;
        for (size_t corner = 0; corner < indices.size(); ++corner) {
            const ondo::MD2Triangle& triangle = model.GetTriangles()[corner / 3];
            if (static_cast<uint32_t>(triangle.vertexIndex[kCorners[corner % 3]]) != c.vertex)
                continue;
            seen = true;
            for (int axis = 0; axis < 3; ++axis)
                EXPECT_EQ(positions[3 * indices[corner] + axis], c.gltf[axis])
                    << "vertex " << c.vertex << " axis " << axis;
        }
        EXPECT_TRUE(seen) << "vertex " << c.vertex;
    }
}

// three.js maps target names to indices and Blender names shape keys by
// them: a name that comes again gets a number, an empty one "frame" and its
// index.
TEST(GltfExportTest, TargetNamesAreUniqueAndNoneIsEmpty)
{
    ondo::MD2Model model;
    LoadFixture(model, SeamModel({"FRAME 000", "FRAME 000", "", "FRAME 000"}));
    const tinygltf::Model gltf = ReadBack(Exported(model));
    const tinygltf::Value& names = gltf.meshes[0].extras.Get("targetNames");
    const std::vector<std::string> expected = {"FRAME 000", "FRAME 000-2", "frame2", "FRAME 000-3"};
    ASSERT_EQ(names.ArrayLen(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(names.Get(static_cast<int>(i)).Get<std::string>(), expected[i]) << i;
}

// Engines take animation names of [A-Za-z0-9_-]; the model's name stays in
// extras.name.
TEST(GltfExportTest, AnimationNamesArePortableWithTheModelsNameInExtras)
{
    ondo::MD2Model model;
    LoadFixture(model, SeamModel({"a1", "b1", "a2"}));
    std::vector<ondo::Animation> animations = {{"attack 1", 0, 0, 0.0f}, {"All", 1, 1, 0.0f}, {"", 2, 2, 0.0f}};
    const tinygltf::Model gltf =
        ReadBack(Exported(model, {10.0f, GltfContainer::Binary, nullptr, nullptr, animations}));
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"All", "[All]"}, {"attack_1", "attack 1"}, {"All-2", "All"}, {"animation3", "animation3"}};
    ASSERT_EQ(gltf.animations.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(gltf.animations[i].name, expected[i].first) << i;
        EXPECT_EQ(clitest::ModelName(gltf.animations[i]), expected[i].second) << i;
    }
}

// A square drawn as one fan of the same two triangles, with the half-texel
// coordinates most files store.
formats::MD2File FanModel()
{
    formats::MD2File model = SeamModel({"stand1"});
    model.texCoords = {{{0, 0}}, {{64, 0}}, {{64, 32}}, {{0, 32}}};
    model.triangles = {{{0, 1, 2}, {0, 1, 2}}, {{0, 2, 3}, {0, 2, 3}}};
    model.glCommands = {{true,
                         {{0.5f / 64, 0.5f / 32, 0},
                          {64.5f / 64, 0.5f / 32, 1},
                          {64.5f / 64, 32.5f / 32, 2},
                          {0.5f / 64, 32.5f / 32, 3}}}};
    return model;
}

// Each corner's coordinates are those the viewer draws it with: the GL
// command list's where the viewer draws the list, else texels over the
// skin size.
TEST(GltfExportTest, TextureCoordinatesAreThoseTheViewerDraws)
{
    for (bool withCommands : {true, false}) {
        formats::MD2File fixture = FanModel();
        if (!withCommands)
            fixture.glCommands.clear();
        ondo::MD2Model model;
        LoadFixture(model, fixture);
        ASSERT_EQ(model.DrawsGLCommands(), withCommands);
        const tinygltf::Model gltf = ReadBack(Exported(model));
        const tinygltf::Primitive& primitive = gltf.meshes[0].primitives[0];
        const std::vector<float> texCoords = clitest::Floats(gltf, primitive.attributes.at("TEXCOORD_0"));
        const std::vector<uint32_t> indices = clitest::Indices(gltf, primitive.indices);
        ASSERT_EQ(indices.size(), 6u);
        for (size_t corner = 0; corner < indices.size(); ++corner) {
            const ondo::MD2Triangle& triangle = model.GetTriangles()[corner / 3];
            const int16_t vertex = triangle.vertexIndex[kCorners[corner % 3]];
            const ondo::MD2TexCoord& texel = model.GetTexCoords()[vertex];
            const float s = withCommands ? fixture.glCommands[0].vertices[vertex].s : texel.s / 64.0f;
            const float t = withCommands ? fixture.glCommands[0].vertices[vertex].t : texel.t / 32.0f;
            EXPECT_EQ(texCoords[2 * indices[corner]], s) << "corner " << corner << ", GL commands " << withCommands;
            EXPECT_EQ(texCoords[2 * indices[corner] + 1], t) << "corner " << corner << ", GL commands " << withCommands;
        }
    }
}

// Two faces back to back on the same three vertices: their normals cancel,
// and what single precision leaves of the sum points anywhere. The glTF
// takes the zero they sum to, which points up.
TEST(GltfExportTest, NormalsOfFacesThatCancelPointUp)
{
    formats::MD2File fixture = SeamModel(Numbered("stand", 3));
    fixture.numVertices = 3;
    fixture.texCoords = {{{0, 0}}, {{64, 0}}, {{64, 32}}};
    fixture.triangles = {{{0, 1, 2}, {0, 1, 2}}, {{0, 2, 1}, {0, 2, 1}}};
    fixture.glCommands.clear();
    for (size_t i = 0; i < fixture.frames.size(); ++i) {
        const uint8_t shift = static_cast<uint8_t>(7 * i);
        fixture.frames[i] = {{0.37f, 0.53f, 0.71f},
                             {-12.3f, 7.7f, -3.1f},
                             "stand" + std::to_string(i + 1),
                             {{{static_cast<uint8_t>(13 + shift), 201, 77, 0}},
                              {{251, static_cast<uint8_t>(3 + shift), 129, 0}},
                              {{101, 149, static_cast<uint8_t>(233 - shift), 0}}}};
    }
    ondo::MD2Model model;
    LoadFixture(model, fixture);
    int noisy = 0; // the loader's normals that are rounding noise rather than zero
    for (uint32_t frame = 0; frame < 3; ++frame) {
        for (int v = 0; v < 3; ++v)
            noisy += model.GetFrames()[frame].vertices[v].normal[1] != 0.0f;
    }
    ASSERT_GT(noisy, 0) << "the fixture shows no rounding noise";
    const tinygltf::Model gltf = ReadBack(Exported(model));
    const tinygltf::Primitive& primitive = gltf.meshes[0].primitives[0];
    const std::vector<float> base = clitest::Floats(gltf, primitive.attributes.at("NORMAL"));
    for (uint32_t frame = 0; frame < 3; ++frame) {
        const std::vector<float> delta = clitest::Floats(gltf, primitive.targets[frame].at("NORMAL"));
        for (size_t v = 0; v < base.size(); v += 3) {
            EXPECT_EQ(base[v] + delta[v], 0.0f) << "frame " << frame << " vertex " << v / 3;
            EXPECT_EQ(base[v + 1] + delta[v + 1], 1.0f) << "frame " << frame << " vertex " << v / 3;
            EXPECT_EQ(base[v + 2] + delta[v + 2], 0.0f) << "frame " << frame << " vertex " << v / 3;
        }
    }
}

} // namespace
