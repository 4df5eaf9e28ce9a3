// Memory that a load takes stays within a small multiple of the file's size,
// whatever the header claims. Every allocation of this test program passes
// through the counting operator new of tools/allocations; only those made
// during a load are counted.
#include <gtest/gtest.h>

#include "tests/ondo/md2/MD2Fixtures.h"
#include "tools/allocations/AllocationCounter.h"

namespace {

using formats::Bytes;
using md2test::PatchInt32;

size_t BytesTakenByLoad(const Bytes& bytes, int* result)
{
    ondo::MD2Model model;
    allocations::Start();
    *result = md2test::Load(model, bytes);
    return static_cast<size_t>(allocations::Stop().bytes);
}

// The worst ratio of model memory to file bytes: a frame's 4-byte packed
// vertex becomes a 24-byte MD2Vertex, a 16-byte GL command record a list
// entry with two small arrays.
const size_t kAllowedPerFileByte = 16;
const size_t kAllowedFixed = 4096;

struct Case {
    const char* what;
    Bytes bytes;
};

formats::Bytes ManyOneVertexCommands()
{
    formats::MD2File file = md2test::SquareModel({"a"});
    file.glCommands.assign(5000, {false, {{0, 0, 1}}});
    return formats::WriteMD2(file);
}

formats::Bytes ManyEmptyFrames()
{
    formats::MD2File file;
    for (int i = 0; i < 5000; ++i)
        file.frames.push_back({{1, 1, 1}, {0, 0, 0}, "f" + std::string(i % 2 ? "a" : "b"), {}});
    return formats::WriteMD2(file);
}

formats::Bytes ClaimsHugeCounts()
{
    Bytes bytes = formats::WriteMD2(md2test::SquareModel({"a"}));
    PatchInt32(bytes, formats::kMD2NumFrames, 1 << 24);
    PatchInt32(bytes, formats::kMD2NumTriangles, 1 << 24);
    return bytes;
}

formats::Bytes ManyVerticesNoFrames()
{
    Bytes bytes = formats::WriteMD2(md2test::SquareModel({}));
    PatchInt32(bytes, formats::kMD2NumVertices, static_cast<int32_t>((bytes.size() - 40) / 4));
    return bytes;
}

TEST(MD2MemoryTest, LoadTakesAtMostASmallMultipleOfTheFileSize)
{
    const Case cases[] = {
        {"an ordinary model", formats::WriteMD2(md2test::SquareModel({"run1", "run2", "run3"}))},
        {"many one-vertex GL commands", ManyOneVertexCommands()},
        {"many frames of alternating names", ManyEmptyFrames()},
        {"a header claiming huge counts", ClaimsHugeCounts()},
        {"as many vertices as fit, no frames", ManyVerticesNoFrames()},
    };
    for (const Case& c : cases) {
        int result = 0;
        const size_t taken = BytesTakenByLoad(c.bytes, &result);
        EXPECT_LE(taken, kAllowedPerFileByte * c.bytes.size() + kAllowedFixed)
            << c.what << " (" << c.bytes.size() << " bytes, load returned " << result << ")";
        // A model that loads holds its arrays on the heap: the count sees them.
        if (result) {
            EXPECT_GT(taken, 0u) << c.what;
        }
    }
}

TEST(MD2MemoryTest, LoadWithoutMemoryIsRefusedAndThePreviousModelStays)
{
    const Bytes previous = formats::WriteMD2(md2test::SquareModel({"stand1", "stand2"}));
    const Bytes next = formats::WriteMD2(md2test::SquareModel({"run1", "run2", "run3"}));
    ondo::MD2Model model;
    ASSERT_EQ(md2test::Load(model, previous), 1);
    allocations::FailAll(true);
    const int result = md2test::Load(model, next);
    allocations::FailAll(false);
    EXPECT_EQ(result, 0);
    EXPECT_STREQ(model.GetLoadFailure(), "the model does not fit in memory");
    EXPECT_EQ(model.GetFrameCount(), 2u);
    EXPECT_EQ(md2test::FrameName(model, 1), "stand2");
}

} // namespace
