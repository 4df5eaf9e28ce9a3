// PcxLoader::Decode over bytes written by the PCX writer, or a header from it
// followed by encoded bytes spelled out in the test.
#include <gtest/gtest.h>

#include "tests/ondo/textures/DecodeHelpers.h"
#include "ondo/textures/PcxLoader.h"

namespace {

using formats::Bytes;
using formats::PcxImage;
using texturetest::DecodeWith;
using texturetest::PcxWithData;

// 256 entries of red, green, blue, each entry's three bytes different.
std::vector<uint8_t> RampPalette()
{
    // Entry e holds red e, green e + 40 and blue e + 80, cut to a byte: entry 1 is 1, 41, 81, and
    // entry 200 is 200, 240, 24 because 280 wraps round. The offsets stay distinct modulo 256, so
    // a swapped channel shows in whichever entry is compared.
    std::vector<uint8_t> palette(768);
    for (size_t i = 0; i < 768; ++i)
        palette[i] = static_cast<uint8_t>(i / 3 + 40 * (i % 3));
    return palette;
}

// Version 3: an image of grey levels, with no palette to look for.
PcxImage OnePlane(int width, int height, int bytesPerLine = 0)
{
    // The pixels start at 0, one byte each. Callers adjust the result before writing it, or use it
    // just for its header and supply the encoded bytes themselves.
    PcxImage image;
    image.width = width;
    image.height = height;
    image.version = 3;
    image.bytesPerLine = bytesPerLine;
    image.pixels.resize(static_cast<size_t>(width) * height);
    return image;
}

// Version 5 and one plane, with the palette at its end.
PcxImage OnePlaneWithPalette(int width, int height)
{
    PcxImage image = OnePlane(width, height);
    image.version = 5;
    image.palette = RampPalette();
    return image;
}

PcxImage ThreePlanes(int width, int height)
{
    // Built from the one-plane image, then widened to three bytes per pixel, held as red, green,
    // blue side by side rather than plane by plane.
    PcxImage image = OnePlane(width, height);
    image.version = 5;
    image.planes = 3;
    image.pixels.resize(3 * static_cast<size_t>(width) * height);
    return image;
}

TEST(PcxDecoderTest, ThreePlanesComeOutBlueGreenRed)
{
    // The embedded floor's layout: 128 x 128, three planes, 128 bytes per line.
    PcxImage image = ThreePlanes(128, 128);
    // A row is 384 bytes, and 7 * 768 is a multiple of 256, so i * 7 alone would make rows two
    // apart identical. Adding the row number moves each column on by 129 per row, which keeps all
    // 128 rows different and exposes a row that lands in the wrong place.
    for (size_t i = 0; i < image.pixels.size(); ++i)
        image.pixels[i] = static_cast<uint8_t>(i * 7 + i / 384);
    ondo::PcxLoader loader;
    const auto decoded = DecodeWith(loader, formats::WritePcx(image));

    ASSERT_EQ(decoded.result, 1);
    EXPECT_EQ(decoded.bitsPerPixel, 24u);
    EXPECT_EQ(decoded.size.width, 128);
    EXPECT_EQ(decoded.size.height, 128);
    ASSERT_EQ(decoded.pixels.size(), 49152u);
    // The source pixels are red first and the decoded ones blue first, hence the crossed indices 2
    // and 0. ASSERT stops at the first wrong pixel instead of reporting thousands.
    for (size_t p = 0; p < 128 * 128; ++p) {
        ASSERT_EQ(decoded.pixels[3 * p], image.pixels[3 * p + 2]) << "blue of pixel " << p;
        ASSERT_EQ(decoded.pixels[3 * p + 1], image.pixels[3 * p + 1]) << "green of pixel " << p;
        ASSERT_EQ(decoded.pixels[3 * p + 2], image.pixels[3 * p]) << "red of pixel " << p;
    }
    EXPECT_TRUE(decoded.palette.empty());
}

TEST(PcxDecoderTest, OnePlaneWithThePaletteFromTheLast768Bytes)
{
    // The embedded skins' layout: 256 x 256, one plane, version 5 with a palette.
    PcxImage image = OnePlaneWithPalette(256, 256);
    // A period of 251 against rows of 256 starts each row 5 further on, so no two neighbouring
    // rows match. The values reach 250, which includes those from 192 up that the encoding can
    // store only behind a run byte.
    for (size_t i = 0; i < image.pixels.size(); ++i)
        image.pixels[i] = static_cast<uint8_t>(i % 251);
    ondo::PcxLoader loader;
    const auto decoded = DecodeWith(loader, formats::WritePcx(image));

    ASSERT_EQ(decoded.result, 1);
    EXPECT_EQ(decoded.bitsPerPixel, 8u);
    EXPECT_EQ(decoded.pixels, image.pixels);
    ASSERT_EQ(decoded.palette.size(), 256u * 4);
    // The file has three bytes per entry, the decoded palette four. Entry 1 goes from 1, 41, 81 to
    // 81, 41, 1 and a reserved 0.
    for (size_t entry = 0; entry < 256; ++entry) {
        EXPECT_EQ(decoded.palette[4 * entry], image.palette[3 * entry + 2]) << "blue of entry " << entry;
        EXPECT_EQ(decoded.palette[4 * entry + 1], image.palette[3 * entry + 1]) << "green of entry " << entry;
        EXPECT_EQ(decoded.palette[4 * entry + 2], image.palette[3 * entry]) << "red of entry " << entry;
        EXPECT_EQ(decoded.palette[4 * entry + 3], 0) << "reserved of entry " << entry;
    }
}

// The palette stands behind the marker byte 12, 769 bytes from the end; an
// 8-bit file of version 5 without it (a file cut short, a stray byte where the
// marker belongs) is refused rather than coloured with whatever ends it.
TEST(PcxDecoderTest, EightBitImageWithoutItsPaletteMarkerIsRefused)
{
    PcxImage image = OnePlaneWithPalette(16, 8);
    for (size_t i = 0; i < image.pixels.size(); ++i)
        image.pixels[i] = static_cast<uint8_t>(i * 5);
    const Bytes whole = formats::WritePcx(image);
    // The cases below rest on this position: a marker anywhere else would make them cut or
    // overwrite the wrong byte.
    ASSERT_EQ(whole[whole.size() - 769], 12);
    Bytes strayMarker = whole;
    strayMarker[strayMarker.size() - 769] = 99;
    struct Case {
        const char* what;
        Bytes bytes;
    };
    // With one byte gone, the byte 769 from the end is the last encoded one, pixel 127's value 127
    // * 5 = 635, stored as 123. With the palette gone, the file ends in the marker itself, and
    // even two encoded bytes per pixel leave it at most 128 + 256 + 1 = 385 bytes long, too short
    // to have a byte at that distance.
    const Case cases[] = {
        {"one byte cut off", Bytes(whole.begin(), whole.end() - 1)},
        {"the palette cut off", Bytes(whole.begin(), whole.end() - 768)},
        {"the palette and its marker cut off", Bytes(whole.begin(), whole.end() - 769)},
        {"a byte other than 12 where the marker belongs", strayMarker},
    };
    for (const Case& c : cases) {
        for (int kind : {ondo::Stream::kindFile, ondo::Stream::kindResource}) {
            ondo::PcxLoader loader;
            const auto decoded = DecodeWith(loader, c.bytes, kind);
            EXPECT_EQ(decoded.result, 0) << c.what << ", stream kind " << kind;
        }
    }
    // The uncut bytes do decode, so the refusals above come from the damage and not from the
    // picture.
    ondo::PcxLoader loader;
    EXPECT_EQ(DecodeWith(loader, whole).result, 1);
}

// The header supplies size, planes, version and line length; the encoded bytes follow it exactly
// as listed, so they may break off or overrun a line in ways a whole image would not.
struct DataCase {
    const char* what;
    PcxImage header;
    std::vector<uint8_t> encoded;
    std::vector<uint8_t> expected; // decoded pixels
};

TEST(PcxDecoderTest, ScanLinesDecodeAsTheRunsSay)
{
    // Two by two pixels in three planes: each row is stored as two reds, two greens, two blues,
    // and comes out as two blue-green-red pixels.
    PcxImage threeByTwo = ThreePlanes(2, 2);
    threeByTwo.version = 3;
    // A byte from 192 up is a run whose low six bits are the count: 0xC4, 7 gives four 7s, and
    // 0xC2, 0xC9 gives two 0xC9s, since the byte after a run byte is a plain value. In the surplus
    // case 0xC3, 0x10 writes red to pixels 0, 1 and 2; the data ends after row 0, so pixel 2 stays
    // 0, 0, 0x10.
    const DataCase cases[] = {
        {"odd width: each line's filler byte never survives",
         OnePlane(5, 2, 6),
         {1, 2, 3, 4, 5, 99, 6, 7, 8, 9, 10, 98},
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {"run byte 192 consumes its value and writes nothing",
         OnePlane(4, 1),
         {0xC0, 0x55, 1, 2, 0xC2, 0xC9},
         {1, 2, 0xC9, 0xC9}},
        {"a literal below 192 is one byte, a run repeats its value",
         OnePlane(6, 1),
         {0xC4, 7, 191, 0xC1, 200},
         {7, 7, 7, 7, 191, 200}},
        {"a run past a plane's line writes on and the next plane starts afresh",
         threeByTwo,
         // Row 0: red runs 3 for a line of 2, its surplus lands on row 1's first red,
         // which row 1 overwrites; green and blue start with their own bytes.
         {0xC3, 0x10, 0x20, 0x21, 0x30, 0x31, 0x40, 0x41, 0x50, 0x51, 0x60, 0x61},
         {0x30, 0x20, 0x10, 0x31, 0x21, 0x10, 0x60, 0x50, 0x40, 0x61, 0x51, 0x41}},
        {"surplus of a run survives where no later line overwrites it",
         threeByTwo,
         {0xC3, 0x10, 0x20, 0x21, 0x30, 0x31},
         {0x30, 0x20, 0x10, 0x31, 0x21, 0x10, 0x00, 0x00, 0x10, 0x00, 0x00, 0x00}},
        {"data ending early leaves the rest 0", OnePlane(4, 2), {1, 2, 3, 4, 5}, {1, 2, 3, 4, 5, 0, 0, 0}},
        {"a run byte as the last byte ends decoding", OnePlane(4, 2), {1, 2, 3, 4, 0xC4}, {1, 2, 3, 4, 0, 0, 0, 0}},
    };
    for (const DataCase& c : cases) {
        ondo::PcxLoader loader;
        const auto decoded = DecodeWith(loader, PcxWithData(c.header, c.encoded));
        // Data that ends early still counts as success, provided its bytes could have expanded to
        // the whole image; five bytes easily could for 4 x 2.
        ASSERT_EQ(decoded.result, 1) << c.what;
        EXPECT_EQ(decoded.pixels, c.expected) << c.what;
    }
}

TEST(PcxDecoderTest, ExtentsNeedNotStartAtZero)
{
    // Both extents are inclusive, so 10 to 13 is 13 - 10 + 1 = 4 pixels. Taking xmax + 1 as the
    // width would give 14.
    Bytes bytes = PcxWithData(OnePlane(4, 1), {1, 2, 3, 4});
    texturetest::PatchWord(bytes, 4, 10); // xmin
    texturetest::PatchWord(bytes, 8, 13); // xmax
    ondo::PcxLoader loader;
    const auto decoded = DecodeWith(loader, bytes);
    ASSERT_EQ(decoded.result, 1);
    EXPECT_EQ(decoded.size.width, 4);
    EXPECT_EQ(decoded.pixels, (std::vector<BYTE>{1, 2, 3, 4}));
}

TEST(PcxDecoderTest, PaletteOnlyForEightBitImagesOfVersion5)
{
    struct Case {
        const char* what;
        PcxImage image;
        int version;
        bool palette;
    };
    PcxImage eightBit = OnePlane(4, 4);
    eightBit.palette = RampPalette();
    PcxImage twentyFourBit = ThreePlanes(16, 16);
    twentyFourBit.palette = RampPalette(); // 769 trailing bytes that must stay unread
    const Case cases[] = {
        {"8-bit version 5", eightBit, 5, true},
        {"8-bit version 3 is grey", eightBit, 3, false},
        {"24-bit version 5", twentyFourBit, 5, false},
    };
    // Taken by value because the version is set on the image, and the table is const.
    for (Case c : cases) {
        c.image.version = c.version;
        ondo::PcxLoader loader;
        const auto decoded = DecodeWith(loader, formats::WritePcx(c.image));
        ASSERT_EQ(decoded.result, 1) << c.what;
        // 1024 is 256 entries of four bytes. The grey and 24-bit images carry palette data too, so
        // an empty result shows that version and depth decide, not the presence of the data.
        EXPECT_EQ(decoded.palette.size(), c.palette ? 1024u : 0u) << c.what;
        EXPECT_EQ(decoded.bitsPerPixel, c.image.planes == 3 ? 24u : 8u) << c.what;
    }
}

TEST(PcxDecoderTest, EightBitFileTooShortForAPaletteIsRefused)
{
    // A version 5 file shorter than a palette behind the header: neither a
    // file, which refuses the seek before its start, nor a resource, which
    // would read outside, has a palette to give.
    PcxImage image = OnePlane(4, 2);
    image.version = 5;
    const Bytes bytes = formats::WritePcx(image);
    // 897 is the header, the marker and the palette: 128 + 1 + 768. The check keeps the file below
    // the size at which a palette could fit.
    ASSERT_LT(bytes.size(), 128u + 769u);
    for (int kind : {ondo::Stream::kindFile, ondo::Stream::kindResource}) {
        ondo::PcxLoader loader;
        const auto decoded = DecodeWith(loader, bytes, kind);
        EXPECT_EQ(decoded.result, 0) << "stream kind " << kind;
    }
}

struct FailureCase {
    const char* what;
    Bytes bytes;
};

// Works on its own copy, so one valid file can serve every case. The offset must lie within the
// bytes, as it is not checked.
Bytes Patched(Bytes bytes, size_t offset, uint8_t value)
{
    bytes[offset] = value;
    return bytes;
}

// Also returns a changed copy, which lets calls nest to alter two header words of one file.
Bytes PatchedWord(Bytes bytes, size_t offset, int value)
{
    texturetest::PatchWord(bytes, offset, value);
    return bytes;
}

TEST(PcxDecoderTest, RejectedHeaders)
{
    // The image spans 0 to 3 both ways. The extent cases go just one past the limit: ymin 4
    // against ymax 3 would be a height of 0, as xmin 5 against xmax 4 would be a width of 0.
    const Bytes valid = formats::WritePcx(OnePlane(4, 4));
    Bytes shortHeader = valid;
    shortHeader.resize(127);
    const FailureCase cases[] = {
        {"manufacturer other than 10", Patched(valid, 0, 11)},
        {"encoding other than 1", Patched(valid, 2, 0)},
        {"4 bits in one plane", Patched(valid, 3, 4)},
        {"two planes of 8 bits", Patched(valid, 65, 2)},
        {"header shorter than 128 bytes", shortHeader},
        {"xmax below xmin", PatchedWord(PatchedWord(valid, 4, 5), 8, 4)},
        {"ymax below ymin", PatchedWord(valid, 6, 4)},
    };
    for (const FailureCase& c : cases) {
        ondo::PcxLoader loader;
        const auto decoded = DecodeWith(loader, c.bytes);
        EXPECT_EQ(decoded.result, 0) << c.what;
        // The refusal has to come before the pixel buffer is made, so a bad header costs no
        // memory.
        EXPECT_TRUE(decoded.pixels.empty()) << c.what << ": nothing allocated";
    }
}

TEST(PcxDecoderTest, ImageLargerThanItsBytesCouldExpandToIsRejectedUnallocated)
{
    struct Case {
        const char* what;
        int width, height;
        std::vector<uint8_t> encoded;
        int result;
    } const cases[] = {
        {"63 bytes from one run pair", 63, 1, {0xFF, 9}, 1},
        {"64 bytes from one run pair", 64, 1, {0xFF, 9}, 0},
        {"64 bytes from a run pair and a lone literal", 64, 1, {0xFF, 9, 9}, 1},
        {"126 bytes from two run pairs", 63, 2, {0xFF, 1, 0xFF, 2}, 1},
        {"65535 x 65535 from a few bytes", 65535, 65535, {0xFF, 1, 0xFF, 2}, 0},
        {"no encoded bytes at all", 1, 1, {}, 0},
    };
    // A run pair yields at most 63 bytes and a lone byte one, so 0xFF, 9, 9 can fill 63 + 1 = 64
    // pixels. The limit is held against the pixels, not the stored lines: 63 x 2 has lines of 64
    // bytes, 128 in all, yet two pairs giving 126 are enough.
    for (const Case& c : cases) {
        // The header is written for one pixel and enlarged by patching, so the test itself need
        // not hold the 65535 x 65535 pixels it claims.
        PcxImage header = OnePlane(1, 1);
        header.bytesPerLine = c.width + c.width % 2;
        Bytes bytes = PcxWithData(header, c.encoded);
        // The extents hold the last column and row, hence the - 1.
        texturetest::PatchWord(bytes, 8, c.width - 1);
        texturetest::PatchWord(bytes, 10, c.height - 1);
        texturetest::PatchWord(bytes, 66, c.width + c.width % 2);
        ondo::PcxLoader loader;
        const auto decoded = DecodeWith(loader, bytes);
        EXPECT_EQ(decoded.result, c.result) << c.what;
        if (c.result == 0) {
            EXPECT_TRUE(decoded.pixels.empty()) << c.what;
        }
    }
}

TEST(PcxDecoderTest, ZeroBytesPerLineSkipsEveryPlane)
{
    // Four encoded bytes are supplied although they go unread: with none, the image would be
    // refused as larger than its data.
    Bytes bytes = PcxWithData(OnePlane(2, 2), {1, 2, 3, 4});
    // Patched in afterwards, because 0 is also what OnePlane passes on by default for images that
    // decode normally.
    texturetest::PatchWord(bytes, 66, 0);
    ondo::PcxLoader loader;
    const auto decoded = DecodeWith(loader, bytes);
    ASSERT_EQ(decoded.result, 1);
    EXPECT_EQ(decoded.pixels, (std::vector<BYTE>{0, 0, 0, 0}));
}

} // namespace
