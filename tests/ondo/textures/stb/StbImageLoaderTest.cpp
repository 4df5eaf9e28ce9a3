// StbImageLoader against committed files (data/regenerate.sh): PNG and JPEG
// written by ImageMagick, TGA by Pillow and netpbm's pamtotga. The decoded
// pixels must be the ones stored beside each file (<file>.rgb: what
// ImageMagick decodes from a PNG or JPEG, within a few levels for JPEG,
// which decoders may round differently; what Pillow and tgatoppm both decode
// from a TGA), and for the files with alpha the alpha Pillow decodes
// (<file>.alpha). Files that are cut short or claim more pixels than they
// can hold are refused before anything is decoded.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "tests/ondo/textures/DecodeHelpers.h"
#include "ondo/textures/ImageLimits.h"
#include "ondo/textures/StbImageLoader.h"

const std::vector<unsigned char>& EmbeddedFile(const char* name);

namespace {

using texturetest::Decoded;

struct Fixture {
    const char* file;
    DWORD bitsPerPixel;
    int width, height;
    int tolerance; // largest difference from the stored pixels, per channel
};

// Stored as: PNG grey, grey with alpha, palette, 24-bit, 32-bit, 48-bit,
// interlaced 24-bit; TGA (<picture>-<origin>[-rle].<encoder>.tga) 24-bit,
// 32-bit, grey and colour-mapped, from the bottom-left and the top-left
// corner, uncompressed and run-length encoded, and from ImageMagick from the
// two right-hand corners (which stb_image reads mirrored but for our
// loader); JPEG colour with 2 × 2 chroma
// subsampling, grey, progressive. ImageMagick brings 16-bit channels to 8
// bits by rounding, stb_image by dropping the low byte.
// clang-format off
const Fixture kFixtures[] = {
    {"grey.png", 8, 14, 7, 0},
    {"grey-alpha.png", 32, 14, 7, 0},
    {"palette.png", 24, 14, 7, 0},
    {"truecolor.png", 24, 14, 7, 0},
    {"alpha.png", 32, 14, 7, 0},
    {"deep.png", 24, 14, 7, 1},
    {"interlaced.png", 24, 14, 7, 0},
    {"truecolor-bottom-left.pillow.tga", 24, 14, 7, 0},
    {"truecolor-top-left.pillow.tga", 24, 14, 7, 0},
    {"truecolor-bottom-left-rle.pillow.tga", 24, 14, 7, 0},
    {"truecolor-top-left-rle.pillow.tga", 24, 14, 7, 0},
    {"alpha-top-left-rle.pillow.tga", 32, 14, 7, 0},
    {"grey-top-left.pillow.tga", 8, 14, 7, 0},
    {"grey-bottom-left-rle.pillow.tga", 8, 14, 7, 0},
    {"palette-bottom-left.pillow.tga", 24, 14, 7, 0},
    {"palette-top-left-rle.pillow.tga", 24, 14, 7, 0},
    {"truecolor-bottom-left.netpbm.tga", 24, 14, 7, 0},
    {"truecolor-bottom-left-rle.netpbm.tga", 24, 14, 7, 0},
    {"alpha-bottom-left-rle.netpbm.tga", 32, 14, 7, 0},
    {"grey-bottom-left.netpbm.tga", 8, 14, 7, 0},
    {"grey-bottom-left-rle.netpbm.tga", 8, 14, 7, 0},
    {"palette-bottom-left.netpbm.tga", 24, 14, 7, 0},
    {"palette-bottom-left-rle.netpbm.tga", 24, 14, 7, 0},
    {"truecolor-top-right.imagemagick.tga", 24, 14, 7, 0},
    {"truecolor-bottom-right-rle.imagemagick.tga", 24, 14, 7, 0},
    {"grey-top-right-rle.imagemagick.tga", 8, 14, 7, 0},
    {"palette-bottom-right.imagemagick.tga", 24, 14, 7, 0},
    {"truecolor.jpg", 24, 32, 16, 3},
    {"grey.jpg", 8, 32, 16, 3},
    {"progressive.jpg", 24, 32, 16, 3},
};
// clang-format on

const std::vector<unsigned char>& File(const std::string& name)
{
    const std::vector<unsigned char>& bytes = EmbeddedFile(name.c_str());
    EXPECT_FALSE(bytes.empty()) << "no fixture " << name;
    return bytes;
}

Decoded Decode(const formats::Bytes& bytes, int kind = ondo::Stream::kindFile, std::string* reason = nullptr)
{
    ondo::StbImageLoader loader;
    Decoded decoded = texturetest::DecodeWith(loader, bytes, kind);
    if (reason)
        *reason = loader.FailureReason();
    return decoded;
}

// The largest difference between the decoded pixels, as red, green, blue,
// and the stored ones; -1 when the sizes differ.
int LargestDifference(const Decoded& decoded, const std::vector<unsigned char>& rgb)
{
    const size_t pixels = static_cast<size_t>(decoded.size.width) * decoded.size.height;
    const size_t channels = decoded.bitsPerPixel / 8;
    if (rgb.size() != 3 * pixels || decoded.pixels.size() != channels * pixels)
        return -1;
    int largest = 0;
    for (size_t p = 0; p < pixels; ++p) {
        for (size_t c = 0; c < 3; ++c) {
            // Grey is one byte for all three; blue, green, red (alpha) otherwise.
            const BYTE ours = channels == 1 ? decoded.pixels[p] : decoded.pixels[channels * p + 2 - c];
            largest = std::max(largest, std::abs(ours - static_cast<int>(rgb[3 * p + c])));
        }
    }
    return largest;
}

// The fourth byte of each 32-bit pixel.
std::vector<unsigned char> AlphaOf(const Decoded& decoded)
{
    std::vector<unsigned char> alpha;
    for (size_t i = 3; i < decoded.pixels.size(); i += 4)
        alpha.push_back(decoded.pixels[i]);
    return alpha;
}

TEST(StbImageLoaderTest, FilesDecodeToTheirStoredPixels)
{
    for (const Fixture& fixture : kFixtures) {
        for (int kind : {ondo::Stream::kindFile, ondo::Stream::kindResource}) {
            SCOPED_TRACE(std::string(fixture.file) + ", stream kind " + std::to_string(kind));
            const Decoded decoded = Decode(File(fixture.file), kind);
            ASSERT_EQ(decoded.result, 1);
            EXPECT_EQ(decoded.bitsPerPixel, fixture.bitsPerPixel);
            EXPECT_EQ(decoded.size.width, fixture.width);
            EXPECT_EQ(decoded.size.height, fixture.height);
            EXPECT_TRUE(decoded.palette.empty());
            const int difference = LargestDifference(decoded, File(std::string(fixture.file) + ".rgb"));
            EXPECT_GE(difference, 0);
            EXPECT_LE(difference, fixture.tolerance);
            if (fixture.bitsPerPixel == 32) {
                EXPECT_EQ(AlphaOf(decoded), File(std::string(fixture.file) + ".alpha"));
            }
        }
    }
}

// A failure leaves the outputs as they were and says why.
void ExpectRefused(const formats::Bytes& bytes, const std::string& reasonPart)
{
    std::string reason;
    const Decoded decoded = Decode(bytes, ondo::Stream::kindFile, &reason);
    EXPECT_EQ(decoded.result, 0);
    EXPECT_TRUE(decoded.pixels.empty());
    EXPECT_EQ(decoded.size.width, -1);
    EXPECT_EQ(decoded.bitsPerPixel, 0u);
    EXPECT_NE(reason.find(reasonPart), std::string::npos) << reason;
}

TEST(StbImageLoaderTest, FilesCutShortAreRefused)
{
    const struct {
        const char* file;
        size_t keep; // bytes kept from the start
        const char* reasonPart;
    } cases[] = {
        {"truecolor.png", 200, "image data chunk runs past the end"}, // inside the compressed data
        {"grey.png", 20, "PNG header is cut short"},                  // inside the header chunk
        // The last pixel byte missing (a footer follows the pixels).
        {"truecolor-top-left.pillow.tga", 311, "needs at least 312 bytes"},
        {"alpha-top-left-rle.pillow.tga", 40, "file ends before the TGA data does"}, // inside the runs
        {"truecolor.jpg", 100, "JPEG header is cut short"},                          // inside the tables
        {"truecolor.jpg", 300, "JPEG data cannot be decoded"},                       // inside the scan
        {"progressive.jpg", 500, "JPEG data cannot be decoded"},                     // inside the later scans
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " cut to " + std::to_string(c.keep) + " bytes");
        const std::vector<unsigned char>& whole = File(c.file);
        ASSERT_LT(c.keep, whole.size());
        ExpectRefused(formats::Bytes(whole.begin(), whole.begin() + static_cast<long>(c.keep)), c.reasonPart);
    }
}

