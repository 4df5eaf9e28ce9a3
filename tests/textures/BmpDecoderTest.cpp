// BmpLoader::Decode over bitmaps written by the BMP writer.
#include <gtest/gtest.h>

#include "tests/textures/DecodeHelpers.h"
#include "textures/BmpLoader.h"

namespace {

using formats::BmpImage;
using formats::Bytes;
using texturetest::DecodeWith;
using texturetest::PatchLong;

const size_t kInfo = 14; // the info header's offset in a file

BmpImage Image(int width, int height, int bitCount)
{
    BmpImage image;
    image.width = width;
    image.height = height;
    image.bitCount = bitCount;
    image.pixels.resize(static_cast<size_t>(width) * height * bitCount / 8);
    for (size_t i = 0; i < image.pixels.size(); ++i)
        image.pixels[i] = static_cast<uint8_t>(i * 13 + i / 7);
    return image;
}

TEST(BmpDecoderTest, RowsAreTurnedOverSoTheTopRowComesFirst)
{
    const BmpImage image = Image(64, 64, 24);
    ondo::BmpLoader loader;
    const auto decoded = DecodeWith(loader, formats::WriteBmp(image));
    ASSERT_EQ(decoded.result, 1);
    EXPECT_EQ(decoded.size.width, 64);
    EXPECT_EQ(decoded.size.height, 64);
    EXPECT_EQ(decoded.bitsPerPixel, 24u);
    EXPECT_EQ(decoded.pixels, image.pixels); // the writer stores the top row last
    EXPECT_TRUE(decoded.palette.empty());
    EXPECT_EQ(decoded.reads, 2 + 64) << "two headers, then one read per 192-byte row";
}

TEST(BmpDecoderTest, PixelBytesStayAsStored)
{
    const struct {
        int width, height, bitCount;
    } cases[] = {{4, 3, 24}, {2, 5, 32}, {8, 2, 8}, {4, 4, 16}};
    for (const auto& c : cases) {
        const BmpImage image = Image(c.width, c.height, c.bitCount);
        ondo::BmpLoader loader;
        const auto decoded = DecodeWith(loader, formats::WriteBmp(image));
        ASSERT_EQ(decoded.result, 1) << c.bitCount << " bits";
        EXPECT_EQ(decoded.bitsPerPixel, static_cast<DWORD>(c.bitCount));
        EXPECT_EQ(decoded.pixels, image.pixels) << c.bitCount << " bits";
    }
}

TEST(BmpDecoderTest, RowsAreReadBackToBackWithoutTheFilesPadding)
{
    // 6 pixels at 24 bits: rows of 18 bytes, stored padded to 20.
    const BmpImage image = Image(6, 3, 24);
    const Bytes bytes = formats::WriteBmp(image);
    ondo::BmpLoader loader;
    const auto decoded = DecodeWith(loader, bytes);
    ASSERT_EQ(decoded.result, 1);
    ASSERT_EQ(decoded.pixels.size(), 54u);
    const size_t pixelData = 14 + 40;
    for (size_t i = 0; i < 3; ++i) {
        // The i-th 18 bytes of the file's pixel data become row 2 - i.
        const std::vector<BYTE> fileChunk(bytes.begin() + pixelData + 18 * i, bytes.begin() + pixelData + 18 * (i + 1));
        const std::vector<BYTE> row(decoded.pixels.begin() + 18 * (2 - i), decoded.pixels.begin() + 18 * (3 - i));
        EXPECT_EQ(row, fileChunk) << "chunk " << i;
    }
}

TEST(BmpDecoderTest, PaletteIsReadAsItStands)
{
    BmpImage image = Image(4, 2, 8);
    for (int i = 0; i < 256; ++i)
        image.palette.insert(image.palette.end(), {uint8_t(i), uint8_t(255 - i), uint8_t(i / 2), uint8_t(i % 3)});
    ondo::BmpLoader loader;
    const auto decoded = DecodeWith(loader, formats::WriteBmp(image));
    ASSERT_EQ(decoded.result, 1);
    EXPECT_EQ(decoded.palette, image.palette);
    EXPECT_EQ(decoded.pixels, image.pixels);
}

TEST(BmpDecoderTest, NoColoursUsedMeansNoPalette)
{
    ondo::BmpLoader loader;
    const auto decoded = DecodeWith(loader, formats::WriteBmp(Image(4, 2, 8)));
    ASSERT_EQ(decoded.result, 1);
    EXPECT_TRUE(decoded.palette.empty());
    EXPECT_EQ(decoded.bitsPerPixel, 8u);
}

TEST(BmpDecoderTest, ResourceStreamsStartAtTheInfoHeader)
{
    BmpImage image = Image(4, 2, 24);
    image.fileHeader = false;
    ondo::BmpLoader loader;
    const auto decoded = DecodeWith(loader, formats::WriteBmp(image), ondo::Stream::kindResource);
    ASSERT_EQ(decoded.result, 1);
    EXPECT_EQ(decoded.pixels, image.pixels);
}

struct FailureCase {
    const char* what;
    Bytes bytes;
    int readsAtMost; // reads before failing
};

Bytes Patched(Bytes bytes, size_t offset, int32_t value)
{
    PatchLong(bytes, offset, value);
    return bytes;
}

Bytes Resized(Bytes bytes, size_t size)
{
    bytes.resize(size);
    return bytes;
}

TEST(BmpDecoderTest, RejectedFiles)
{
    const Bytes valid = formats::WriteBmp(Image(4, 4, 24));
    BmpImage paletted = Image(4, 4, 8);
    paletted.palette.assign(16 * 4, 7);
    const Bytes withPalette = formats::WriteBmp(paletted);
    const FailureCase cases[] = {
        {"odd width, before any pixel is read", formats::WriteBmp(Image(5, 2, 24)), 2},
        {"run-length compression", Patched(valid, kInfo + 16, 1), 2},
        {"bit-field compression", Patched(valid, kInfo + 16, 3), 2},
        {"more than 16777216 colours", Patched(valid, kInfo + 32, 16777217), 2},
        {"file one byte short", Resized(valid, valid.size() - 1), 6},
        {"file header cut short", Resized(valid, 10), 1},
        {"info header cut short", Resized(valid, 14 + 39), 2},
        {"zero height", Patched(valid, kInfo + 8, 0), 2},
        {"negative (top-down) height", Patched(valid, kInfo + 8, -4), 2},
        {"zero width", Patched(valid, kInfo + 4, 0), 2},
        {"negative width", Patched(valid, kInfo + 4, -4), 2},
        {"palette that cannot be in the stream", Patched(valid, kInfo + 32, 16777216), 2},
        {"file ending inside its palette", Resized(withPalette, 14 + 40 + 60), 2},
        {"rows that cannot be in the stream", Patched(valid, kInfo + 8, 0x7FFFFFFF), 2},
        {"row length beyond 32 bits", Patched(Patched(valid, kInfo + 4, 0x7FFFFFFE), kInfo + 14, 0xFFFF), 2},
    };
    for (const FailureCase& c : cases) {
        ondo::BmpLoader loader;
        const auto decoded = DecodeWith(loader, c.bytes);
        EXPECT_EQ(decoded.result, 0) << c.what;
        EXPECT_LE(decoded.reads, c.readsAtMost) << c.what;
        if (c.readsAtMost <= 2) {
            EXPECT_TRUE(decoded.palette.empty()) << c.what << ": nothing allocated";
            EXPECT_TRUE(decoded.pixels.empty()) << c.what << ": nothing allocated";
        }
    }
}

} // namespace
