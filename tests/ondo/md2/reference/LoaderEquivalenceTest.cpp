// The loader gives every model exactly what the plain reading of the file
// gives: the same position and normal bits in every frame, the same frame
// names, sequences and GL commands, from a file and from memory alike.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include "tests/ondo/md2/reference/RandomModels.h"
#include "tests/ondo/md2/reference/ReferenceMD2.h"

namespace {

// Passed to the loader and to the reference alike: positions depend on it, and comparing bits
// allows no difference in rounding.
const float kViewerScale = 0.03f;

// Stricter than comparing with ==, since 0.0f and -0.0f differ here. The count is in floats, not
// bytes.
bool SameBits(const float* a, const float* b, size_t count) { return std::memcmp(a, b, count * sizeof(float)) == 0; }

// Compares frame by frame and stops at the first difference, which it names.
void ExpectSameContent(const reference::Model& expected, const ondo::MD2Model& model)
{
    // The sizes are checked fatally because the loops below index the model by the expected
    // counts. A fatal failure leaves only this function, so the calling test goes on with its next
    // case.
    ASSERT_EQ(model.GetFrameCount(), expected.frames.size());
    const size_t vertexCount = static_cast<size_t>(expected.header.numVertices);
    for (size_t f = 0; f < expected.frames.size(); ++f) {
        const reference::Frame& frame = expected.frames[f];
        // Compares the whole array, with whatever follows the NUL. A name of full width has no
        // NUL, so a string comparison would read past it.
        ASSERT_EQ(std::memcmp(model.GetFrames()[f].name, frame.name, sizeof frame.name), 0) << "frame " << f;
        for (size_t v = 0; v < vertexCount; ++v) {
            const ondo::MD2Vertex& got = model.GetFrames()[f].vertices[v];
            ASSERT_TRUE(SameBits(got.position, frame.vertices[v].position, 3))
                << "position of vertex " << v << " in frame " << f;
            ASSERT_TRUE(SameBits(got.normal, frame.vertices[v].normal, 3))
                << "normal of vertex " << v << " in frame " << f << ": got " << got.normal[0] << ", " << got.normal[1]
                << ", " << got.normal[2] << ", expected " << frame.vertices[v].normal[0] << ", "
                << frame.vertices[v].normal[1] << ", " << frame.vertices[v].normal[2];
        }
    }

    ASSERT_EQ(model.GetSequenceCount(), expected.sequences.size());
    for (uint32_t i = 0; i < model.GetSequenceCount(); ++i) {
        ondo::MD2Sequence sequence;
        model.GetSequence(i, sequence);
        EXPECT_EQ(sequence.name, expected.sequences[i].name) << "sequence " << i;
        EXPECT_EQ(sequence.firstFrame, expected.sequences[i].firstFrame) << "sequence " << i;
        EXPECT_EQ(sequence.lastFrame, expected.sequences[i].lastFrame) << "sequence " << i;
    }

    ASSERT_EQ(model.GetGLCommands().size(), expected.glCommands.size());
    for (size_t i = 0; i < expected.glCommands.size(); ++i) {
        const ondo::MD2GLCommand& got = model.GetGLCommands()[i];
        const reference::GLCommand& want = expected.glCommands[i];
        EXPECT_EQ(got.primitive, want.primitive) << "command " << i;
        EXPECT_EQ(got.vertexIndices, want.vertexIndices) << "command " << i;
        ASSERT_EQ(got.texCoords.size(), want.texCoords.size()) << "command " << i;
        // Taking element 0 of an empty vector is undefined, hence the test for empty first. The
        // pairs lie one after another, so three of them are compared as six floats.
        EXPECT_TRUE(got.texCoords.empty() ||
                    SameBits(got.texCoords[0].data(), want.texCoords[0].data(), 2 * want.texCoords.size()))
            << "command " << i;
    }

    ASSERT_EQ(static_cast<size_t>(model.header.numTriangles), expected.triangles.size());
    // Compares raw memory, which needs the reference triangles to have the same layout as
    // MD2Triangle. With none, data() may be null, which memcmp must not be given.
    EXPECT_TRUE(expected.triangles.empty() || std::memcmp(model.GetTriangles(), expected.triangles.data(),
                                                          expected.triangles.size() * sizeof(ondo::MD2Triangle)) == 0);
}

// A file that cannot be opened gives empty bytes and no error here; the size check in the tests
// turns that into a failure.
formats::Bytes ReadCommittedAsset(const char* name)
{
    // Binary mode keeps the bytes as stored, where a text stream could translate line ends on some
    // platforms.
    std::ifstream in(std::string(MD2_RESOURCE_DIR) + "/" + name, std::ios::binary);
    return formats::Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct Case {
    const char* what;
    formats::Bytes bytes;
};

// A reader that waits for the closing 0 would run past the end of these bytes.
formats::Bytes UnterminatedCommandList()
{
    formats::MD2File model = refmodels::Random(17, 6, 40, 60);
    model.terminateGLCommands = false; // the list is the file's last block
    return formats::WriteMD2(model);
}

// Each random case names a seed, then frames, vertices and triangles. The large one holds 90
// frames of 40 + 900 * 4 = 3640 bytes, 327600 in all. Without vertices the generator also makes no
// triangles and no GL commands, while the case without frames keeps both.
std::vector<Case> Cases()
{
    return {
        {"the default model", ReadCommittedAsset("model.md2")},
        {"the default weapon", ReadCommittedAsset("weapon.md2")},
        {"random triangles, some degenerate or with a corner twice",
         formats::WriteMD2(refmodels::Random(7, 12, 60, 150))},
        {"vertices in no triangle", formats::WriteMD2(refmodels::Random(11, 5, 80, 20))},
        {"frames past one file read", formats::WriteMD2(refmodels::Random(3, 90, 900, 1700))},
        {"one frame without triangles", formats::WriteMD2(refmodels::Random(5, 1, 30, 0))},
        {"no vertices", formats::WriteMD2(refmodels::Random(9, 4, 0, 0))},
        {"no frames", formats::WriteMD2(refmodels::Random(13, 0, 40, 70))},
        {"a GL command list that ends with the file, without its 0", UnterminatedCommandList()},
    };
}

TEST(LoaderEquivalenceTest, LoadFromMemoryMatchesThePlainReading)
{
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.what);
        // Stops at an asset that could not be read, before its bytes reach the loader or the
        // reference.
        ASSERT_GT(c.bytes.size(), sizeof(ondo::MD2Header));
        ondo::MD2Model model;
        ASSERT_EQ(model.LoadFromMemory(c.bytes.data(), static_cast<uint32_t>(c.bytes.size()), kViewerScale), 1);
        ExpectSameContent(reference::Load(c.bytes, kViewerScale), model);
    }
}

TEST(LoaderEquivalenceTest, LoadFromFileMatchesThePlainReading)
{
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.what);
        const std::string path = testing::TempDir() + "equivalence.md2";
        ASSERT_TRUE(formats::WriteFileBytes(path, c.bytes));
        ondo::MD2Model model;
        ASSERT_EQ(model.LoadFromFile(path.c_str(), kViewerScale), 1);
        // Removed before the comparison, which therefore works only on what the model holds in
        // memory. The next case writes the same path again.
        std::remove(path.c_str());
        ExpectSameContent(reference::Load(c.bytes, kViewerScale), model);
    }
}

TEST(LoaderEquivalenceTest, ReloadingGivesTheSameContentAtAnotherScale)
{
    const formats::Bytes bytes = formats::WriteMD2(refmodels::Random(21, 30, 200, 390));
    ondo::MD2Model model;
    // One model takes all three loads, so positions left from an earlier scale would show up as
    // different bits. The negative scale also flips the sign of the coordinates.
    for (float scale : {1.0f, kViewerScale, -2.5f}) {
        SCOPED_TRACE(scale);
        ASSERT_EQ(model.LoadFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size()), scale), 1);
        ExpectSameContent(reference::Load(bytes, scale), model);
    }
}

} // namespace
