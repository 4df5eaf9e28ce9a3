// Loading one frame of a file against loading the file written with that
// frame alone: the same positions, normals, names, sequences, triangles and
// GL commands, from a file on disk and through an archive.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "ondo/md2/MD2Model.h"
#include "tests/ondo/md2/MD2Fixtures.h"
#include "tests/ondo/md2/reference/RandomModels.h"

namespace {

const float kViewerScale = 0.03f;

std::string TempPath(const std::string& name)
{
    return (std::filesystem::temp_directory_path() / (std::to_string(getpid()) + "-" + name)).string();
}

template <typename T>
void Append(std::vector<uint8_t>& out, const T* values, size_t count)
{
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(values);
    out.insert(out.end(), bytes, bytes + sizeof(T) * count);
}

// Every byte a loaded model holds but its header, whose frame count and
// offsets differ between a file and its copy.
std::vector<uint8_t> ContentOf(const ondo::MD2Model& model)
{
    const ondo::MD2Header& header = model.header;
    std::vector<uint8_t> out;
    Append(out, &header.numVertices, 1);
    Append(out, &header.numFrames, 1);
    for (uint32_t i = 0; i < model.GetFrameCount(); ++i) {
        const ondo::MD2Frame& frame = model.GetFrames()[i];
        Append(out, frame.name, sizeof frame.name);
        Append(out, frame.vertices.get(), static_cast<size_t>(header.numVertices));
    }
    Append(out, model.GetTriangles(), static_cast<size_t>(header.numTriangles));
    Append(out, model.GetTexCoords(), static_cast<size_t>(header.numTexCoords));
    Append(out, model.GetSkins(), static_cast<size_t>(header.numSkins));
    for (const ondo::MD2GLCommand& command : model.GetGLCommands()) {
        Append(out, &command.primitive, 1);
        Append(out, command.texCoords.data(), command.texCoords.size());
        Append(out, command.vertexIndices.data(), command.vertexIndices.size());
    }
    Append(out, model.GetSequences(), model.GetSequenceCount());
    out.insert(out.end(), model.GetGLCommandFallback(),
               model.GetGLCommandFallback() + std::strlen(model.GetGLCommandFallback()));
    return out;
}

formats::MD2File WithoutGLCommands(formats::MD2File model)
{
    model.glCommands.clear();
    return model;
}

struct Case {
    const char* what;
    formats::MD2File model;
    uint32_t frame;
};

TEST(MD2OneFrameTest, LoadsAsTheFileWithThatFrameAloneLoads)
{
    const Case cases[] = {
        {"the first frame", refmodels::Random(7, 12, 60, 150), 0},
        {"a middle frame", refmodels::Random(7, 12, 60, 150), 5},
        {"the last frame", refmodels::Random(7, 12, 60, 150), 11},
        {"a frame decoded through the axis tables", refmodels::Random(3, 30, 900, 1700), 17},
        {"a frame of a file without GL commands", WithoutGLCommands(refmodels::Random(11, 5, 80, 20)), 3},
    };
    int fileNumber = 0;
    for (const Case& row : cases) {
        formats::MD2File alone = row.model;
        alone.frames = {row.model.frames[row.frame]};
        ondo::MD2Model expected;
        const formats::Bytes aloneBytes = formats::WriteMD2(alone);
        ASSERT_TRUE(expected.LoadFromMemory(aloneBytes.data(), static_cast<uint32_t>(aloneBytes.size()), kViewerScale))
            << row.what;

        const formats::Bytes bytes = formats::WriteMD2(row.model);
        // Names of their own: an archive read stays open a while, which on Windows keeps it from being replaced.
        ++fileNumber;
        const std::string path = TempPath("one-frame-" + std::to_string(fileNumber) + ".md2");
        const std::string archive = TempPath("one-frame-" + std::to_string(fileNumber) + ".pk3");
        ASSERT_TRUE(formats::WriteFileBytes(path, bytes));
        ASSERT_TRUE(formats::WriteFileBytes(archive, formats::WriteZip({{"models/m.md2", bytes}})));
        for (const std::string& source : {path, archive + "/models/m.md2"}) {
            ondo::MD2Model model;
            ASSERT_TRUE(model.LoadFrameFromFile(source.c_str(), kViewerScale, row.frame))
                << row.what << ", " << source << ": " << model.GetLoadFailure();
            EXPECT_EQ(model.GetFrameCount(), 1u) << row.what;
            EXPECT_TRUE(ContentOf(model) == ContentOf(expected)) << row.what << ", " << source;
        }
        ondo::MD2Model fromMemory;
        ASSERT_TRUE(
            fromMemory.LoadFrameFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size()), kViewerScale, row.frame))
            << row.what << ", from memory: " << fromMemory.GetLoadFailure();
        EXPECT_TRUE(ContentOf(fromMemory) == ContentOf(expected)) << row.what << ", from memory";
        std::remove(path.c_str());
        std::remove(archive.c_str());
    }
}

TEST(MD2OneFrameTest, RefusesWhatTheFileCannotGive)
{
    const std::string path = TempPath("one-frame-refused.md2");
    formats::Bytes misplacedList = formats::WriteMD2(md2test::SquareModel({"a", "b"}));
    md2test::PatchInt32(misplacedList, formats::kMD2OffsetGLCommands, 100000);
    formats::Bytes shortTriangles = formats::WriteMD2(md2test::SquareModel({"a", "b"}));
    md2test::PatchInt32(shortTriangles, formats::kMD2NumTriangles, 5000);
    const struct {
        const char* what;
        formats::Bytes bytes;
        uint32_t frame;
        int loads;
        const char* reason; // the full load's, where the file is refused
    } cases[] = {
        {"no such frame", formats::WriteMD2(md2test::SquareModel({"a", "b"})), 2, 0, "the model has no frame 2"},
        {"a GL command list past the end, drawn through the triangles", misplacedList, 1, 1, ""},
        {"triangles past the end", shortTriangles, 1, 0, nullptr},
    };
    for (const auto& row : cases) {
        ASSERT_TRUE(formats::WriteFileBytes(path, row.bytes));
        ondo::MD2Model model, whole;
        EXPECT_EQ(model.LoadFrameFromFile(path.c_str(), kViewerScale, row.frame), row.loads) << row.what;
        whole.LoadFromFile(path.c_str(), kViewerScale);
        EXPECT_STREQ(model.GetLoadFailure(), row.reason ? row.reason : whole.GetLoadFailure()) << row.what;
        if (row.loads) {
            EXPECT_STREQ(model.GetGLCommandFallback(), whole.GetGLCommandFallback()) << row.what;
        }
        ondo::MD2Model fromMemory;
        EXPECT_EQ(fromMemory.LoadFrameFromMemory(row.bytes.data(), static_cast<uint32_t>(row.bytes.size()),
                                                 kViewerScale, row.frame),
                  row.loads)
            << row.what << ", from memory";
        EXPECT_STREQ(fromMemory.GetLoadFailure(), model.GetLoadFailure()) << row.what << ", from memory";
    }
    std::remove(path.c_str());
}

} // namespace