// Offsets of the sizes: the PNG header chunk's width and height (big-endian
// 32 bits), the TGA header's (little-endian 16 bits), the JPEG frame
// header's height and width (big-endian 16 bits after the marker 0xFFC0 or
// 0xFFC2, its length and the sample precision).
size_t JpegFrameSizeOffset(const formats::Bytes& bytes)
{
    for (size_t i = 0; i + 1 < bytes.size(); ++i) {
        if (bytes[i] == 0xFF && (bytes[i + 1] == 0xC0 || bytes[i + 1] == 0xC2))
            return i + 5;
    }
    ADD_FAILURE() << "no frame header";
    return 0;
}

void PatchBigEndian(formats::Bytes& bytes, size_t at, uint32_t value, int byteCount)
{
    for (int i = 0; i < byteCount; ++i)
        bytes[at + i] = static_cast<uint8_t>(value >> (8 * (byteCount - 1 - i)));
}

TEST(StbImageLoaderTest, HeadersClaimingMorePixelsThanTheFileCanHoldAreRefused)
{
    // Sizes within what a skin may have (ImageLimits.h), which the file cannot hold.
    formats::Bytes png = File("grey.png");
    PatchBigEndian(png, 16, 8000, 4);
    PatchBigEndian(png, 20, 8000, 4);
    ExpectRefused(png, "needs at least 62016 bytes");

    // 1032 pixels a byte is deflate's best: a 232-byte grey PNG may hold
    // 239424 pixels, so 600 × 400 cannot be in it.
    png = File("grey.png");
    PatchBigEndian(png, 16, 600, 4);
    PatchBigEndian(png, 20, 400, 4);
    ExpectRefused(png, "needs at least 233 bytes");

    formats::Bytes tga = File("alpha-bottom-left-rle.netpbm.tga");
    texturetest::PatchWord(tga, 12, 8000);
    texturetest::PatchWord(tga, 14, 8000);
    ExpectRefused(tga, "needs at least");

    for (const char* file : {"truecolor.jpg", "progressive.jpg"}) {
        formats::Bytes jpeg = File(file);
        const size_t at = JpegFrameSizeOffset(jpeg);
        PatchBigEndian(jpeg, at, 8000, 2);
        PatchBigEndian(jpeg, at + 2, 8000, 2);
        SCOPED_TRACE(file);
        ExpectRefused(jpeg, "needs at least");
    }
}

