// The default model and weapon: well-formed files with the expected counts,
// every index in range, GL commands that draw exactly the triangle list,
// outward normals, and the weapon in the right hand in all of its frames.
#include <gtest/gtest.h>

#include "tests/tools/assets/ParsedMD2.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <tuple>

namespace {

using assettest::ParsedMD2;

struct Expected {
    const char* file;
    int frames, verticesAbout, triangles;
};

void PrintTo(const Expected& e, std::ostream* out) { *out << e.file; }

const Expected kModels[] = {
    {"model.md2", 164, 300, 588},
    {"weapon.md2", 147, 87, 174},
};

class MD2AssetTest : public ::testing::TestWithParam<Expected> {
protected:
    void SetUp() override { file = assettest::ParseMD2(assettest::Committed(GetParam().file)); }
    ParsedMD2 file;
};

TEST_P(MD2AssetTest, HeaderDescribesTheFile)
{
    EXPECT_FALSE(file.truncated);
    EXPECT_EQ(file.ident, 0x32504449); // "IDP2"
    EXPECT_EQ(file.version, 8);
    EXPECT_EQ(file.skinWidth, 256);
    EXPECT_EQ(file.skinHeight, 256);
    EXPECT_EQ(file.frameSize, 40 + 4 * file.numVertices);
    EXPECT_EQ(file.numSkins, 1);
    EXPECT_EQ(static_cast<size_t>(file.offsetEnd), file.fileSize);
    // Blocks back to back in the documented order.
    EXPECT_EQ(file.offsetSkins, 68);
    EXPECT_EQ(file.offsetTexCoords, file.offsetSkins + 64 * file.numSkins);
    EXPECT_EQ(file.offsetTriangles, file.offsetTexCoords + 4 * file.numTexCoords);
    EXPECT_EQ(file.offsetFrames, file.offsetTriangles + 12 * file.numTriangles);
    EXPECT_EQ(file.offsetGLCommands, file.offsetFrames + file.frameSize * file.numFrames);
    EXPECT_TRUE(file.glTerminated);
    EXPECT_EQ(file.numGLCommands, file.glWords);
    EXPECT_EQ(static_cast<size_t>(file.offsetGLCommands + 4 * file.glWords), file.fileSize);
}

TEST_P(MD2AssetTest, HasTheDefaultCounts)
{
    const Expected& e = GetParam();
    EXPECT_EQ(file.numFrames, e.frames);
    EXPECT_EQ(file.numTriangles, e.triangles);
    EXPECT_NEAR(file.numVertices, e.verticesAbout, e.verticesAbout / 10.0);
}

TEST_P(MD2AssetTest, EveryIndexIsInRange)
{
    for (const auto& t : file.triangles) {
        for (int k = 0; k < 3; ++k) {
            EXPECT_GE(t.vertex[k], 0);
            EXPECT_LT(t.vertex[k], file.numVertices);
            EXPECT_GE(t.texCoord[k], 0);
            EXPECT_LT(t.texCoord[k], file.numTexCoords);
        }
    }
    for (const auto& st : file.texCoords) {
        EXPECT_TRUE(st[0] >= 0 && st[0] <= file.skinWidth && st[1] >= 0 && st[1] <= file.skinHeight)
            << st[0] << ", " << st[1];
    }
    for (const auto& c : file.glCommands) {
        EXPECT_GE(c.vertices.size(), 3u);
        for (const auto& v : c.vertices) {
            EXPECT_GE(v.vertex, 0);
            EXPECT_LT(v.vertex, file.numVertices);
            EXPECT_TRUE(v.s >= 0 && v.s <= 1 && v.t >= 0 && v.t <= 1) << v.s << ", " << v.t;
        }
    }
}

TEST_P(MD2AssetTest, EveryVertexBelongsToATriangle)
{
    std::vector<bool> used(file.numVertices, false);
    for (const auto& t : file.triangles)
        for (int k = 0; k < 3; ++k)
            used[t.vertex[k]] = true;
    EXPECT_EQ(std::count(used.begin(), used.end(), false), 0);
}

// A triangle as (vertex, s, t) corners, rotated to start at its least corner
// so that equal triangles with the same winding compare equal.
using Corner = std::tuple<int32_t, float, float>;
using Tri = std::array<Corner, 3>;

Tri Canonical(Tri t)
{
    auto least = std::min_element(t.begin(), t.end());
    std::rotate(t.begin(), least, t.end());
    return t;
}

TEST_P(MD2AssetTest, GLCommandsDrawExactlyTheTriangleList)
{
    std::multiset<Tri> listed, commanded;
    for (const auto& t : file.triangles) {
        Tri tri;
        for (int k = 0; k < 3; ++k) {
            const auto& st = file.texCoords[t.texCoord[k]];
            tri[k] = {t.vertex[k], st[0] / float(file.skinWidth), st[1] / float(file.skinHeight)};
        }
        listed.insert(Canonical(tri));
    }
    for (const auto& c : file.glCommands) {
        auto corner = [&](size_t i) {
            const auto& v = c.vertices[i];
            return Corner{v.vertex, v.s, v.t};
        };
        for (size_t i = 2; i < c.vertices.size(); ++i) {
            Tri tri;
            if (c.fan)
                tri = {corner(0), corner(i - 1), corner(i)};
            else if (i % 2 == 0)
                tri = {corner(i - 2), corner(i - 1), corner(i)};
            else // odd triangles of a strip are wound the other way round
                tri = {corner(i - 1), corner(i - 2), corner(i)};
            commanded.insert(Canonical(tri));
        }
    }
    EXPECT_EQ(commanded.size(), listed.size());
    EXPECT_TRUE(commanded == listed) << "the GL commands do not draw the triangle list";
}

TEST_P(MD2AssetTest, FrameNamesAreShortAndNumbered)
{
    std::set<std::string> names;
    for (const auto& f : file.frames) {
        std::string name = f.Name();
        EXPECT_GE(name.size(), 3u);
        EXPECT_LE(name.size(), 16u);
        EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(name.back()))) << name;
        names.insert(name);
    }
    EXPECT_EQ(names.size(), file.frames.size()) << "frame names repeat";
}

