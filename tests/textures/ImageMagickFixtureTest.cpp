// The decoders against files written by a third-party encoder, ImageMagick
// (data/regenerate.sh): the decoded pixels, expanded through the palette
// where there is one, must equal what ImageMagick itself decodes.
#include <gtest/gtest.h>

#include <string>

#include "tests/textures/DecodeHelpers.h"
#include "textures/BmpLoader.h"
#include "textures/PcxLoader.h"

const std::vector<unsigned char>& EmbeddedFile(const char* name);

namespace {

// Red, green, blue per pixel, from the decoded blue-green-red pixels or
// through the palette.
std::vector<BYTE> ToRgb(const texturetest::Decoded& decoded)
{
    std::vector<BYTE> rgb;
    const size_t pixels = static_cast<size_t>(decoded.size.width) * decoded.size.height;
    for (size_t p = 0; p < pixels; ++p) {
        const BYTE* bgr = decoded.bitsPerPixel == 8 ? &decoded.palette.at(4 * decoded.pixels[p])
                                                     : &decoded.pixels[3 * p];
        rgb.insert(rgb.end(), {bgr[2], bgr[1], bgr[0]});
    }
    return rgb;
}

struct Fixture {
    const char* file;
    DWORD bitsPerPixel;
    int width, height;
};

void CheckAgainstImageMagick(ondo::TextureLoader& loader, const Fixture& fixture)
{
    const std::vector<unsigned char>& bytes = EmbeddedFile(fixture.file);
    ASSERT_FALSE(bytes.empty()) << fixture.file;
    const auto decoded = texturetest::DecodeWith(loader, bytes);
    ASSERT_EQ(decoded.result, 1) << fixture.file;
    EXPECT_EQ(decoded.bitsPerPixel, fixture.bitsPerPixel) << fixture.file;
    EXPECT_EQ(decoded.size.width, fixture.width) << fixture.file;
    EXPECT_EQ(decoded.size.height, fixture.height) << fixture.file;
    const std::vector<unsigned char>& expected = EmbeddedFile((std::string(fixture.file) + ".rgb").c_str());
    EXPECT_EQ(ToRgb(decoded), expected) << fixture.file;
}

TEST(ImageMagickFixtureTest, PcxFilesDecodeAsImageMagickDecodesThem)
{
    const Fixture fixtures[] = {{"truecolor.pcx", 24, 14, 7}, {"palette.pcx", 8, 14, 7}};
    for (const Fixture& fixture : fixtures) {
        ondo::PcxLoader loader;
        CheckAgainstImageMagick(loader, fixture);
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

} // namespace
