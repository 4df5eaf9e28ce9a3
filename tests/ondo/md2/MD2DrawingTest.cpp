// Drawing a frame, captured with OpenGL's feedback mode: window coordinates
// equal scene x and y under the orthographic projection set up here.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "ondo/md2/MD2Animator.h"
#include "tests/ondo/md2/MD2Fixtures.h"
#include "tests/support/GLContext.h"

namespace {

using testsupport::FeedbackPolygon;
using testsupport::FeedbackVertex;

class MD2DrawingTest : public testsupport::GLContextTest {
protected:
    void SetUp() override
    {
        testsupport::GLContextTest::SetUp();
        glViewport(0, 0, 256, 256);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0, 256, 0, 256, -100, 100);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    }

    void LoadAndBind(const formats::Bytes& bytes)
    {
        ASSERT_EQ(md2test::Load(model, bytes), 1);
        animator.Bind(&model);
    }

    std::vector<FeedbackPolygon> Drawn()
    {
        return testsupport::CaptureFeedback([&] { animator.Draw(); });
    }

    // The square model with its GL command count set to 0, drawn.
    std::vector<FeedbackPolygon> DrawnWithoutGLCommands()
    {
        formats::Bytes bytes = formats::WriteMD2(md2test::SquareModel({"a"}));
        md2test::PatchInt32(bytes, formats::kMD2NumGLCommands, 0);
        LoadAndBind(bytes);
        return Drawn();
    }

    ondo::MD2Model model;
    ondo::MD2Animator animator;
};

// A polygon's corners as (x, y) pairs, sorted, for comparing strips whose
// vertex order within a triangle OpenGL may choose.
// The polygon's vertex at the window position, or null when it has none there.
const FeedbackVertex* VertexAt(const FeedbackPolygon& polygon, float x, float y)
{
    for (const FeedbackVertex& v : polygon.vertices) {
        if (v.x == x && v.y == y)
            return &v;
    }
    return nullptr;
}

std::vector<std::pair<float, float>> Corners(const FeedbackPolygon& polygon)
{
    std::vector<std::pair<float, float>> corners;
    for (const FeedbackVertex& v : polygon.vertices)
        corners.push_back({v.x, v.y});
    std::sort(corners.begin(), corners.end());
    return corners;
}

TEST_F(MD2DrawingTest, GLCommandsDrawAsStripsAndFans)
{
    formats::MD2File file = md2test::SquareModel({"a"});
    file.glCommands = {{false, {{0, 0, 0}, {1, 0, 1}, {0, 1, 3}, {1, 1, 2}}},
                       {true, {{0.5f, 0.25f, 0}, {0, 0, 1}, {0, 0, 2}, {0, 0, 3}}}};
    LoadAndBind(formats::WriteMD2(file));
    const auto polygons = Drawn();
    ASSERT_EQ(polygons.size(), 4u);
    using Corner = std::pair<float, float>;
    EXPECT_EQ(Corners(polygons[0]), (std::vector<Corner>{{0, 0}, {0, 10}, {10, 0}}));
    EXPECT_EQ(Corners(polygons[1]), (std::vector<Corner>{{0, 10}, {10, 0}, {10, 10}}));
    EXPECT_EQ(Corners(polygons[2]), (std::vector<Corner>{{0, 0}, {10, 0}, {10, 10}}));
    EXPECT_EQ(Corners(polygons[3]), (std::vector<Corner>{{0, 0}, {0, 10}, {10, 10}}));
    // Texture coordinates are the stored floats; the strip's vertex (10, 10) has (1, 1).
    const FeedbackVertex* stripCorner = VertexAt(polygons[1], 10, 10);
    ASSERT_NE(stripCorner, nullptr);
    EXPECT_EQ(stripCorner->texS, 1.0f);
    EXPECT_EQ(stripCorner->texT, 1.0f);
    const FeedbackVertex* fanCentre = VertexAt(polygons[2], 0, 0);
    ASSERT_NE(fanCentre, nullptr);
    EXPECT_EQ(fanCentre->texS, 0.5f);
    EXPECT_EQ(fanCentre->texT, 0.25f);
}