// stb_image writes past its Huffman tables when a table's 16 counts sum to
// more than the 256 codes they can hold; such a JPEG is refused before it
// sees it, wherever the table comes (here, between two later scans).
TEST(StbImageLoaderTest, HuffmanTablesOfMoreThan256CodesAreRefused)
{
    formats::Bytes jpeg = File("progressive.jpg");
    size_t table = 0;
    for (int found = 0; found < 8; ++table) {
        ASSERT_LT(table + 1, jpeg.size());
        found += jpeg[table] == 0xFF && jpeg[table + 1] == 0xC4;
    }
    --table;
    const size_t lastCount = table + 5 + 15;
    jpeg[lastCount - 1] = 255;
    jpeg[lastCount] = 255;
    ExpectRefused(jpeg, "Huffman table holds more than 256 codes");
}

// Where a PNG chunk starts: its length field; npos when there is none.
size_t PngChunk(const formats::Bytes& png, const char* type)
{
    for (size_t at = 8; at + 8 <= png.size();) {
        if (std::equal(type, type + 4, png.begin() + static_cast<long>(at) + 4))
            return at;
        at += 12 + (static_cast<size_t>(png[at]) << 24 | png[at + 1] << 16 | png[at + 2] << 8 | png[at + 3]);
    }
    return std::string::npos;
}

// An empty image data chunk adds nothing to the image data (stb_image would
// copy its 0 bytes to a null buffer, were it the first).
TEST(StbImageLoaderTest, EmptyImageDataChunksChangeNothing)
{
    const formats::Bytes& whole = File("truecolor.png");
    formats::Bytes png = whole;
    const size_t data = PngChunk(png, "IDAT");
    ASSERT_NE(data, std::string::npos);
    const uint8_t empty[] = {0, 0, 0, 0, 'I', 'D', 'A', 'T', 0x35, 0xAF, 0x06, 0x1E};
    png.insert(png.begin() + static_cast<long>(data), empty, empty + sizeof empty);
    png.insert(png.begin() + static_cast<long>(data), empty, empty + sizeof empty);
    const Decoded decoded = Decode(png);
    ASSERT_EQ(decoded.result, 1);
    EXPECT_EQ(decoded.pixels, Decode(whole).pixels);
}

