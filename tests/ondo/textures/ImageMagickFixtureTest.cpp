// The decoders against files written by a third-party encoder, ImageMagick
// (data/regenerate.sh): the decoded pixels, expanded through the palette
// where there is one, must equal what ImageMagick itself decodes.
#include <gtest/gtest.h>

#include <string>

#include "tests/ondo/textures/DecodeHelpers.h"
#include "ondo/textures/BmpLoader.h"
#include "ondo/textures/PcxLoader.h"

const std::vector<unsigned char>& EmbeddedFile(const char* name);

namespace {

// Red, green, blue per pixel (and alpha at 32 bits), from the decoded
// blue-green-red(-alpha) pixels or through the palette.
std::vector<BYTE> ToRgb(const texturetest::Decoded& decoded)
{
    std::vector<BYTE> rgb;
    const size_t pixels = static_cast<size_t>(decoded.size.width) * decoded.size.height;
    const size_t bytesPerPixel = decoded.bitsPerPixel / 8;
    for (size_t p = 0; p < pixels; ++p) {
        const BYTE* bgr =
            decoded.bitsPerPixel == 8 ? &decoded.palette.at(4 * decoded.pixels[p]) : &decoded.pixels[bytesPerPixel * p];
        rgb.insert(rgb.end(), {bgr[2], bgr[1], bgr[0]});
        if (bytesPerPixel == 4)
            rgb.push_back(bgr[3]);
    }
    return rgb;
}

struct Fixture {
    const char* file;
    DWORD bitsPerPixel;
    int width, height;
};

// What ImageMagick decodes from a fixture: <file>.rgba at 32 bits, else <file>.rgb.
const std::vector<unsigned char>& ImageMagickDecoding(const Fixture& fixture)
{
    return EmbeddedFile((std::string(fixture.file) + (fixture.bitsPerPixel == 32 ? ".rgba" : ".rgb")).c_str());
}

// The pixels with every alpha at 255.
std::vector<unsigned char> Opaque(std::vector<unsigned char> rgba)
{
    for (size_t i = 3; i < rgba.size(); i += 4)
        rgba[i] = 255;
    return rgba;
}

enum class Alpha { AsImageMagick, Opaque };

void CheckAgainstImageMagick(ondo::TextureLoader& loader, const Fixture& fixture, Alpha alpha = Alpha::AsImageMagick)
{
    const std::vector<unsigned char>& bytes = EmbeddedFile(fixture.file);
    ASSERT_FALSE(bytes.empty()) << fixture.file;
    const auto decoded = texturetest::DecodeWith(loader, bytes);
    ASSERT_EQ(decoded.result, 1) << fixture.file;
    EXPECT_EQ(decoded.bitsPerPixel, fixture.bitsPerPixel) << fixture.file;
    EXPECT_EQ(decoded.size.width, fixture.width) << fixture.file;
    EXPECT_EQ(decoded.size.height, fixture.height) << fixture.file;
    const std::vector<unsigned char>& expected = ImageMagickDecoding(fixture);
    ASSERT_FALSE(expected.empty()) << fixture.file;
    EXPECT_EQ(ToRgb(decoded), alpha == Alpha::Opaque ? Opaque(expected) : expected) << fixture.file;
}

TEST(ImageMagickFixtureTest, PcxFilesDecodeAsImageMagickDecodesThem)
{
    const Fixture fixtures[] = {{"truecolor.pcx", 24, 14, 7}, {"palette.pcx", 8, 14, 7}};
    for (const Fixture& fixture : fixtures) {
        ondo::PcxLoader loader;
        CheckAgainstImageMagick(loader, fixture);
    }
}

// ImageMagick's palette PCX cut short: the byte 769 from the end, if there
// is one, is no longer the marker 12, and the last 768 bytes hold no palette.
TEST(ImageMagickFixtureTest, PcxFileCutShortIsRefused)
{
    const std::vector<unsigned char>& whole = EmbeddedFile("palette.pcx");
    ASSERT_GE(whole.size(), 128u + 769u);
    ASSERT_EQ(whole[whole.size() - 769], 12);
    for (size_t cut : {1, 2, 100, 768}) {
        const formats::Bytes bytes(whole.begin(), whole.end() - static_cast<std::ptrdiff_t>(cut));
        if (bytes.size() >= 769) {
            ASSERT_NE(bytes[bytes.size() - 769], 12) << "cut by " << cut;
        }
        ondo::PcxLoader loader;
        const auto decoded = texturetest::DecodeWith(loader, bytes);
        EXPECT_EQ(decoded.result, 0) << "cut by " << cut;
    }
}

TEST(ImageMagickFixtureTest, BmpFilesDecodeAsImageMagickDecodesThem)
{
    const Fixture fixtures[] = {{"truecolor.bmp", 24, 16, 7}, {"palette.bmp", 8, 16, 6}};
    for (const Fixture& fixture : fixtures) {
        ondo::BmpLoader loader;
        CheckAgainstImageMagick(loader, fixture);
    }
}

// The 32-bit little-endian field at offset in a bitmap's headers, or
// `missing` for a file too short to hold it.
uint32_t HeaderField(const std::vector<unsigned char>& bmp, size_t offset, uint32_t missing = 0)
{
    if (bmp.size() < offset + 4)
        return missing;
    return bmp[offset] | bmp[offset + 1] << 8 | bmp[offset + 2] << 16 | static_cast<uint32_t>(bmp[offset + 3]) << 24;
}

uint32_t InfoHeaderSize(const std::vector<unsigned char>& bmp) { return HeaderField(bmp, 14); }

// One picture, 7 pixels wide (padded rows at 24 bits), behind each of the
// three info headers ImageMagick writes; at 8 bits the palette follows the
// header at its own size.
TEST(ImageMagickFixtureTest, BmpInfoHeadersOfEverySizeAreSteppedOver)
{
    const struct {
        Fixture fixture;
        uint32_t infoHeaderSize;
    } cases[] = {
        {{"header40-24bit.bmp", 24, 7, 18}, 40},   {{"header108-24bit.bmp", 24, 7, 18}, 108},
        {{"header124-24bit.bmp", 24, 7, 18}, 124}, {{"header40-8bit.bmp", 8, 7, 18}, 40},
        {{"header108-8bit.bmp", 8, 7, 18}, 108},   {{"header124-8bit.bmp", 8, 7, 18}, 124},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(InfoHeaderSize(EmbeddedFile(c.fixture.file)), c.infoHeaderSize) << c.fixture.file;
        ondo::BmpLoader loader;
        CheckAgainstImageMagick(loader, c.fixture);
    }
    EXPECT_EQ(ImageMagickDecoding({"header40-8bit.bmp", 8, 7, 18}),
              ImageMagickDecoding({"header124-24bit.bmp", 24, 7, 18}))
        << "every fixture holds the same picture";
}

// Narrow widths, odd and even, whose stored rows carry 0 to 3 bytes of
// padding. ImageMagick reads alpha from the fourth byte of an uncompressed
// 32-bit bitmap, which the format leaves unused: ours is opaque.
TEST(ImageMagickFixtureTest, BmpRowsOfEveryWidthAreReadPastTheirPadding)
{
    const Fixture fixtures[] = {
        {"width1-8bit.bmp", 8, 1, 18},   {"width2-8bit.bmp", 8, 2, 18},   {"width3-8bit.bmp", 8, 3, 18},
        {"width5-8bit.bmp", 8, 5, 18},   {"width6-8bit.bmp", 8, 6, 18},   {"width1-24bit.bmp", 24, 1, 18},
        {"width2-24bit.bmp", 24, 2, 18}, {"width3-24bit.bmp", 24, 3, 18}, {"width5-24bit.bmp", 24, 5, 18},
        {"width6-24bit.bmp", 24, 6, 18}, {"width1-32bit.bmp", 32, 1, 18}, {"width2-32bit.bmp", 32, 2, 18},
        {"width3-32bit.bmp", 32, 3, 18}, {"width5-32bit.bmp", 32, 5, 18}, {"width6-32bit.bmp", 32, 6, 18},
    };
    for (const Fixture& fixture : fixtures) {
        ondo::BmpLoader loader;
        CheckAgainstImageMagick(loader, fixture, fixture.bitsPerPixel == 32 ? Alpha::Opaque : Alpha::AsImageMagick);
    }
}

uint32_t ColoursUsed(const std::vector<unsigned char>& bmp) { return HeaderField(bmp, 46, 0xFFFFFFFF); }

// ImageMagick's 256-entry palettes with colours used set to 0, which stands
// for the full palette of the depth: the same picture as with the count.
TEST(ImageMagickFixtureTest, BmpColoursUsedZeroReadsTheFullPalette)
{
    const struct {
        Fixture fixture;
        const char* withCount;
    } cases[] = {
        {{"colours-used-0-header40-8bit.bmp", 8, 7, 18}, "header40-8bit.bmp"},
        {{"colours-used-0-header124-8bit.bmp", 8, 7, 18}, "header124-8bit.bmp"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ColoursUsed(EmbeddedFile(c.fixture.file)), 0u) << c.fixture.file;
        ondo::BmpLoader loader;
        CheckAgainstImageMagick(loader, c.fixture);
        EXPECT_EQ(texturetest::DecodeWith(loader, EmbeddedFile(c.fixture.file)).palette.size(), 256u * 4)
            << c.fixture.file;
        EXPECT_EQ(ImageMagickDecoding(c.fixture), ImageMagickDecoding({c.withCount, 8, 7, 18})) << c.fixture.file;
    }
}

uint32_t Compression(const std::vector<unsigned char>& bmp) { return HeaderField(bmp, 30); }

// ImageMagick's 32-bit bitmaps with alpha: bit fields whose masks place blue,
// green, red and alpha in bytes, behind a V5 (and a V4) header, at widths
// odd and even.
TEST(ImageMagickFixtureTest, BmpBitFieldsOfThirtyTwoBitsDecodeAsImageMagickDecodesThem)
{
    const Fixture fixtures[] = {
        {"bit-fields-width1-32bit.bmp", 32, 1, 18}, {"bit-fields-width2-32bit.bmp", 32, 2, 18},
        {"bit-fields-width3-32bit.bmp", 32, 3, 18}, {"bit-fields-width5-32bit.bmp", 32, 5, 18},
        {"bit-fields-width6-32bit.bmp", 32, 6, 18}, {"bit-fields-v4-width5-32bit.bmp", 32, 5, 18},
    };
    for (const Fixture& fixture : fixtures) {
        EXPECT_EQ(Compression(EmbeddedFile(fixture.file)), 3u) << fixture.file;
        ondo::BmpLoader loader;
        CheckAgainstImageMagick(loader, fixture);
    }
}

} // namespace