TEST_F(MD2DrawingTest, WithoutGLCommandsTrianglesDrawWithTexelsOverSkinSize)
{
    const auto polygons = DrawnWithoutGLCommands();
    ASSERT_EQ(polygons.size(), 2u);
    const struct {
        float x, y, s, t;
    } expected[2][3] = {{{0, 0, 0, 0}, {10, 0, 1, 0}, {10, 10, 1, 1}}, {{0, 0, 0, 0}, {10, 10, 1, 1}, {0, 10, 0, 1}}};
    for (int p = 0; p < 2; ++p) {
        ASSERT_EQ(polygons[p].vertices.size(), 3u);
        for (int k = 0; k < 3; ++k) {
            const FeedbackVertex& v = polygons[p].vertices[k];
            EXPECT_EQ(v.x, expected[p][k].x) << "triangle " << p << ", corner " << k;
            EXPECT_EQ(v.y, expected[p][k].y) << "triangle " << p << ", corner " << k;
            EXPECT_EQ(v.texS, expected[p][k].s) << "triangle " << p << ", corner " << k;
            EXPECT_EQ(v.texT, expected[p][k].t) << "triangle " << p << ", corner " << k;
        }
    }
}

// Every vertex of what was drawn: position and texture coordinates.
std::vector<std::array<float, 5>> Sent(const std::vector<FeedbackPolygon>& polygons)
{
    std::vector<std::array<float, 5>> sent;
    for (const FeedbackPolygon& polygon : polygons)
        for (const FeedbackVertex& v : polygon.vertices)
            sent.push_back({v.x, v.y, v.z, v.texS, v.texT});
    return sent;
}

TEST_F(MD2DrawingTest, UndrawableGLCommandListDrawsAsAFileWithoutCommands)
{
    const auto triangles = DrawnWithoutGLCommands();
    ASSERT_EQ(triangles.size(), 2u);

    for (const md2test::UndrawableList& c : md2test::UndrawableGLCommandLists()) {
        LoadAndBind(c.bytes);
        const auto polygons = Drawn();
        EXPECT_EQ(polygons.size(), 2u) << c.what;
        EXPECT_EQ(Sent(polygons), Sent(triangles)) << c.what;
    }
}

TEST_F(MD2DrawingTest, ZeroSkinSizeGivesFiniteTextureCoordinates)
{
    formats::MD2File file = md2test::SquareModel({"a"});
    file.skinWidth = 0;
    file.skinHeight = 0;
    file.glCommands.clear();
    file.terminateGLCommands = false;
    LoadAndBind(formats::WriteMD2(file));
    const auto polygons = Drawn();
    ASSERT_EQ(polygons.size(), 2u);
    for (const FeedbackPolygon& polygon : polygons) {
        for (const FeedbackVertex& v : polygon.vertices) {
            EXPECT_TRUE(std::isfinite(v.texS));
            EXPECT_TRUE(std::isfinite(v.texT));
        }
    }
}

TEST_F(MD2DrawingTest, FrameDrawnFollowsTheInterpolationSwitch)
{
    LoadAndBind(formats::WriteMD2(md2test::SquareModel({"a1", "a2", "a3"})));
    const struct {
        uint32_t interpolate;
        float leftEdge; // x of the square's left edge
    } cases[] = {{0, 10.0f}, {1, 15.0f}};
    for (const auto& c : cases) {
        ASSERT_EQ(animator.Interpolate(1, 2, 0.5f), 1);
        animator.SetInterpolate(c.interpolate);
        const auto polygons = Drawn();
        ASSERT_FALSE(polygons.empty());
        float left = 1e9f;
        for (const FeedbackPolygon& polygon : polygons)
            for (const FeedbackVertex& v : polygon.vertices)
                left = std::min(left, v.x);
        EXPECT_EQ(left, c.leftEdge) << "interpolate " << c.interpolate;
    }
}

TEST_F(MD2DrawingTest, NothingIsDrawnWithoutAModelOrFrames)
{
    EXPECT_TRUE(Drawn().empty()) << "never bound";

    LoadAndBind(formats::WriteMD2(md2test::SquareModel({"a"})));
    animator.Bind(nullptr);
    EXPECT_TRUE(Drawn().empty()) << "unbound again";

    LoadAndBind(formats::WriteMD2(md2test::SquareModel({})));
    EXPECT_TRUE(Drawn().empty()) << "model without frames";
}

// The header announces commands, but the model would be invisible without its triangles.
TEST_F(MD2DrawingTest, AnnouncedButEmptyCommandListDrawsTheTriangles)
{
    formats::MD2File file = md2test::SquareModel({"a"});
    file.glCommands.clear(); // the list is the closing 0 alone, one word
    LoadAndBind(formats::WriteMD2(file));
    ASSERT_GT(model.header.numGLCommands, 0);
    const auto polygons = Drawn();
    ASSERT_EQ(polygons.size(), 2u);
    for (const FeedbackPolygon& polygon : polygons)
        EXPECT_EQ(polygon.vertices.size(), 3u);
}

} // namespace