// With the loader's normal (P2 - P1) x (P2 - P0), the sum of n . P0 over the
// triangles of closed parts is six times their volume when the normals point
// outwards, and negative when the winding is reversed.
TEST_P(MD2AssetTest, NormalsPointOutwardsInEveryFrame)
{
    for (const auto& frame : file.frames) {
        double sum = 0;
        for (const auto& t : file.triangles) {
            auto p0 = frame.Position(t.vertex[0]), p1 = frame.Position(t.vertex[1]), p2 = frame.Position(t.vertex[2]);
            double u[3], v[3];
            for (int k = 0; k < 3; ++k) {
                u[k] = p2[k] - p0[k];
                v[k] = p2[k] - p1[k];
            }
            double n[3] = {v[1] * u[2] - v[2] * u[1], v[2] * u[0] - v[0] * u[2], v[0] * u[1] - v[1] * u[0]};
            sum += n[0] * p0[0] + n[1] * p0[1] + n[2] * p0[2];
        }
        EXPECT_GT(sum, 0) << frame.Name();
    }
}

INSTANTIATE_TEST_SUITE_P(DefaultModels, MD2AssetTest, ::testing::ValuesIn(kModels), [](const auto& model) {
    std::string file = model.param.file;
    return file.substr(0, file.find('.'));
});

// ---- the weapon and the model together ----

class WeaponInHandTest : public ::testing::Test {
protected:
    ParsedMD2 model = assettest::ParseMD2(assettest::Committed("model.md2"));
    ParsedMD2 weapon = assettest::ParseMD2(assettest::Committed("weapon.md2"));
};

TEST_F(WeaponInHandTest, WeaponFramesAreTheModelsFirstFrames)
{
    ASSERT_LE(weapon.frames.size(), model.frames.size());
    for (size_t i = 0; i < weapon.frames.size(); ++i)
        EXPECT_EQ(weapon.frames[i].Name(), model.frames[i].Name());
}

// Distance in file units from the weapon to the nearest point of the model,
// and that point's index.
std::pair<double, int> Gap(const ParsedMD2::Frame& weapon, const ParsedMD2::Frame& model)
{
    double best = 1e30;
    int nearest = -1;
    for (size_t w = 0; w < weapon.vertices.size(); ++w) {
        auto a = weapon.Position(w);
        for (size_t m = 0; m < model.vertices.size(); ++m) {
            auto b = model.Position(m);
            double d = std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                                 (a[2] - b[2]) * (a[2] - b[2]));
            if (d < best) {
                best = d;
                nearest = static_cast<int>(m);
            }
        }
    }
    return {best, nearest};
}

TEST_F(WeaponInHandTest, TheGripStaysInTheSameHandInEveryFrame)
{
    auto [gap0, hand] = Gap(weapon.frames[0], model.frames[0]);
    // Frame 0 faces +X with the character's right side towards -Y.
    EXPECT_LT(model.frames[0].Position(hand)[1], 0) << "the weapon is not on the right";
    EXPECT_LT(gap0, 1.5);
    for (size_t i = 0; i < weapon.frames.size(); ++i) {
        auto [gap, nearest] = Gap(weapon.frames[i], model.frames[i]);
        EXPECT_LT(gap, 1.5) << weapon.frames[i].Name();
        // The model vertex that holds the weapon moves with it: it is still near
        // the vertex that held it in frame 0.
        auto h = model.frames[i].Position(hand), n = model.frames[i].Position(nearest);
        double d =
            std::sqrt((h[0] - n[0]) * (h[0] - n[0]) + (h[1] - n[1]) * (h[1] - n[1]) + (h[2] - n[2]) * (h[2] - n[2]));
        EXPECT_LT(d, 6.0) << weapon.frames[i].Name();
    }
}

} // namespace
