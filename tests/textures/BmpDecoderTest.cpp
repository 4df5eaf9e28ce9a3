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

TEST(BmpDecoderTest, StoredRowsArePaddedToAMultipleOfFourBytes)
{
    const struct {
        int width, bitCount;
        size_t storedRow; // bytes per row in the file
    } cases[] = {{6, 24, 20}, {5, 24, 16}, {1, 24, 4}, {3, 8, 4}, {5, 8, 8}, {1, 32, 4}, {3, 16, 8}};
    for (const auto& c : cases) {
        const BmpImage image = Image(c.width, 3, c.bitCount);
        const Bytes bytes = formats::WriteBmp(image);
        ASSERT_EQ(bytes.size(), 14 + 40 + 3 * c.storedRow);
        ondo::BmpLoader loader;
        const auto decoded = DecodeWith(loader, bytes);
        ASSERT_EQ(decoded.result, 1) << c.width << " pixels at " << c.bitCount << " bits";
        EXPECT_EQ(decoded.size.width, c.width);
        EXPECT_EQ(decoded.pixels, image.pixels) << c.width << " pixels at " << c.bitCount << " bits";
        EXPECT_EQ(decoded.reads, 2 + 3) << "two headers, then one read per row";
    }
}

TEST(BmpDecoderTest, LastRowNeedNotCarryItsPadding)
{
    const BmpImage image = Image(6, 3, 24); // rows of 18 bytes stored in 20
    Bytes bytes = formats::WriteBmp(image);
    bytes.resize(bytes.size() - 2);
    ondo::BmpLoader loader;
    const auto decoded = DecodeWith(loader, bytes);
    ASSERT_EQ(decoded.result, 1);
    EXPECT_EQ(decoded.pixels, image.pixels);
}

TEST(BmpDecoderTest, PaletteFollowsAnInfoHeaderOfEveryDocumentedSize)
{
    BmpImage image = Image(5, 3, 8);
    for (int i = 0; i < 16; ++i)
        image.palette.insert(image.palette.end(), {uint8_t(i), uint8_t(200 - i), uint8_t(3 * i), 0});
    for (int headerSize : {40, 52, 56, 108, 124}) {
        for (bool fileHeader : {true, false}) {
            image.infoHeaderSize = headerSize;
            image.fileHeader = fileHeader;
            const int kind = fileHeader ? ondo::Stream::kindFile : ondo::Stream::kindResource;
            ondo::BmpLoader loader;
            const auto decoded = DecodeWith(loader, formats::WriteBmp(image), kind);
            ASSERT_EQ(decoded.result, 1) << headerSize << "-byte header, stream kind " << kind;
            EXPECT_EQ(decoded.palette, image.palette) << headerSize << "-byte header, stream kind " << kind;
            EXPECT_EQ(decoded.pixels, image.pixels) << headerSize << "-byte header, stream kind " << kind;
        }
    }
}

TEST(BmpDecoderTest, RowsStartWhereThePixelOffsetSays)
{
    BmpImage image = Image(4, 3, 24);
    image.palette.assign(2 * 4, 9); // a palette that a 24-bit image does not use
    image.gapBeforePixels = 10;
    ondo::BmpLoader loader;
    const auto decoded = DecodeWith(loader, formats::WriteBmp(image));
    ASSERT_EQ(decoded.result, 1);
    EXPECT_EQ(decoded.pixels, image.pixels);
    EXPECT_EQ(decoded.palette, image.palette);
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
    BmpImage unpadded = Image(6, 3, 24);
    unpadded.padRows = false;
    const Bytes paddedRows = formats::WriteBmp(Image(6, 3, 24)); // rows of 18 bytes stored in 20
    const FailureCase cases[] = {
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
        {"pixel offset beyond the end of the file", Patched(valid, 10, static_cast<int32_t>(valid.size()) + 1), 2},
        {"pixel offset leaving too few bytes for the rows", Patched(valid, 10, 14 + 40 + 12), 2},
        {"info header shorter than its 40 bytes of fields", Patched(valid, kInfo, 12), 2},
        {"info header that cannot be in the stream", Patched(valid, kInfo, 0x7FFFFFF0), 2},
        {"rows stored without their padding", formats::WriteBmp(unpadded), 2},
        {"last row shorter than its pixels", Resized(paddedRows, paddedRows.size() - 3), 2},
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
