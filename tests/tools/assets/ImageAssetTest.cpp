// The skins, the floor and the icon: headers as documented, read by
// ImageMagick with the expected size, planes and depth and with exactly the
// generator's pixels, a floor that tiles without a seam, and the icon's
// true-colour form for desktop themes.
#include <gtest/gtest.h>

#include "tests/tools/assets/AssetFiles.h"
#include "tools/assets/Character.h"
#include "tools/assets/Floor.h"
#include "tools/assets/Icon.h"
#include "tools/assets/ModelSkin.h"
#include "tools/assets/Weapon.h"
#include "tools/assets/WeaponSkin.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {

using assettest::Bytes;
using assettest::Reader;

struct PcxCase {
    const char* file;
    int width, height, planes;
    bool palette;
};

const PcxCase kPcx[] = {
    {"floor.pcx", 128, 128, 3, false},
    {"model.pcx", 256, 256, 1, true},
    {"weapon.pcx", 256, 256, 1, true},
};

TEST(ImageAssetTest, PcxHeadersDescribeTheImages)
{
    for (const PcxCase& c : kPcx) {
        SCOPED_TRACE(c.file);
        Bytes bytes = assettest::Committed(c.file);
        Reader r(bytes);
        EXPECT_EQ(r.Byte(0), 10); // manufacturer
        EXPECT_EQ(r.Byte(1), 5);  // version
        EXPECT_EQ(r.Byte(2), 1);  // run-length encoded
        EXPECT_EQ(r.Byte(3), 8);  // bits per pixel in a plane
        EXPECT_EQ(r.Word(8) - r.Word(4) + 1, c.width);
        EXPECT_EQ(r.Word(10) - r.Word(6) + 1, c.height);
        EXPECT_EQ(r.Byte(65), c.planes);
        EXPECT_EQ(r.Word(66), c.width); // bytes per line: even widths need no padding
        if (c.palette) {
            ASSERT_GT(bytes.size(), 128u + 769u);
            EXPECT_EQ(bytes[bytes.size() - 769], 12) << "palette marker";
        }
        EXPECT_FALSE(r.overrun);
    }
}

#ifndef _WIN32
// Output of an ImageMagick command, empty when it cannot run.
std::string RunCommand(const std::string& command)
{
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return out;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        out.append(buffer, n);
    pclose(pipe);
    return out;
}

bool HaveImageMagick() { return std::system("identify -version > /dev/null 2>&1") == 0; }

TEST(ImageAssetTest, ImageMagickReadsEveryImageWithItsSizeAndPlanes)
{
    if (!HaveImageMagick())
        GTEST_SKIP() << "ImageMagick's identify is not installed";
    // Per image: width, height, depth and storage class, which is DirectClass
    // for three colour planes and PseudoClass for indices into a palette.
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"floor.pcx", {"128 128 8 DirectClass"}},
        {"model.pcx", {"256 256 8 PseudoClass"}},
        {"weapon.pcx", {"256 256 8 PseudoClass"}},
        {"md2stage.ico", {"32 32 8", "16 16 8"}},
    };
    for (const auto& [file, expected] : cases) {
        std::string out = RunCommand("identify -format '%w %h %z %r\\n' '" + assettest::CommittedPath(file) + "' 2>&1");
        std::vector<std::string> lines;
        for (size_t start = 0, end; (end = out.find('\n', start)) != std::string::npos; start = end + 1)
            lines.push_back(out.substr(start, end - start));
        ASSERT_EQ(lines.size(), expected.size()) << file << ": " << out;
        for (size_t i = 0; i < lines.size(); ++i)
            EXPECT_EQ(lines[i].compare(0, expected[i].size(), expected[i]), 0) << file << ": " << lines[i];
    }
}

std::vector<uint8_t> RgbOfIndexed(const formats::PcxImage& image)
{
    std::vector<uint8_t> rgb;
    for (uint8_t index : image.pixels)
        for (int k = 0; k < 3; ++k)
            rgb.push_back(image.palette[index * 3 + k]);
    return rgb;
}

