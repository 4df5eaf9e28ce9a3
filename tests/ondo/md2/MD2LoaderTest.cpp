// Loading MD2 files from memory: decoded positions, skins, triangles, GL
// commands, sequences from frame names and the queries of a loaded model.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tests/ondo/md2/MD2Fixtures.h"

namespace {

using md2test::FrameName;
using md2test::Load;
using md2test::SquareModel;

TEST(MD2LoaderTest, LoadsEveryBlockOfTheFile)
{
    ondo::MD2Model model;
    ASSERT_EQ(Load(model, formats::WriteMD2(SquareModel({"stand01", "stand02"}))), 1);

    EXPECT_EQ(std::string(model.header.ident, 4), "IDP2");
    EXPECT_EQ(model.header.version, 8);
    EXPECT_EQ(model.header.skinWidth, 64);
    EXPECT_EQ(model.header.numVertices, 4);
    EXPECT_EQ(model.GetFrameCount(), 2u);
    EXPECT_STREQ(model.GetSkins()[0], "models/square/skin.pcx");
    EXPECT_EQ(model.GetTexCoords()[2].s, 64);
    EXPECT_EQ(model.GetTexCoords()[2].t, 32);
    EXPECT_EQ(model.GetTriangles()[1].vertexIndex[2], 3);
    EXPECT_EQ(model.GetTriangles()[1].texCoordIndex[1], 2);
    EXPECT_EQ(FrameName(model, 1), "stand02");
    EXPECT_EQ(model.GetFrames()[1].translate[1], -128.0f);
    ASSERT_EQ(model.GetGLCommands().size(), 1u);
    EXPECT_EQ(model.GetGLCommands()[0].primitive, static_cast<GLenum>(GL_TRIANGLE_STRIP));
    EXPECT_EQ(model.GetGLCommands()[0].vertexIndices, (std::vector<int32_t>{0, 1, 3, 2}));
    EXPECT_EQ(model.GetGLCommands()[0].texCoords[3][0], 1.0f);
    EXPECT_EQ(model.lightingEnabled, 1u);
}

TEST(MD2LoaderTest, PositionsTurnTheFileZUpIntoSceneYUp)
{
    ondo::MD2Model model;
    ASSERT_EQ(Load(model, formats::WriteMD2(SquareModel({"a"}))), 1);
    // Square vertex 2 sits at scene (10, 10, 0): file (10, 128, 10) with translate y = -128.
    const float* position = model.GetFrames()[0].vertices[2].position;
    EXPECT_EQ(position[0], 10.0f);
    EXPECT_EQ(position[1], 10.0f);
    EXPECT_EQ(position[2], 0.0f);
}

TEST(MD2LoaderTest, VertexIsRoundedOnceAfterTheScale)
{
    // Values for which rounding each step in single precision gives another float.
    formats::MD2File file = SquareModel({"a"});
    file.frames[0] = {{0.1096f, 0.3f, 0.7f},
                      {-3.3f, 1.9f, 0.17f},
                      "a",
                      {{{1, 17, 255, 0}}, {{1, 1, 1, 0}}, {{2, 2, 2, 0}}, {{3, 3, 3, 0}}}};
    const float scale = 0.03f;
    ondo::MD2Model model;
    ASSERT_EQ(Load(model, formats::WriteMD2(file), scale), 1);

    const auto exact = [&](int byte, int axis) {
        return static_cast<float>(static_cast<double>(scale) * (byte * static_cast<double>(file.frames[0].scale[axis]) +
                                                                file.frames[0].translate[axis]));
    };
    const float* position = model.GetFrames()[0].vertices[0].position;
    EXPECT_EQ(position[0], exact(1, 0));
    EXPECT_EQ(position[1], exact(255, 2));
    EXPECT_EQ(position[2], -exact(17, 1));

    const float stepwise = scale * (1 * file.frames[0].scale[0] + file.frames[0].translate[0]);
    EXPECT_NE(stepwise, exact(1, 0)) << "choose values that tell the two roundings apart";
}

struct SequenceCase {
    const char* what;
    std::vector<std::string> frameNames;
    std::vector<ondo::MD2Sequence> expected;
};

TEST(MD2LoaderTest, SequencesFollowTheBaseNamesOfNeighbouringFrames)
{
    std::vector<std::string> standRun;
    for (int i = 1; i <= 40; ++i)
        standRun.push_back((i < 10 ? "stand0" : "stand") + std::to_string(i));
    for (int i = 1; i <= 6; ++i)
        standRun.push_back("run" + std::to_string(i));

    const SequenceCase cases[] = {
        {"a name without digits joins its numbered frames", {"run", "run1", "run2"}, {{"run", 0, 2}}},
        {"a name that comes back starts a second sequence",
         {"a1", "b1", "a2"},
         {{"a", 0, 0}, {"b", 1, 1}, {"a", 2, 2}}},
        {"leading frames with empty base names belong to none", {"1", "2", "walk1"}, {{"walk", 2, 2}}},
        {"an empty base name after a named one starts a sequence", {"jump1", "07", "08"}, {{"jump", 0, 0}, {"", 1, 2}}},
        {"digits are removed only at the end",
         {"pain101", "pain204", "pain301", "p4in"},
         {{"pain", 0, 2}, {"p4in", 3, 3}}},
        {"comparison is case-sensitive", {"Run1", "run2"}, {{"Run", 0, 0}, {"run", 1, 1}}},
        {"stand and run", standRun, {{"stand", 0, 39}, {"run", 40, 45}}},
        {"no frames, no sequences", {}, {}},
    };
    for (const SequenceCase& c : cases) {
        ondo::MD2Model model;
        ASSERT_EQ(Load(model, formats::WriteMD2(SquareModel(c.frameNames))), 1) << c.what;
        ASSERT_EQ(model.GetSequenceCount(), c.expected.size()) << c.what;
        for (uint32_t i = 0; i < model.GetSequenceCount(); ++i) {
            ondo::MD2Sequence sequence;
            model.GetSequence(i, sequence);
            EXPECT_STREQ(sequence.name, c.expected[i].name) << c.what << ", sequence " << i;
            EXPECT_EQ(sequence.firstFrame, c.expected[i].firstFrame) << c.what << ", sequence " << i;
            EXPECT_EQ(sequence.lastFrame, c.expected[i].lastFrame) << c.what << ", sequence " << i;
        }
    }
}

TEST(MD2LoaderTest, NameOfSixteenCharactersWithoutTerminator)
{
    ondo::MD2Model model;
    ASSERT_EQ(Load(model, formats::WriteMD2(SquareModel({"abcdefghijklmnop", "abcdefghijklmno7"}))), 1);
    EXPECT_EQ(FrameName(model, 0), "abcdefghijklmnop");
    ASSERT_EQ(model.GetSequenceCount(), 2u);
    ondo::MD2Sequence sequence;
    model.GetSequence(0, sequence);
    EXPECT_STREQ(sequence.name, "abcdefghijklmnop");
    model.GetSequence(1, sequence);
    EXPECT_STREQ(sequence.name, "abcdefghijklmno");
}

struct GLCommandCase {
    const char* what;
    std::vector<formats::MD2FileGLCommand> commands;
    bool terminate;
    int32_t numGLCommands;   // -1: as written
    formats::Bytes appended; // added to the end of the file
    size_t cutBytes;         // then removed from its end
    std::vector<GLenum> primitives;
};

TEST(MD2LoaderTest, GLCommandListEndsAtZeroOrAtTheEndOfTheSource)
{
    const formats::MD2FileGLCommand strip = {false, {{0, 0, 0}, {1, 0, 1}, {0, 1, 3}}};
    const formats::MD2FileGLCommand fan = {true, {{0, 0, 0}, {1, 0, 1}, {1, 1, 2}, {0, 1, 3}}};
    const GLCommandCase cases[] = {
        {"strip then fan", {strip, fan}, true, -1, {}, 0, {GL_TRIANGLE_STRIP, GL_TRIANGLE_FAN}},
        {"the header's word count is no bound", {strip, fan}, true, 1, {}, 0, {GL_TRIANGLE_STRIP, GL_TRIANGLE_FAN}},
        {"no terminating 0 before the end", {strip, fan}, false, -1, {}, 0, {GL_TRIANGLE_STRIP, GL_TRIANGLE_FAN}},
        {"a count cut short ends the list", {strip, fan}, false, -1, {7, 0}, 0, {GL_TRIANGLE_STRIP, GL_TRIANGLE_FAN}},
        // A command whose records run past the end leaves the list to the triangles.
        {"records running past the end", {strip, fan}, false, -1, {}, 12, {}},
        {"a count of -2147483648", {strip}, false, -1, {0, 0, 0, 0x80}, 0, {}},
        {"a word count of 0 reads no list", {strip, fan}, true, 0, {}, 0, {}},
    };
    for (const GLCommandCase& c : cases) {
        formats::MD2File file = SquareModel({"a"});
        file.glCommands = c.commands;
        file.terminateGLCommands = c.terminate;
        formats::Bytes bytes = formats::WriteMD2(file);
        if (c.numGLCommands >= 0)
            md2test::PatchInt32(bytes, formats::kMD2NumGLCommands, c.numGLCommands);
        bytes.insert(bytes.end(), c.appended.begin(), c.appended.end());
        bytes.resize(bytes.size() - c.cutBytes);

        ondo::MD2Model model;
        ASSERT_EQ(Load(model, bytes), 1) << c.what;
        EXPECT_EQ(model.DrawsGLCommands(), !c.primitives.empty()) << c.what;
        ASSERT_EQ(model.GetGLCommands().size(), c.primitives.size()) << c.what;
        for (size_t i = 0; i < c.primitives.size(); ++i)
            EXPECT_EQ(model.GetGLCommands()[i].primitive, c.primitives[i]) << c.what << ", command " << i;
    }
}

TEST(MD2LoaderTest, FanKeepsItsRecordsAsStored)
{
    formats::MD2File file = SquareModel({"a"});
    file.glCommands = {{true, {{0.25f, 0.5f, 3}, {0.75f, 1.0f, 2}, {0.125f, 0.0f, 1}}}};
    ondo::MD2Model model;
    ASSERT_EQ(Load(model, formats::WriteMD2(file)), 1);
    ASSERT_EQ(model.GetGLCommands().size(), 1u);
    const ondo::MD2GLCommand& command = model.GetGLCommands()[0];
    EXPECT_EQ(command.primitive, static_cast<GLenum>(GL_TRIANGLE_FAN));
    EXPECT_EQ(command.vertexIndices, (std::vector<int32_t>{3, 2, 1}));
    const std::vector<std::array<float, 2>> texCoords = {{0.25f, 0.5f}, {0.75f, 1.0f}, {0.125f, 0.0f}};
    EXPECT_EQ(command.texCoords, texCoords);
}

TEST(MD2LoaderTest, QueriesOutsideTheFramesWriteNothing)
{
    ondo::MD2Model model;
    ASSERT_EQ(Load(model, formats::WriteMD2(SquareModel({"a", "b"}))), 1);
    char name[17] = "untouched";
    model.GetFrameName(2, name);
    EXPECT_STREQ(name, "");

    float min[3] = {7, 7, 7};
    float max[3] = {8, 8, 8};
    model.GetBounds(2, min, max);
    EXPECT_EQ(min[0], 7.0f);
    EXPECT_EQ(max[2], 8.0f);
}

TEST(MD2LoaderTest, BoundsOfAFrame)
{
    ondo::MD2Model model;
    ASSERT_EQ(Load(model, formats::WriteMD2(SquareModel({"a", "b"}))), 1);
    float min[3];
    float max[3];
    model.GetBounds(1, min, max);
    EXPECT_EQ(min[0], 10.0f);
    EXPECT_EQ(max[0], 20.0f);
    EXPECT_EQ(min[1], 0.0f);
    EXPECT_EQ(max[1], 10.0f);
    EXPECT_EQ(min[2], 0.0f);
    EXPECT_EQ(max[2], 0.0f);
}

TEST(MD2LoaderTest, BoundsWithoutVerticesAreTheStartValues)
{
    formats::MD2File file = SquareModel({"a"});
    file.numVertices = 0;
    file.triangles.clear();
    file.glCommands.clear();
    file.frames[0].vertices.clear();
    ondo::MD2Model model;
    ASSERT_EQ(Load(model, formats::WriteMD2(file)), 1);
    float min[3];
    float max[3];
    model.GetBounds(0, min, max);
    EXPECT_EQ(min[1], 3.4028235e38f);
    EXPECT_EQ(max[1], -3.4028235e38f);
}

TEST(MD2LoaderTest, ZeroCountsAreLegal)
{
    struct Case {
        const char* what;
        void (*strip)(formats::MD2File&);
    } const cases[] = {
        {"no frames", [](formats::MD2File& m) { m.frames.clear(); }},
        {"no triangles", [](formats::MD2File& m) { m.triangles.clear(); }},
        {"no GL commands",
         [](formats::MD2File& m) {
             m.glCommands.clear();
             m.terminateGLCommands = false;
         }},
        {"no skins", [](formats::MD2File& m) { m.skins.clear(); }},
        {"nothing but the header",
         [](formats::MD2File& m) {
             m = formats::MD2File();
             m.terminateGLCommands = false;
         }},
    };
    for (const Case& c : cases) {
        formats::MD2File file = SquareModel({"idle1", "idle2"});
        c.strip(file);
        ondo::MD2Model model;
        EXPECT_EQ(Load(model, formats::WriteMD2(file)), 1) << c.what;
        EXPECT_EQ(model.GetFrameCount(), file.frames.size()) << c.what;
        EXPECT_EQ(model.GetSequenceCount(), file.frames.empty() ? 0u : 1u) << c.what;
    }
}

TEST(MD2LoaderTest, LoadingTwiceEqualsLoadingOnceAndKeepsTheLightingFlag)
{
    const formats::Bytes bytes = formats::WriteMD2(SquareModel({"run1", "run2", "jump1"}));
    ondo::MD2Model once;
    ASSERT_EQ(Load(once, bytes), 1);
    ondo::MD2Model twice;
    twice.SetLighting(0);
    ASSERT_EQ(Load(twice, bytes), 1);
    ASSERT_EQ(Load(twice, bytes), 1);

    EXPECT_EQ(twice.lightingEnabled, 0u);
    EXPECT_EQ(std::memcmp(&once.header, &twice.header, sizeof once.header), 0);
    EXPECT_EQ(twice.GetSequenceCount(), once.GetSequenceCount());
    EXPECT_EQ(twice.GetGLCommands().size(), once.GetGLCommands().size());
    for (uint32_t f = 0; f < once.GetFrameCount(); ++f)
        EXPECT_EQ(std::memcmp(once.GetFrames()[f].vertices.get(), twice.GetFrames()[f].vertices.get(),
                              4 * sizeof(ondo::MD2Vertex)),
                  0);
}

TEST(MD2LoaderTest, ClearEmptiesTheModel)
{
    ondo::MD2Model model;
    ASSERT_EQ(Load(model, formats::WriteMD2(SquareModel({"a"}))), 1);
    model.SetLighting(0);
    model.Clear();
    EXPECT_EQ(model.GetFrameCount(), 0u);
    EXPECT_EQ(model.GetSequenceCount(), 0u);
    EXPECT_TRUE(model.GetGLCommands().empty());
    EXPECT_EQ(model.header.numVertices, 0);
    EXPECT_EQ(model.GetFrames(), nullptr);
    EXPECT_EQ(model.lightingEnabled, 0u);
}

TEST(MD2LoaderTest, ModelKeepsNoPointerIntoTheBytesItLoaded)
{
    formats::Bytes bytes = formats::WriteMD2(SquareModel({"a1", "a2"}));
    ondo::MD2Model model;
    ASSERT_EQ(Load(model, bytes), 1);
    std::fill(bytes.begin(), bytes.end(), 0xFF);
    EXPECT_EQ(FrameName(model, 1), "a2");
    EXPECT_EQ(model.GetFrames()[1].vertices[2].position[0], 20.0f);
    EXPECT_STREQ(model.GetSkins()[0], "models/square/skin.pcx");
    EXPECT_EQ(model.GetGLCommands()[0].vertexIndices[3], 2);
}

} // namespace
