// Malformed MD2 files: each is rejected with 0 before any of it is used, and
// the model keeps what it held, as for a source that cannot be opened.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "tests/md2/Md2Fixtures.h"

namespace {

using formats::Bytes;
using md2test::FrameName;
using md2test::Load;
using md2test::PatchFloat;
using md2test::PatchInt32;
using md2test::ReadInt32;
using md2test::SquareModel;

// The file every case spoils: one skin, two frames, a strip.
Bytes ValidFile() { return formats::WriteMd2(SquareModel({"pain1", "pain2"})); }

struct Spoiled {
    const char* what;
    std::function<void(Bytes&)> spoil;
};

void PatchField(Bytes& bytes, size_t field, int32_t value) { PatchInt32(bytes, field, value); }

std::vector<Spoiled> SpoiledFiles()
{
    using namespace formats;
    const auto size = [](const Bytes& b) { return static_cast<int32_t>(b.size()); };
    const auto at = [](const Bytes& b, size_t field) { return static_cast<size_t>(ReadInt32(b, field)); };
    return {
        {"negative skin count", [](Bytes& b) { PatchField(b, kMd2NumSkins, -1); }},
        {"negative vertex count", [](Bytes& b) { PatchField(b, kMd2NumVertices, -1); }},
        {"negative texture coordinate count", [](Bytes& b) { PatchField(b, kMd2NumTexCoords, -1); }},
        {"negative triangle count", [](Bytes& b) { PatchField(b, kMd2NumTriangles, -1); }},
        {"negative GL command count", [](Bytes& b) { PatchField(b, kMd2NumGLCommands, -1); }},
        {"negative frame count", [](Bytes& b) { PatchField(b, kMd2NumFrames, -1); }},
        {"skins past the end", [=](Bytes& b) { PatchField(b, kMd2OffsetSkins, size(b) - 63); }},
        {"skins at a negative offset", [](Bytes& b) { PatchField(b, kMd2OffsetSkins, -64); }},
        {"texture coordinates past the end", [=](Bytes& b) { PatchField(b, kMd2OffsetTexCoords, size(b) - 15); }},
        {"triangles past the end", [=](Bytes& b) { PatchField(b, kMd2OffsetTriangles, size(b) - 23); }},
        {"triangles at a negative offset", [](Bytes& b) { PatchField(b, kMd2OffsetTriangles, -12); }},
        {"frames past the end", [=](Bytes& b) { PatchField(b, kMd2OffsetFrames, size(b) - 111); }},
        {"GL commands at a negative offset", [](Bytes& b) { PatchField(b, kMd2OffsetGLCommands, -4); }},
        {"GL commands beyond the end", [=](Bytes& b) { PatchField(b, kMd2OffsetGLCommands, size(b) + 1); }},
        {"triangle count whose block size overflows 32 bits",
         [](Bytes& b) { PatchField(b, kMd2NumTriangles, 0x15555556); }},
        {"frame count whose block size overflows 32 bits", [](Bytes& b) { PatchField(b, kMd2NumFrames, 0x7FFFFFFF); }},
        {"vertex count whose frame size overflows 32 bits",
         [](Bytes& b) { PatchField(b, kMd2NumVertices, 0x40000000); }},
        {"more vertices than a frame in the file could hold", [](Bytes& b) {
             PatchField(b, kMd2NumFrames, 0);
             PatchField(b, kMd2NumVertices, 1 << 28);
         }},
        {"file cut inside its frames", [=](Bytes& b) { b.resize(at(b, kMd2OffsetFrames) + 60); }},
        {"header cut short", [](Bytes& b) { b.resize(67); }},
        {"triangle vertex index below 0",
         [=](Bytes& b) { b[at(b, kMd2OffsetTriangles) + 0] = 0xFF, b[at(b, kMd2OffsetTriangles) + 1] = 0xFF; }},
        {"triangle vertex index equal to the vertex count",
         [=](Bytes& b) { b[at(b, kMd2OffsetTriangles) + 4] = 4; }},
        {"triangle texture coordinate index equal to their count",
         [=](Bytes& b) { b[at(b, kMd2OffsetTriangles) + 12 + 10] = 4; }},
        {"GL command vertex index equal to the vertex count",
         [=](Bytes& b) { PatchInt32(b, at(b, kMd2OffsetGLCommands) + 4 + 8, 4); }},
        {"GL command vertex index below 0",
         [=](Bytes& b) { PatchInt32(b, at(b, kMd2OffsetGLCommands) + 4 + 12 + 8, -1); }},
        {"frame scale not a number",
         [=](Bytes& b) { PatchFloat(b, at(b, kMd2OffsetFrames), std::numeric_limits<float>::quiet_NaN()); }},
        {"frame translation infinite",
         [=](Bytes& b) { PatchFloat(b, at(b, kMd2OffsetFrames) + 12, std::numeric_limits<float>::infinity()); }},
        {"frame scale overflowing the decoded position",
         [=](Bytes& b) { PatchFloat(b, at(b, kMd2OffsetFrames) + 56 + 8, 3e38f); }},
    };
}

TEST(MD2ValidationTest, SpoiledFileIsRejectedAndThePreviousModelStays)
{
    const formats::Bytes previous = formats::WriteMd2(SquareModel({"stand1", "stand2", "stand3"}));
    for (const Spoiled& c : SpoiledFiles()) {
        Bytes bytes = ValidFile();
        c.spoil(bytes);

        ondo::MD2Model model;
        ASSERT_EQ(Load(model, previous), 1);
        EXPECT_EQ(Load(model, bytes), 0) << c.what;
        EXPECT_EQ(model.GetFrameCount(), 3u) << c.what;
        EXPECT_EQ(FrameName(model, 2), "stand3") << c.what;
        EXPECT_EQ(model.frames[2].vertices[1].position[0], 30.0f) << c.what;
        EXPECT_EQ(model.GetSequenceCount(), 1u) << c.what;
        EXPECT_EQ(model.glCommands.size(), 1u) << c.what;
        EXPECT_EQ(model.memoryBlock, nullptr) << c.what;
    }
}

TEST(MD2ValidationTest, SpoiledFileLeavesAnEmptyModelEmpty)
{
    for (const Spoiled& c : SpoiledFiles()) {
        Bytes bytes = ValidFile();
        c.spoil(bytes);
        ondo::MD2Model model;
        EXPECT_EQ(Load(model, bytes), 0) << c.what;
        EXPECT_EQ(model.GetFrameCount(), 0u) << c.what;
        EXPECT_EQ(model.header.numVertices, 0) << c.what;
    }
}

TEST(MD2ValidationTest, UnspoiledFileLoads)
{
    ondo::MD2Model model;
    EXPECT_EQ(Load(model, ValidFile()), 1);
}

TEST(MD2ValidationTest, BlocksEndingExactlyAtTheEndOfTheSourceFit)
{
    // Frames are the last block once the GL command list is gone.
    formats::Md2Model file = SquareModel({"a"});
    file.glCommands.clear();
    file.terminateGLCommands = false;
    const Bytes bytes = formats::WriteMd2(file);
    ondo::MD2Model model;
    ASSERT_EQ(Load(model, bytes), 1);
    Bytes cut = bytes;
    cut.pop_back();
    EXPECT_EQ(Load(model, cut), 0);
}

TEST(MD2ValidationTest, ZeroSkinSizeStillLoads)
{
    // Drawing guards the division by the skin size (see the drawing tests).
    formats::Md2Model file = SquareModel({"a"});
    file.skinWidth = 0;
    file.skinHeight = 0;
    ondo::MD2Model model;
    EXPECT_EQ(Load(model, formats::WriteMd2(file)), 1);
}

} // namespace
