// Malformed MD2 files: each is rejected with 0 before any of it is used, the
// model keeps what it held, as for a source that cannot be opened, and names
// the reason. A GL command list that cannot be drawn rejects nothing: the
// model draws through its triangles and names why.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

#include "tests/ondo/md2/MD2Fixtures.h"

namespace {

using formats::Bytes;
using md2test::FrameName;
using md2test::Load;
using md2test::PatchFloat;
using md2test::PatchInt32;
using md2test::ReadInt32;
using md2test::SquareModel;

// The file every case spoils: one skin, two frames, a strip. Its 340 bytes
// hold the skin at 68, texture coordinates at 132, triangles at 148, frames
// at 172 and the GL commands at 284.
Bytes ValidFile() { return formats::WriteMD2(SquareModel({"pain1", "pain2"})); }

// One way to break the valid file. The spoil function edits a fresh copy of its bytes in place,
// and reason is the full text GetLoadFailure must then return, compared character for character,
// so rewording a message in the loader means changing it here too.
struct Spoiled {
    const char* what;
    std::function<void(Bytes&)> spoil;
    const char* reason;
};

// The field is a byte position within the header, one of the kMD2 constants, and not an index.
void PatchField(Bytes& bytes, size_t field, int32_t value) { PatchInt32(bytes, field, value); }

// Builds the cases anew on each call. Those that use size or at capture them by value, because
// they run after this function has returned and references to its locals would dangle. Since a
// wrong ident or version rejects nothing alone, those cases add a negative count, and the expected
// reason joins both findings.
std::vector<Spoiled> SpoiledFiles()
{
    using namespace formats;
    // The blocks set past the end overshoot by exactly one byte. The skin needs 64 bytes, so 340 -
    // 63 = 277 makes it end at 341; the 16 bytes of texture coordinates at 325, the 24 of
    // triangles at 317 and the 112 of frames at 229 end there as well.
    const auto size = [](const Bytes& b) { return static_cast<int32_t>(b.size()); };
    // Follows an offset field of the header to its block, so the index and frame cases keep
    // hitting the right bytes if the blocks move. A triangle takes 12 bytes, three 16-bit vertex
    // indices and then three texture coordinate indices: + 12 + 10 is the last index of triangle
    // 1. A frame of four vertices takes 40 + 4 * 4 = 56 bytes, so + 56 + 8 is the third scale of
    // frame 1.
    const auto at = [](const Bytes& b, size_t field) { return static_cast<size_t>(ReadInt32(b, field)); };
    // The overflow counts are picked so that a size worked out in 32 bits would look small.
    // 0x15555556 triangles of 12 bytes make 4294967304, which wraps to 8, and 0x40000000 vertices
    // make a frame of 4294967336 bytes, which wraps to 40. The full sizes in the reasons show that
    // the sum is done in a wider type.
    return {
        {"negative skin count", [](Bytes& b) { PatchField(b, kMD2NumSkins, -1); }, "skin count -1 is negative"},
        {"negative vertex count", [](Bytes& b) { PatchField(b, kMD2NumVertices, -1); }, "vertex count -1 is negative"},
        {"negative texture coordinate count", [](Bytes& b) { PatchField(b, kMD2NumTexCoords, -1); },
         "texture coordinate count -1 is negative"},
        {"negative triangle count", [](Bytes& b) { PatchField(b, kMD2NumTriangles, -1); },
         "triangle count -1 is negative"},
        {"negative frame count", [](Bytes& b) { PatchField(b, kMD2NumFrames, -1); }, "frame count -1 is negative"},
        {"skins past the end", [=](Bytes& b) { PatchField(b, kMD2OffsetSkins, size(b) - 63); },
         "skins at offset 277 need 64 bytes, the file has 340"},
        {"skins at a negative offset", [](Bytes& b) { PatchField(b, kMD2OffsetSkins, -64); },
         "skins at offset -64 start before the file"},
        {"texture coordinates past the end", [=](Bytes& b) { PatchField(b, kMD2OffsetTexCoords, size(b) - 15); },
         "texture coordinates at offset 325 need 16 bytes, the file has 340"},
        {"triangles past the end", [=](Bytes& b) { PatchField(b, kMD2OffsetTriangles, size(b) - 23); },
         "triangles at offset 317 need 24 bytes, the file has 340"},
        {"triangles at a negative offset", [](Bytes& b) { PatchField(b, kMD2OffsetTriangles, -12); },
         "triangles at offset -12 start before the file"},
        {"frames past the end", [=](Bytes& b) { PatchField(b, kMD2OffsetFrames, size(b) - 111); },
         "frames at offset 229 need 112 bytes, the file has 340"},
        {"triangle count whose block size overflows 32 bits",
         [](Bytes& b) { PatchField(b, kMD2NumTriangles, 0x15555556); },
         "triangles at offset 148 need 4294967304 bytes, the file has 340"},
        {"frame count whose block size overflows 32 bits", [](Bytes& b) { PatchField(b, kMD2NumFrames, 0x7FFFFFFF); },
         "frames at offset 172 need 120259084232 bytes, the file has 340"},
        {"vertex count whose frame size overflows 32 bits",
         [](Bytes& b) { PatchField(b, kMD2NumVertices, 0x40000000); },
         "a frame of 1073741824 vertices needs 4294967336 bytes, the file has 340"},
        {"more vertices than a frame in the file could hold",
         [](Bytes& b) {
             // With no frames the frame block needs 0 bytes and fits anywhere, so only a check on
             // the size of a single frame can refuse the vertex count.
             PatchField(b, kMD2NumFrames, 0);
             // 268435456 * 4 + 40 = 1073741864 still fits in 32 bits, so this case does not lean
             // on overflow.
             PatchField(b, kMD2NumVertices, 1 << 28);
         },
         "a frame of 268435456 vertices needs 1073741864 bytes, the file has 340"},
        {"file cut inside its frames", [=](Bytes& b) { b.resize(at(b, kMD2OffsetFrames) + 60); },
         "frames at offset 172 need 112 bytes, the file has 232"},
        {"header cut short", [](Bytes& b) { b.resize(67); }, "the file has 67 bytes, too few for the 68-byte header"},
        {"empty file", [](Bytes& b) { b.clear(); }, "the file has 0 bytes, too few for the 68-byte header"},
        {"triangle vertex index below 0",
         [=](Bytes& b) { b[at(b, kMD2OffsetTriangles) + 0] = 0xFF, b[at(b, kMD2OffsetTriangles) + 1] = 0xFF; },
         "triangle 0 names vertex -1 of 4"},
        {"triangle vertex index equal to the vertex count", [=](Bytes& b) { b[at(b, kMD2OffsetTriangles) + 4] = 4; },
         "triangle 0 names vertex 4 of 4"},
        {"triangle texture coordinate index equal to their count",
         [=](Bytes& b) { b[at(b, kMD2OffsetTriangles) + 12 + 10] = 4; }, "triangle 1 names texture coordinate 4 of 4"},
        {"triangle vertex index outside, and a GL command list that cannot be drawn",
         [=](Bytes& b) {
             // Sets the low byte of the second vertex index of triangle 1; the high byte stays 0,
             // so the index reads as 9.
             b[at(b, kMD2OffsetTriangles) + 12 + 2] = 9;
             // The list alone would only make the model fall back to its triangles. Together with
             // the bad index the load must fail, and the reason must name the triangle and not the
             // list.
             PatchField(b, kMD2NumGLCommands, -14);
         },
         "triangle 1 names vertex 9 of 4"},
        {"frame scale not a number",
         [=](Bytes& b) { PatchFloat(b, at(b, kMD2OffsetFrames), std::numeric_limits<float>::quiet_NaN()); },
         "frame 0 puts vertex 0 at a position that is not a finite number"},
        {"frame translation infinite",
         [=](Bytes& b) { PatchFloat(b, at(b, kMD2OffsetFrames) + 12, std::numeric_limits<float>::infinity()); },
         "frame 0 puts vertex 0 at a position that is not a finite number"},
        {"frame scale overflowing the decoded position",
         [=](Bytes& b) { PatchFloat(b, at(b, kMD2OffsetFrames) + 56 + 8, 3e38f); },
         "frame 1 puts vertex 2 at a position that is not a finite number"},
        {"ident of another format", [](Bytes& b) { std::memcpy(&b[0], "IDPO", 4), PatchField(b, kMD2NumSkins, -1); },
         "ident \"IDPO\" is not IDP2, and skin count -1 is negative"},
        {"ident of unprintable bytes",
         [](Bytes& b) { std::memcpy(&b[0], "\x89PN\"", 4), PatchField(b, kMD2NumFrames, -1); },
         "ident \"\\x89PN\\x22\" is not IDP2, and frame count -1 is negative"},
        {"another version", [](Bytes& b) { PatchField(b, kMD2Version, 7), PatchField(b, kMD2NumTriangles, -2); },
         "version 7, not 8, and triangle count -2 is negative"},
    };
}

TEST(MD2ValidationTest, SpoiledFileIsRejectedForItsReasonAndThePreviousModelStays)
{
    // Three "stand" frames against the two "pain" frames of the spoiled file, so the frame count
    // and the last name tell which model is held.
    const formats::Bytes previous = formats::WriteMD2(SquareModel({"stand1", "stand2", "stand3"}));
    for (const Spoiled& c : SpoiledFiles()) {
        Bytes bytes = ValidFile();
        c.spoil(bytes);

        ondo::MD2Model model;
        // Fatal, because the checks below read frames that only this load provides.
        ASSERT_EQ(Load(model, previous), 1);
        EXPECT_EQ(Load(model, bytes), 0) << c.what;
        EXPECT_STREQ(model.GetLoadFailure(), c.reason) << c.what;
        EXPECT_EQ(model.GetFrameCount(), 3u) << c.what;
        EXPECT_EQ(FrameName(model, 2), "stand3") << c.what;
        EXPECT_EQ(model.GetFrames()[2].vertices[1].position[0], 30.0f) << c.what;
        EXPECT_EQ(model.GetSequenceCount(), 1u) << c.what;
        EXPECT_EQ(model.GetGLCommands().size(), 1u) << c.what;
        EXPECT_TRUE(model.DrawsGLCommands()) << c.what;
        // An empty fallback goes with a list that is drawn; a rejected file must not leave its own
        // reason here.
        EXPECT_STREQ(model.GetGLCommandFallback(), "") << c.what;
    }
}

TEST(MD2ValidationTest, SpoiledFileLeavesAnEmptyModelEmpty)
{
    for (const Spoiled& c : SpoiledFiles()) {
        Bytes bytes = ValidFile();
        c.spoil(bytes);
        ondo::MD2Model model;
        EXPECT_EQ(Load(model, bytes), 0) << c.what;
        EXPECT_STREQ(model.GetLoadFailure(), c.reason) << c.what;
        EXPECT_EQ(model.GetFrameCount(), 0u) << c.what;
        // The header is open to callers, so a loader that filled it before checking the file would
        // show up here with the rejected count.
        EXPECT_EQ(model.header.numVertices, 0) << c.what;
        EXPECT_STREQ(model.GetGLCommandFallback(), "no model is loaded") << c.what;
    }
}

TEST(MD2ValidationTest, ReasonOfAFailedLoadLastsUntilTheNextLoad)
{
    ondo::MD2Model model;
    EXPECT_STREQ(model.GetLoadFailure(), "") << "before any load";
    EXPECT_STREQ(model.GetGLCommandFallback(), "no model is loaded");
    EXPECT_FALSE(model.DrawsGLCommands());

    Bytes spoiled = ValidFile();
    PatchField(spoiled, formats::kMD2NumFrames, -1);
    ASSERT_EQ(Load(model, spoiled), 0);
    // Clear drops the model but keeps the failure text; only the next load replaces it.
    model.Clear();
    EXPECT_STREQ(model.GetLoadFailure(), "frame count -1 is negative") << "clearing is no load";
    ASSERT_EQ(Load(model, ValidFile()), 1);
    EXPECT_STREQ(model.GetLoadFailure(), "");
    EXPECT_STREQ(model.GetGLCommandFallback(), "");
    // After a load that worked, clearing brings back the fallback text of a model that was not
    // loaded yet.
    model.Clear();
    EXPECT_STREQ(model.GetGLCommandFallback(), "no model is loaded");
    EXPECT_FALSE(model.DrawsGLCommands());
}

TEST(MD2ValidationTest, IdentAndVersionAloneRejectNothing)
{
    Bytes bytes = ValidFile();
    std::memcpy(&bytes[0], "IDPO", 4);
    // Both fields are wrong at once and the load still succeeds with no reason given. They are
    // mentioned only when something else rejects the file, as in the last cases of SpoiledFiles.
    PatchField(bytes, formats::kMD2Version, 6);
    ondo::MD2Model model;
    EXPECT_EQ(Load(model, bytes), 1);
    EXPECT_STREQ(model.GetLoadFailure(), "");
}

TEST(MD2ValidationTest, UndrawableGLCommandListLeavesTheTrianglesToDraw)
{
    const formats::Bytes previous = formats::WriteMD2(SquareModel({"stand1", "stand2", "stand3"}));
    for (const md2test::UndrawableList& c : md2test::UndrawableGLCommandLists()) {
        ondo::MD2Model model;
        // Gives the model a list that can be drawn, so the checks below prove that the second load
        // removed it and did not merely find none.
        ASSERT_EQ(Load(model, previous), 1);
        ASSERT_EQ(Load(model, c.bytes), 1) << c.what;
        EXPECT_STREQ(model.GetLoadFailure(), "") << c.what;
        EXPECT_STREQ(model.GetGLCommandFallback(), c.fallback) << c.what;
        EXPECT_FALSE(model.DrawsGLCommands()) << c.what;
        EXPECT_TRUE(model.GetGLCommands().empty()) << c.what;
        // One frame instead of three shows that the new file was taken in, and both its triangles
        // are there to draw.
        EXPECT_EQ(model.GetFrameCount(), 1u) << c.what;
        EXPECT_EQ(model.header.numTriangles, 2) << c.what;
    }
}

TEST(MD2ValidationTest, FileWithoutGLCommandsSaysSo)
{
    Bytes bytes = ValidFile();
    // Only the count changes; the bytes of the list stay in the file, so the header alone decides
    // that there are no commands.
    PatchField(bytes, formats::kMD2NumGLCommands, 0);
    ondo::MD2Model model;
    ASSERT_EQ(Load(model, bytes), 1);
    EXPECT_STREQ(model.GetGLCommandFallback(), "the file has no GL commands");
    EXPECT_FALSE(model.DrawsGLCommands());
}

// The control for the spoiled cases: the file they start from is accepted, so each rejection comes
// from the damage done to it.
TEST(MD2ValidationTest, UnspoiledFileLoads)
{
    ondo::MD2Model model;
    EXPECT_EQ(Load(model, ValidFile()), 1);
}

TEST(MD2ValidationTest, BlocksEndingExactlyAtTheEndOfTheSourceFit)
{
    // Frames are the last block once the GL command list is gone.
    formats::MD2File file = SquareModel({"a"});
    file.glCommands.clear();
    // Clearing the commands still leaves the closing 0, whose four bytes would follow the frames.
    // Without it one frame ends the file at 172 + 56 = 228.
    file.terminateGLCommands = false;
    const Bytes bytes = formats::WriteMD2(file);
    ondo::MD2Model model;
    ASSERT_EQ(Load(model, bytes), 1);
    Bytes cut = bytes;
    // With 227 bytes the frame lacks its last one, so the pair of loads pins the limit to the
    // byte.
    cut.pop_back();
    EXPECT_EQ(Load(model, cut), 0);
}

TEST(MD2ValidationTest, ZeroSkinSizeStillLoads)
{
    // Drawing guards the division by the skin size (see the drawing tests).
    formats::MD2File file = SquareModel({"a"});
    file.skinWidth = 0;
    file.skinHeight = 0;
    ondo::MD2Model model;
    EXPECT_EQ(Load(model, formats::WriteMD2(file)), 1);
}

} // namespace
