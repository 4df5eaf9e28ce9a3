// BmpLoader::Decode over bitmaps written by the BMP writer.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "tests/ondo/textures/DecodeHelpers.h"
#include "ondo/textures/BmpLoader.h"

namespace {

using formats::BmpImage;
using formats::Bytes;
using texturetest::DecodeWith;
using texturetest::PatchLong;

const size_t kInfo = 14; // the info header's offset in a file

// Builds pixels with rows packed end to end and no padding, the form decoded pixels are compared
// in. Each row must fill whole bytes: 6 pixels at 4 bits take 3. The i / 7 term keeps the byte
// pattern from repeating every 256 bytes, so a misplaced row shows up; byte 7, for example, is 91
// + 1 = 92.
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

// Four bytes per entry, each following its own rule so that swapped channels are noticed. The
// fourth byte is often not 0, so a decoder that cleared it would fail the comparison.
std::vector<uint8_t> Palette(int entries)
{
    std::vector<uint8_t> palette;
    for (int i = 0; i < entries; ++i)
        palette.insert(palette.end(), {uint8_t(i), uint8_t(255 - i), uint8_t(i / 2), uint8_t(i % 3)});
    return palette;
}

// The pixels a 32-bit bitmap without an alpha mask decodes to: its fourth
// bytes, which the format leaves unused, opaque.
Bytes Opaque(Bytes pixels)
{
    // Touches bytes 3, 7, 11 and so on. The parameter is a copy, so the caller's image keeps its
    // original fourth bytes.
    for (size_t i = 3; i < pixels.size(); i += 4)
        pixels[i] = 255;
    return pixels;
}

// An image of 8 bits or less with a palette of its own: colours used 0
// would stand for the full palette of its depth.
BmpImage PalettedImage(int width, int height, int bitCount)
{
    BmpImage image = Image(width, height, bitCount);
    // Pixel values may lie beyond these 4 entries. That does not matter here, because the decoder
    // hands out the indices as stored and does not look them up.
    if (bitCount <= 8)
        image.palette = Palette(4);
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
    // The rows take 12, 8, 8 and 8 bytes, multiples of four, so padding plays no part in this
    // test.
    const struct {
        int width, height, bitCount;
    } cases[] = {{4, 3, 24}, {2, 5, 32}, {8, 2, 8}, {4, 4, 16}};
    for (const auto& c : cases) {
        const BmpImage image = PalettedImage(c.width, c.height, c.bitCount);
        ondo::BmpLoader loader;
        const auto decoded = DecodeWith(loader, formats::WriteBmp(image));
        ASSERT_EQ(decoded.result, 1) << c.bitCount << " bits";
        EXPECT_EQ(decoded.bitsPerPixel, static_cast<DWORD>(c.bitCount));
        // Without an alpha mask a 32-bit image comes back with 255 in each fourth byte; the other
        // depths come back unchanged.
        EXPECT_EQ(decoded.pixels, c.bitCount == 32 ? Opaque(image.pixels) : image.pixels) << c.bitCount << " bits";
    }
}

TEST(BmpDecoderTest, StoredRowsArePaddedToAMultipleOfFourBytes)
{
    // A stored row is (width * bitCount + 31) / 32 * 4 bytes with integer division. For 5 pixels
    // at 24 bits that is 151 / 32 = 4, times 4 = 16, one more than the 15 bytes of pixels.
    const struct {
        int width, bitCount;
        size_t storedRow; // bytes per row in the file
    } cases[] = {{6, 24, 20}, {5, 24, 16}, {1, 24, 4}, {3, 8, 4}, {5, 8, 8}, {1, 32, 4}, {3, 16, 8}};
    for (const auto& c : cases) {
        const BmpImage image = PalettedImage(c.width, 3, c.bitCount);
        const Bytes bytes = formats::WriteBmp(image);
        // Confirms the writer's layout first, so that a failure below points to the decoder. The
        // case of 5 pixels at 8 bits gives 14 + 40 + 16 + 3 * 8 = 94 bytes.
        ASSERT_EQ(bytes.size(), 14 + 40 + image.palette.size() + 3 * c.storedRow);
        ondo::BmpLoader loader;
        const auto decoded = DecodeWith(loader, bytes);
        ASSERT_EQ(decoded.result, 1) << c.width << " pixels at " << c.bitCount << " bits";
        EXPECT_EQ(decoded.size.width, c.width);
        // The padding is dropped on decoding: three rows of 5 bytes stored in 8 come back as 15
        // bytes, not 24.
        EXPECT_EQ(decoded.pixels, c.bitCount == 32 ? Opaque(image.pixels) : image.pixels)
            << c.width << " pixels at " << c.bitCount << " bits";
        EXPECT_EQ(decoded.reads, 2 + (image.palette.empty() ? 0 : 1) + 3)
            << "two headers, the palette if any, then one read per row";
    }
}

TEST(BmpDecoderTest, LastRowNeedNotCarryItsPadding)
{
    const BmpImage image = Image(6, 3, 24); // rows of 18 bytes stored in 20
    Bytes bytes = formats::WriteBmp(image);
    // Removes the last row's 2 padding bytes, leaving 112 of 114 bytes. All 18 bytes of its pixels
    // are still there, so the file must decode.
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
    // The palette starts where the info header's own size says. Behind a file header that is 14 +
    // 40 = 54 for the shortest and 14 + 124 = 138 for the longest; in a resource it is 40 and 124.
    for (int headerSize : {40, 52, 56, 108, 124}) {
        for (bool fileHeader : {true, false}) {
            image.infoHeaderSize = headerSize;
            image.fileHeader = fileHeader;
            // The kind must agree with the bytes: a file stream begins with the 14-byte file
            // header, a resource stream directly with the info header.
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
    // The rows now start at 14 + 40 + 8 + 10 = 72. A decoder that took them from right after the
    // palette, at 62, would be 10 bytes off.
    image.gapBeforePixels = 10;
    ondo::BmpLoader loader;
    const auto decoded = DecodeWith(loader, formats::WriteBmp(image));
    ASSERT_EQ(decoded.result, 1);
    EXPECT_EQ(decoded.pixels, image.pixels);
    // The palette is still delivered, although 24-bit pixels do not refer to it.
    EXPECT_EQ(decoded.palette, image.palette);
}

TEST(BmpDecoderTest, PaletteIsReadAsItStands)
{
    BmpImage image = Image(4, 2, 8);
    // Some fourth bytes are 1 or 2 rather than 0, and they have to survive as well.
    for (int i = 0; i < 256; ++i)
        image.palette.insert(image.palette.end(), {uint8_t(i), uint8_t(255 - i), uint8_t(i / 2), uint8_t(i % 3)});
    ondo::BmpLoader loader;
    const auto decoded = DecodeWith(loader, formats::WriteBmp(image));
    ASSERT_EQ(decoded.result, 1);
    EXPECT_EQ(decoded.palette, image.palette);
    EXPECT_EQ(decoded.pixels, image.pixels);
}

// Colours used 0 stands for the full palette of the depth, 2^bit count
// entries, behind an info header of any size, in a file or a resource.
TEST(BmpDecoderTest, NoColoursUsedMeansTheFullPaletteOfTheDepth)
{
    // The rows take 1, 3 and 5 bytes and are stored in 4, 4 and 8, so a palette of the wrong
    // length would also shift the pixels.
    const struct {
        int width, bitCount, entries;
    } cases[] = {{8, 1, 2}, {6, 4, 16}, {5, 8, 256}};
    for (const auto& c : cases) {
        for (int headerSize : {40, 124}) {
            for (bool fileHeader : {true, false}) {
                BmpImage image = Image(c.width, 3, c.bitCount);
                image.palette = Palette(c.entries);
                // The palette bytes are written but the header does not count them, so the decoder
                // has to work the number out from the depth: 4 bits give 16 entries, 64 bytes.
                image.coloursUsed = 0;
                image.infoHeaderSize = headerSize;
                image.fileHeader = fileHeader;
                const int kind = fileHeader ? ondo::Stream::kindFile : ondo::Stream::kindResource;
                ondo::BmpLoader loader;
                const auto decoded = DecodeWith(loader, formats::WriteBmp(image), kind);
                SCOPED_TRACE(std::to_string(c.bitCount) + " bits, " + std::to_string(headerSize) +
                             "-byte header, stream kind " + std::to_string(kind));
                ASSERT_EQ(decoded.result, 1);
                EXPECT_EQ(decoded.palette, image.palette);
                EXPECT_EQ(decoded.pixels, image.pixels);
            }
        }
    }
}

TEST(BmpDecoderTest, NoColoursUsedAboveEightBitsMeansNoPalette)
{
    for (int bitCount : {16, 24, 32}) {
        ondo::BmpLoader loader;
        // Image leaves the palette empty, so the rows directly follow the header. Applying the
        // 2^bit count rule here would ask for 65536 entries at 16 bits.
        const auto decoded = DecodeWith(loader, formats::WriteBmp(Image(4, 2, bitCount)));
        ASSERT_EQ(decoded.result, 1) << bitCount << " bits";
        EXPECT_TRUE(decoded.palette.empty()) << bitCount << " bits";
    }
}

// Masks are listed red, green, blue, alpha and apply to a little-endian 32-bit value. Red at
// 0x00FF0000 is therefore the third byte in memory, which makes the stored order blue, green, red,
// alpha.
const std::vector<uint32_t> kBgraMasks = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
const std::vector<uint32_t> kBgrMasks = {0x00FF0000, 0x0000FF00, 0x000000FF};
// Has a fourth mask, but an empty one, which must count the same as no alpha mask.
const std::vector<uint32_t> kBgrxMasks = {0x00FF0000, 0x0000FF00, 0x000000FF, 0};

// 32-bit bit fields whose masks give blue, green, red, alpha bytes: the masks
// follow a 40-byte header or lie in a later one, and the pixels are read as
// uncompressed 32-bit ones, their fourth byte opaque without an alpha mask.
TEST(BmpDecoderTest, BitFieldsOfThirtyTwoBitPixelsAreReadAsStored)
{
    // A 40-byte header has no room for masks, so they come after it. One of 52 bytes holds three,
    // and from 56 bytes on there is room for the alpha mask too.
    const struct {
        int headerSize;
        std::vector<uint32_t> masks;
    } cases[] = {{40, kBgrMasks},   {52, kBgrMasks},   {56, kBgraMasks}, {56, kBgrxMasks},
                 {108, kBgraMasks}, {124, kBgraMasks}, {124, kBgrxMasks}};
    for (const auto& c : cases) {
        for (bool fileHeader : {true, false}) {
            BmpImage image = Image(3, 4, 32);
            image.infoHeaderSize = c.headerSize;
            image.bitMasks = c.masks;
            image.fileHeader = fileHeader;
            const int kind = fileHeader ? ondo::Stream::kindFile : ondo::Stream::kindResource;
            ondo::BmpLoader loader;
            const auto decoded = DecodeWith(loader, formats::WriteBmp(image), kind);
            SCOPED_TRACE(std::to_string(c.headerSize) + "-byte header, " + std::to_string(c.masks.size()) +
                         " masks, stream kind " + std::to_string(kind));
            ASSERT_EQ(decoded.result, 1);
            EXPECT_EQ(decoded.bitsPerPixel, 32u);
            EXPECT_EQ(decoded.size.width, 3);
            // Both conditions are needed: three masks name no alpha, and neither does a fourth
            // mask of 0.
            const bool alphaMask = c.masks.size() == 4 && c.masks[3] != 0;
            EXPECT_EQ(decoded.pixels, alphaMask ? image.pixels : Opaque(image.pixels));
            EXPECT_TRUE(decoded.palette.empty());
        }
    }
}

// An alpha mask whose alpha is 0 in every pixel names a fourth byte that
// was never filled: the image is opaque rather than invisible.
TEST(BmpDecoderTest, AlphaOfZeroInEveryPixelIsOpaque)
{
    for (int headerSize : {56, 108, 124}) {
        BmpImage image = Image(3, 4, 32);
        image.infoHeaderSize = headerSize;
        image.bitMasks = kBgraMasks;
        for (size_t i = 3; i < image.pixels.size(); i += 4)
            image.pixels[i] = 0;
        ondo::BmpLoader loader;
        const auto decoded = DecodeWith(loader, formats::WriteBmp(image));
        ASSERT_EQ(decoded.result, 1) << headerSize << "-byte header";
        EXPECT_EQ(decoded.pixels, Opaque(image.pixels)) << headerSize << "-byte header";
        // Byte 7 is the alpha of the second pixel. A single value other than 0 proves the channel
        // is in use, so the other eleven pixels must keep their 0. The same loader decodes again,
        // so its first result must not affect the second.
        image.pixels[7] = 1; // one pixel's alpha: the others stay transparent
        EXPECT_EQ(DecodeWith(loader, formats::WriteBmp(image)).pixels, image.pixels) << headerSize << "-byte header";
    }
}

// A palette, which a 32-bit image does not use, follows the masks that follow a 40-byte header.
TEST(BmpDecoderTest, PaletteFollowsTheMasksAfterAFortyByteHeader)
{
    for (bool fileHeader : {true, false}) {
        // Three masks take 12 bytes, which puts the palette at 14 + 40 + 12 = 66 in a file and at
        // 52 in a resource.
        BmpImage image = Image(2, 3, 32);
        image.bitMasks = kBgrMasks;
        image.palette = Palette(3);
        image.fileHeader = fileHeader;
        const int kind = fileHeader ? ondo::Stream::kindFile : ondo::Stream::kindResource;
        ondo::BmpLoader loader;
        const auto decoded = DecodeWith(loader, formats::WriteBmp(image), kind);
        ASSERT_EQ(decoded.result, 1) << "stream kind " << kind;
        EXPECT_EQ(decoded.palette, image.palette) << "stream kind " << kind;
        EXPECT_EQ(decoded.pixels, Opaque(image.pixels)) << "stream kind " << kind;
    }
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

// One input that Decode must refuse. readsAtMost bounds how far it may get: 2 means it has to
// decide from the two headers alone, and then the test also demands that neither palette nor
// pixels were allocated.
struct FailureCase {
    const char* what;
    Bytes bytes;
    int readsAtMost; // reads before failing
};

// Works on a copy, so one valid file can serve many cases and calls can be nested to change two
// fields. value is written as four little-endian bytes.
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
    // The base of most cases: 14 + 40 + 4 rows of 12 bytes = 102 bytes, with no padding and no
    // palette.
    const Bytes valid = formats::WriteBmp(Image(4, 4, 24));
    BmpImage paletted = Image(4, 4, 8);
    paletted.palette.assign(16 * 4, 7);
    const Bytes withPalette = formats::WriteBmp(paletted);
    BmpImage unpadded = Image(6, 3, 24);
    // Stores 3 * 18 = 54 bytes of rows. Even with the last row's padding left out, the decoder
    // needs 20 + 20 + 18 = 58.
    unpadded.padRows = false;
    const Bytes paddedRows = formats::WriteBmp(Image(6, 3, 24)); // rows of 18 bytes stored in 20
    BmpImage fullPalette = Image(4, 4, 8);
    fullPalette.palette = Palette(256);
    fullPalette.coloursUsed = 0;
    const Bytes withFullPalette = formats::WriteBmp(fullPalette);
    const Bytes noPaletteAtAll = formats::WriteBmp(Image(4, 4, 8)); // colours used 0, rows right after the header
    BmpImage fourBits = Image(8, 2, 4);
    fourBits.palette = Palette(16);
    fourBits.coloursUsed = 0;
    const Bytes withFourBitPalette = formats::WriteBmp(fourBits);
    // Gives a 4 by 4 image with chosen depth, header size and masks, so each case below differs
    // from an accepted one in its masks or header.
    auto bitFields = [](int bitCount, int headerSize, std::vector<uint32_t> masks) {
        BmpImage image = Image(4, 4, bitCount);
        image.infoHeaderSize = headerSize;
        image.bitMasks = std::move(masks);
        return formats::WriteBmp(image);
    };
    const Bytes masksAfterHeader = bitFields(32, 40, kBgrMasks);
    // Offsets from kInfo are 4 for width, 8 for height, 14 for bit count, 16 for compression and
    // 32 for colours used; offset 10 of the file holds the pixel offset. Patching 0xFFFF at kInfo
    // + 14 covers four bytes, so it sets the bit count and leaves compression at 0. A pixel offset
    // of 66 leaves 102 - 66 = 36 bytes for rows that need 48. Cases allowed 3 reads need one more
    // than the headers to get at the masks, and the file one byte short may fail as late as its
    // fourth row, the sixth read.
    const FailureCase cases[] = {
        {"run-length compression", Patched(valid, kInfo + 16, 1), 2},
        {"bit fields at 24 bits", Patched(valid, kInfo + 16, 3), 2},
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
        {"colours used 0 at 8 bits, no palette stored", noPaletteAtAll, 2},
        {"file ending inside the full palette", Resized(withFullPalette, 14 + 40 + 1020), 2},
        {"file ending inside the full 4-bit palette", Resized(withFourBitPalette, 14 + 40 + 60), 2},
        {"bit fields at 16 bits", bitFields(16, 40, {0xF800, 0x07E0, 0x001F}), 2},
        {"bit fields of 16-bit pixels in a V5 header", bitFields(16, 124, {0x7C00, 0x03E0, 0x001F, 0x8000}), 2},
        {"red and blue masks swapped", bitFields(32, 40, {0x000000FF, 0x0000FF00, 0x00FF0000}), 3},
        {"alpha in the lowest byte", bitFields(32, 124, {0xFF000000, 0x00FF0000, 0x0000FF00, 0x000000FF}), 3},
        {"10 bits per colour", bitFields(32, 108, {0x3FF00000, 0x000FFC00, 0x000003FF, 0xC0000000}), 3},
        {"alpha mask of part of the fourth byte", bitFields(32, 56, {0x00FF0000, 0x0000FF00, 0x000000FF, 0x0F000000}),
         3},
        {"bit fields behind a header with no room for masks", bitFields(32, 48, kBgraMasks), 2},
        {"file ending inside the masks after the header", Resized(masksAfterHeader, 14 + 40 + 8), 3},
        {"alpha bit fields (compression 6)", Patched(bitFields(32, 124, kBgraMasks), kInfo + 16, 6), 2},
    };
    for (const FailureCase& c : cases) {
        // A new loader for each case, so that no result can depend on the case before it.
        ondo::BmpLoader loader;
        const auto decoded = DecodeWith(loader, c.bytes);
        EXPECT_EQ(decoded.result, 0) << c.what;
        // An upper bound, not an exact count: failing earlier is fine.
        EXPECT_LE(decoded.reads, c.readsAtMost) << c.what;
        // Sizes taken from the headers must be checked against the stream before memory is
        // requested. Otherwise a height of 0x7FFFFFFF in a 102-byte file would ask for about 24
        // GB.
        if (c.readsAtMost <= 2) {
            EXPECT_TRUE(decoded.palette.empty()) << c.what << ": nothing allocated";
            EXPECT_TRUE(decoded.pixels.empty()) << c.what << ": nothing allocated";
        }
    }
}

} // namespace
