// TGA files from every corner a file may start at (descriptor bits 4 and 5),
// built in code with formats::WriteTga: StbImageLoader must give back the
// picture the writer was given, top row first, left pixel first. The
// left-hand origins are also what Pillow writes (data/regenerate.sh), which
// checks the writer against an independent encoder.
#include <gtest/gtest.h>

#include <string>

#include "tests/ondo/textures/DecodeHelpers.h"
#include "ondo/textures/StbImageLoader.h"

const std::vector<unsigned char>& EmbeddedFile(const char* name);

namespace {

const int kWidth = 5;
const int kHeight = 3;

// A picture whose every row and column differ, with runs for the
// run-length encoding: grey, or red, green, blue and alpha per pixel.
formats::Bytes Picture(int bitsPerPixel)
{
    const size_t channels = static_cast<size_t>(bitsPerPixel) / 8;
    formats::Bytes pixels;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const int column = x < 2 ? 0 : x; // the first two pixels of a row alike
            const uint8_t rgba[] = {static_cast<uint8_t>(40 * column + 10), static_cast<uint8_t>(70 * y + 5),
                                    static_cast<uint8_t>(20 * column + 60 * y), static_cast<uint8_t>(250 - 50 * x)};
            pixels.insert(pixels.end(), rgba, rgba + channels);
        }
    }
    return pixels;
}

// The picture as the decoder gives it: grey, or blue, green, red (and alpha).
formats::Bytes AsDecoded(const formats::Bytes& picture, int bitsPerPixel)
{
    const size_t channels = static_cast<size_t>(bitsPerPixel) / 8;
    if (channels == 1)
        return picture;
    formats::Bytes decoded;
    for (size_t p = 0; p < picture.size(); p += channels) {
        decoded.insert(decoded.end(), {picture[p + 2], picture[p + 1], picture[p]});
        if (channels == 4)
            decoded.push_back(picture[p + 3]);
    }
    return decoded;
}

struct Origin {
    const char* name;
    bool top;
    bool right;
};

const Origin kOrigins[] = {
    {"bottom-left", false, false},
    {"top-left", true, false},
    {"bottom-right", false, true},
    {"top-right", true, true},
};

void ExpectDecodesToItsPicture(const Origin& origin)
{
    for (int bitsPerPixel : {8, 24, 32}) {
        for (bool runLength : {false, true}) {
            SCOPED_TRACE(std::string(origin.name) + ", " + std::to_string(bitsPerPixel) + " bits" +
                         (runLength ? ", run-length encoded" : ""));
            formats::TgaImage image;
            image.width = kWidth;
            image.height = kHeight;
            image.bitsPerPixel = bitsPerPixel;
            image.pixels = Picture(bitsPerPixel);
            image.topOrigin = origin.top;
            image.rightOrigin = origin.right;
            image.runLength = runLength;
            image.id = "md2stage";
            const formats::Bytes file = formats::WriteTga(image);
            ASSERT_EQ(file[17] & 0x30, (origin.top ? 0x20 : 0) | (origin.right ? 0x10 : 0));

            ondo::StbImageLoader loader;
            const texturetest::Decoded decoded = texturetest::DecodeWith(loader, file);
            ASSERT_EQ(decoded.result, 1) << loader.FailureReason();
            EXPECT_EQ(decoded.size.width, kWidth);
            EXPECT_EQ(decoded.size.height, kHeight);
            EXPECT_EQ(decoded.bitsPerPixel, static_cast<DWORD>(bitsPerPixel));
            EXPECT_EQ(decoded.pixels, AsDecoded(image.pixels, bitsPerPixel));
        }
    }
}

TEST(TgaOriginsTest, LeftHandOriginsDecodeToThePictureWritten)
{
    for (const Origin& origin : kOrigins) {
        if (!origin.right)
            ExpectDecodesToItsPicture(origin);
    }
}

// stb_image 2.27 reads only bit 5 of the descriptor: a file stored from the
// right would come out mirrored, each row right to left, but StbImageLoader
// turns the rows of such a file back.
TEST(TgaOriginsTest, RightHandOriginsDecodeToThePictureWritten)
{
    for (const Origin& origin : kOrigins) {
        if (origin.right)
            ExpectDecodesToItsPicture(origin);
    }
}

// Given the pixels Pillow decodes from its own files, the writer stores the
// bytes Pillow stored, at both origins Pillow writes (its files end in a
// version 2 footer, which the writer does not write).
TEST(TgaOriginsTest, TheWriterStoresWhatPillowStores)
{
    const std::vector<unsigned char>& rgb = EmbeddedFile("truecolor-top-left.pillow.tga.rgb");
    ASSERT_EQ(rgb.size(), 14u * 7 * 3);
    for (const Origin& origin : {kOrigins[0], kOrigins[1]}) {
        const std::string name = std::string("truecolor-") + origin.name + ".pillow.tga";
        SCOPED_TRACE(name);
        formats::TgaImage image;
        image.width = 14;
        image.height = 7;
        image.pixels.assign(rgb.begin(), rgb.end());
        image.topOrigin = origin.top;
        const formats::Bytes written = formats::WriteTga(image);
        const std::vector<unsigned char>& pillow = EmbeddedFile(name.c_str());
        ASSERT_GE(pillow.size(), written.size());
        EXPECT_EQ(written, formats::Bytes(pillow.begin(), pillow.begin() + static_cast<long>(written.size())));
    }
}

} // namespace

namespace {

// A 32-bit TGA keeps its fourth bytes as alpha, even where the descriptor
// names no alpha bits (as netpbm writes it), unless they are all 0: then
// they hold nothing, and the file decodes at 24 bits as one without them.
TEST(TgaOriginsTest, FourthBytesAreAlphaUnlessUnnamedAndAllZero)
{
    const struct {
        const char* what;
        int alphaBits;
        bool zeroAlpha;
        DWORD bitsPerPixel;
    } cases[] = {{"8 alpha bits named", 8, false, 32},
                 {"no alpha bits named", 0, false, 32},
                 {"8 alpha bits named, all 0", 8, true, 32},
                 {"no alpha bits named, all 0", 0, true, 24}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        formats::TgaImage image;
        image.width = kWidth;
        image.height = kHeight;
        image.bitsPerPixel = 32;
        image.pixels = Picture(32);
        for (size_t i = 3; c.zeroAlpha && i < image.pixels.size(); i += 4)
            image.pixels[i] = 0;
        formats::Bytes file = formats::WriteTga(image);
        file[17] = static_cast<uint8_t>((file[17] & 0xF0) | c.alphaBits);

        ondo::StbImageLoader loader;
        const texturetest::Decoded decoded = texturetest::DecodeWith(loader, file);
        ASSERT_EQ(decoded.result, 1) << loader.FailureReason();
        EXPECT_EQ(decoded.bitsPerPixel, c.bitsPerPixel);
        EXPECT_EQ(decoded.pixels, AsDecoded(c.bitsPerPixel == 24 ? Picture(24) : image.pixels, c.bitsPerPixel));
    }
}

} // namespace
