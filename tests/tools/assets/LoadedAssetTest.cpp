// The default model and weapon through the library's loader at the viewer's
// scale: named sequences and where frame 0 stands.
#include <gtest/gtest.h>

#include "ondo/md2/MD2Model.h"
#include "tests/tools/assets/AssetFiles.h"

#include <string>
#include <vector>

namespace {

// Loads the committed model and weapon and compares their sequences, frame names and bounds with
// fixed expectations. Sequences copies what the loader reports into this plain struct, whose
// comparison and stream operators let whole lists be compared and printed by gtest. Both ends of a
// range are inclusive: "stand" 0-39 has 40 frames.
struct Sequence {
    std::string name;
    uint32_t first, last;
};

std::vector<Sequence> Sequences(const ondo::MD2Model& model)
{
    std::vector<Sequence> out;
    for (uint32_t i = 0; i < model.GetSequenceCount(); ++i) {
        ondo::MD2Sequence s;
        model.GetSequence(i, s);
        out.push_back({s.name, s.firstFrame, s.lastFrame});
    }
    return out;
}

bool operator==(const Sequence& a, const Sequence& b)
{
    return a.name == b.name && a.first == b.first && a.last == b.last;
}

std::ostream& operator<<(std::ostream& out, const Sequence& s)
{
    return out << s.name << " " << s.first << "-" << s.last;
}

class LoadedAssetTest : public ::testing::Test {
protected:
    // Returns the loader's result, which is 1 on success. A file that cannot be opened reads as
    // empty, so the loader is then given a size of 0.
    static int Load(ondo::MD2Model& model, const char* name)
    {
        bytes = assettest::Committed(name);
        return model.LoadFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size()), 0.03f);
    }
    // Static, so the buffer outlives the model in each test; the next Load replaces its contents.
    static inline assettest::Bytes bytes;
};

// The ranges follow on from one another without gaps and end at 163, the last of the 164 frames.
const std::vector<Sequence> kModelSequences = {
    {"stand", 0, 39},   {"run", 40, 45},     {"attack", 46, 53},  {"pain", 54, 65},
    {"jump", 66, 71},   {"flip", 72, 83},    {"salute", 84, 94},  {"taunt", 95, 111},
    {"wave", 112, 122}, {"point", 123, 134}, {"death", 135, 163},
};

TEST_F(LoadedAssetTest, ModelPlaysTheNamedSequences)
{
    ondo::MD2Model model;
    ASSERT_EQ(Load(model, "model.md2"), 1);
    EXPECT_EQ(model.GetFrameCount(), 164u);
    EXPECT_EQ(Sequences(model), kModelSequences);
    char name[17];
    // The pain frames carry a group digit before the two-digit number: 54, 58 and 62 each start a
    // group of four, yet all twelve form one sequence.
    const std::pair<uint32_t, const char*> names[] = {{0, "stand01"},  {39, "stand40"}, {54, "pain101"},
                                                      {58, "pain201"}, {62, "pain301"}, {65, "pain304"},
                                                      {163, "death29"}};
    for (const auto& [frame, expected] : names) {
        model.GetFrameName(frame, name);
        EXPECT_STREQ(name, expected);
    }
}

TEST_F(LoadedAssetTest, WeaponFollowsTheFirstFramesOfTheModel)
{
    ondo::MD2Model weapon;
    ASSERT_EQ(Load(weapon, "weapon.md2"), 1);
    EXPECT_EQ(weapon.GetFrameCount(), 147u);
    // Drops the model's "death", because the weapon has only the first 12 of its 29 frames: 135 +
    // 12 = 147.
    std::vector<Sequence> expected(kModelSequences.begin(), kModelSequences.end() - 1);
    expected.push_back({"death", 135, 146});
    EXPECT_EQ(Sequences(weapon), expected);
}

TEST_F(LoadedAssetTest, FrameZeroStandsOnTheStartUpFloor)
{
    ondo::MD2Model model;
    ASSERT_EQ(Load(model, "model.md2"), 1);
    float lo[3], hi[3];
    model.GetBounds(0, lo, hi);
    // At the scale of 0.03 this is 24 file units below the origin.
    EXPECT_NEAR(lo[1], -0.72f, 0.002f);
    EXPECT_NEAR(hi[1], 0.82f, 0.002f);
    // Centred on the vertical axis the camera turns about, facing +X.
    EXPECT_NEAR((lo[0] + hi[0]) / 2, 0.0f, 0.25f);
    EXPECT_NEAR((lo[2] + hi[2]) / 2, 0.0f, 0.25f);
    EXPECT_LT(hi[0] - lo[0], 1.2f);
}

TEST_F(LoadedAssetTest, NoFrameSinksThroughTheFloor)
{
    ondo::MD2Model model;
    ASSERT_EQ(Load(model, "model.md2"), 1);
    char name[17];
    for (uint32_t i = 0; i < model.GetFrameCount(); ++i) {
        float lo[3], hi[3];
        model.GetBounds(i, lo, hi);
        model.GetFrameName(i, name);
        // Allows 0.015 below the standing height of -0.72, which is half a file unit.
        EXPECT_GT(lo[1], -0.735f) << name;
        EXPECT_LT(hi[1], 1.2f) << name << " leaves the start-up view";
    }
}

} // namespace