// Pixels whose index lies beyond a palette that is too short come out
// black, as the upload makes them for PCX and BMP (stb_image would take
// whatever its memory held, or what an earlier palette chunk set there).
TEST(StbImageLoaderTest, IndicesBeyondAShortPaletteComeOutBlack)
{
    const formats::Bytes& whole = File("palette.png");
    const size_t palette = PngChunk(whole, "PLTE");
    ASSERT_NE(palette, std::string::npos);
    const size_t entries = (static_cast<size_t>(whole[palette + 2]) << 8 | whole[palette + 3]) / 3;
    const size_t kept = entries / 2;
    ASSERT_GT(kept, 1u);
    formats::Bytes shortPalette = whole;
    shortPalette.erase(shortPalette.begin() + static_cast<long>(palette + 8 + 3 * kept),
                       shortPalette.begin() + static_cast<long>(palette + 8 + 3 * entries));
    PatchBigEndian(shortPalette, palette, static_cast<uint32_t>(3 * kept), 4);
    // The whole palette chunk, then the short one: the last is the one in effect.
    formats::Bytes afterFullPalette = shortPalette;
    afterFullPalette.insert(afterFullPalette.begin() + static_cast<long>(palette),
                            whole.begin() + static_cast<long>(palette),
                            whole.begin() + static_cast<long>(palette + 12 + 3 * entries));

    const Decoded full = Decode(whole);
    ASSERT_EQ(full.result, 1);
    for (const formats::Bytes* png : {&shortPalette, &afterFullPalette}) {
        SCOPED_TRACE(png == &shortPalette ? "a short palette" : "a short palette after a whole one");
        const Decoded shortened = Decode(*png);
        ASSERT_EQ(shortened.result, 1);
        ASSERT_EQ(shortened.pixels.size(), full.pixels.size());
        int black = 0;
        for (size_t p = 0; p < full.pixels.size(); p += 3) {
            // A colour among the kept entries stays; any other turns black.
            bool keptColour = false;
            for (size_t e = 0; e < kept; ++e) {
                const BYTE* rgb = &whole[palette + 8 + 3 * e];
                keptColour |= full.pixels[p] == rgb[2] && full.pixels[p + 1] == rgb[1] && full.pixels[p + 2] == rgb[0];
            }
            const formats::Bytes got(shortened.pixels.begin() + static_cast<long>(p),
                                     shortened.pixels.begin() + static_cast<long>(p) + 3);
            const formats::Bytes expected = keptColour ? formats::Bytes(full.pixels.begin() + static_cast<long>(p),
                                                                        full.pixels.begin() + static_cast<long>(p) + 3)
                                                       : formats::Bytes{0, 0, 0};
            EXPECT_EQ(got, expected) << "pixel " << p / 3;
            black += !keptColour;
        }
        EXPECT_GT(black, 0);
    }
}

// A chunk stb_image would stop at with no reason of its own (a type of
// zero bytes, as past the end of the file) or one it does not know and may
// not skip is refused with words; one it may skip changes nothing.
TEST(StbImageLoaderTest, PngChunksStbImageCannotReadAreRefusedWithAReason)
{
    const formats::Bytes& whole = File("truecolor.png");
    const size_t data = PngChunk(whole, "IDAT");
    const size_t end = PngChunk(whole, "IEND");
    ASSERT_NE(data, std::string::npos);
    ASSERT_NE(end, std::string::npos);
    const auto withChunkBeforeData = [&](const char* type) {
        formats::Bytes png = whole;
        const uint8_t chunk[] = {0, 0, 0, 1, 0, 0, 0, 0, 7, 0, 0, 0, 0};
        png.insert(png.begin() + static_cast<long>(data), chunk, chunk + sizeof chunk);
        std::copy(type, type + 4, png.begin() + static_cast<long>(data) + 4);
        return png;
    };
    formats::Bytes zerosAfterHeader(whole.begin(), whole.begin() + 8 + 25);
    zerosAfterHeader.resize(zerosAfterHeader.size() + 1000, 0);

    const struct {
        const char* what;
        formats::Bytes png;
        const char* reason;
    } refused[] = {
        {"zeros after the header chunk", zerosAfterHeader,
         "a PNG chunk of the unknown type 00 00 00 00, which a decoder may not skip"},
        {"an unknown critical chunk", withChunkBeforeData("ABCD"),
         "a PNG chunk of the unknown type \"ABCD\", which a decoder may not skip"},
        {"no end chunk", formats::Bytes(whole.begin(), whole.begin() + static_cast<long>(end)),
         "the PNG ends before its end chunk (IEND)"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.what);
        std::string reason;
        EXPECT_EQ(Decode(c.png, ondo::Stream::kindFile, &reason).result, 0);
        EXPECT_EQ(reason, c.reason);
    }
    const Decoded ancillary = Decode(withChunkBeforeData("abCD"));
    ASSERT_EQ(ancillary.result, 1);
    EXPECT_EQ(ancillary.pixels, Decode(whole).pixels);
}