TEST(ImageAssetTest, ImageMagickDecodesTheGeneratorsPixels)
{
    if (!HaveImageMagick())
        GTEST_SKIP() << "ImageMagick's convert is not installed";
    const std::pair<const char*, std::vector<uint8_t>> cases[] = {
        {"floor.pcx", assets::BuildFloor().pixels},
        {"model.pcx", RgbOfIndexed(assets::BuildModelSkin(assets::BuildCharacter()))},
        {"weapon.pcx", RgbOfIndexed(assets::BuildWeaponSkin(assets::BuildSword()))},
    };
    for (const auto& [file, expected] : cases) {
        std::string out = RunCommand("convert '" + assettest::CommittedPath(file) + "' -depth 8 rgb:-");
        ASSERT_EQ(out.size(), expected.size()) << file;
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), reinterpret_cast<const uint8_t*>(out.data())))
            << file << " decodes to other pixels";
    }
}
#endif

// The texture repeats 4 x 4 times on the floor: the pattern beyond each edge
// of the tile (which the generator can paint) must be the tile itself again.
TEST(ImageAssetTest, FloorPatternRunsOnAcrossTheTileEdges)
{
    const int n = assets::kFloorSize;
    int mismatches = 0;
    for (int along = 0; along < n; ++along) {
        for (int depth = -8; depth < 8; ++depth) {
            const int inside = (depth + n) % n;
            mismatches += assets::FloorTexel(n + depth, along) != assets::FloorTexel(inside, along);
            mismatches += assets::FloorTexel(along, n + depth) != assets::FloorTexel(along, inside);
            mismatches += assets::FloorTexel(depth - n, along) != assets::FloorTexel(inside, along);
        }
    }
    EXPECT_EQ(mismatches, 0);
}

TEST(ImageAssetTest, IconGroupHoldsBothSizesIn256Colours)
{
    Bytes bytes = assettest::Committed("md2stage.ico");
    Reader r(bytes);
    EXPECT_EQ(r.Word(0), 0);
    EXPECT_EQ(r.Word(2), 1); // icon
    ASSERT_EQ(r.Word(4), 2);
    const int sizes[] = {32, 16};
    for (int i = 0; i < 2; ++i) {
        size_t entry = 6 + 16 * i;
        EXPECT_EQ(r.Byte(entry), sizes[i]);
        EXPECT_EQ(r.Byte(entry + 1), sizes[i]);
        uint32_t offset = r.At<uint32_t>(entry + 12);
        EXPECT_EQ(r.Int(offset + 4), sizes[i]);     // BITMAPINFOHEADER width
        EXPECT_EQ(r.Int(offset + 8), 2 * sizes[i]); // colour and mask rows
        EXPECT_EQ(r.Word(offset + 14), 8);          // bits per pixel
    }
    EXPECT_FALSE(r.overrun);
}

// The PNG icons of the desktop themes are the same head as the .ico: at the
// .ico's sizes a pixel is opaque in one exactly where it is in the other.
TEST(ImageAssetTest, TrueColourIconCoversThePixelsTheIcoMaskShows)
{
    for (const formats::IconImage& ico : assets::BuildIconImages()) {
        SCOPED_TRACE(ico.width);
        std::vector<uint8_t> rgba = assets::BuildIconRgba(ico.width);
        ASSERT_EQ(rgba.size(), ico.mask.size() * 4);
        int differing = 0;
        for (size_t i = 0; i < ico.mask.size(); ++i) {
            differing += (rgba[i * 4 + 3] >= 128) != (ico.mask[i] == 0);
        }
        EXPECT_EQ(differing, 0);
    }
}

TEST(ImageAssetTest, LargeTrueColourIconIsAHeadOnAClearBackground)
{
    const int size = 256;
    std::vector<uint8_t> rgba = assets::BuildIconRgba(size);
    ASSERT_EQ(rgba.size(), size_t{size} * size * 4);
    auto alpha = [&](int x, int y) { return rgba[(static_cast<size_t>(y) * size + x) * 4 + 3]; };
    for (auto [x, y] : {std::pair{0, 0}, {size - 1, 0}})
        EXPECT_EQ(alpha(x, y), 0) << x << "," << y;
    EXPECT_EQ(alpha(size / 2, size / 2), 255); // the face
    int opaque = 0, partial = 0;
    for (size_t i = 3; i < rgba.size(); i += 4) {
        opaque += rgba[i] == 255;
        partial += rgba[i] > 0 && rgba[i] < 255;
    }
    EXPECT_GT(opaque, size * size / 3);
    EXPECT_GT(partial, 0) << "edges are smoothed";
}

} // namespace