// Where each scan of a JPEG starts (its marker FF DA), and where the file's
// end marker (FF D9) is.
std::vector<size_t> JpegScans(const formats::Bytes& jpeg)
{
    std::vector<size_t> scans;
    for (size_t i = 0; i + 1 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xDA)
            scans.push_back(i);
    }
    return scans;
}

// The JPEG with its last scan repeated until it has the given scans.
formats::Bytes WithScans(const formats::Bytes& jpeg, size_t scans)
{
    const std::vector<size_t> starts = JpegScans(jpeg);
    const size_t end = jpeg.size() - 2;
    EXPECT_TRUE(jpeg[end] == 0xFF && jpeg[end + 1] == 0xD9);
    const formats::Bytes last(jpeg.begin() + static_cast<long>(starts.back()), jpeg.begin() + static_cast<long>(end));
    formats::Bytes longer(jpeg.begin(), jpeg.begin() + static_cast<long>(end));
    for (size_t i = starts.size(); i < scans; ++i)
        longer.insert(longer.end(), last.begin(), last.end());
    longer.insert(longer.end(), {0xFF, 0xD9});
    return longer;
}

// stb_image passes over the whole image for every scan, however little data
// the scan holds, so a JPEG of one small scan repeated costs as many passes
// as it has scans. It takes the repeated scans (in a progressive file and
// in a baseline one) up to the limit; past it the file is refused.
TEST(StbImageLoaderTest, JpegsOfMoreScansThanTheLimitAreRefused)
{
    for (const char* file : {"progressive.jpg", "truecolor.jpg"}) {
        SCOPED_TRACE(file);
        const formats::Bytes& jpeg = File(file);
        ASSERT_LT(JpegScans(jpeg).size(), ondo::kMostJpegScans);
        const Decoded atTheLimit = Decode(WithScans(jpeg, ondo::kMostJpegScans));
        EXPECT_EQ(atTheLimit.result, 1);
        EXPECT_EQ(atTheLimit.size.width, 32);
        std::string reason;
        const Decoded past = Decode(WithScans(jpeg, ondo::kMostJpegScans + 1), ondo::Stream::kindFile, &reason);
        EXPECT_EQ(past.result, 0);
        EXPECT_EQ(reason, "a JPEG of 101 scans: more than the 100 a skin may have");
    }
}

TEST(StbImageLoaderTest, OtherFilesAreRefused)
{
    formats::PcxImage pcx;
    pcx.width = 4;
    pcx.height = 2;
    pcx.planes = 3;
    pcx.pixels.assign(4 * 2 * 3, 7);
    ExpectRefused(formats::WritePcx(pcx), "not a PNG, TGA or JPEG");
    ExpectRefused({}, "not a PNG, TGA or JPEG");
}

TEST(StbImageLoaderTest, DecodingStartsAtTheStreamsPosition)
{
    formats::Bytes bytes = {1, 2, 3};
    const std::vector<unsigned char>& png = File("palette.png");
    bytes.insert(bytes.end(), png.begin(), png.end());
    testsupport::MemoryStream stream(bytes);
    ASSERT_TRUE(stream.Seek(3, 1));
    ondo::StbImageLoader loader;
    ondo::DecodedImage image;
    EXPECT_EQ(loader.DecodeImage(stream, image), 1) << loader.FailureReason();
    EXPECT_EQ(image.size.width, 14);
    EXPECT_TRUE(loader.FailureReason().empty());
}

} // namespace
