// The limits every decoder holds an image to (ondo/textures/ImageLimits.h):
// files whose header claims more pixels than a skin may have, and files
// larger than a PNG, TGA or JPEG skin may be, are refused with the size and
// the limit in the reason, before anything the header or the file's length
// sizes is allocated. Every allocation of this test program passes through
// the counting operator new of tools/allocations; only those made during a
// decode are counted.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "ondo/streams/FileStream.h"
#include "ondo/textures/BmpLoader.h"
#include "ondo/textures/ImageLimits.h"
#include "ondo/textures/PcxLoader.h"
#include "ondo/textures/StbImageLoader.h"
#include "tests/support/MemoryStream.h"
#include "tools/allocations/AllocationCounter.h"
#include "tools/formats/Formats.h"

const std::vector<unsigned char>& EmbeddedFile(const char* name);

namespace {

using formats::Bytes;

void PutBigEndian(Bytes& bytes, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.push_back(static_cast<uint8_t>(value >> shift));
}

// A chunk with a CRC of 0, which stb_image does not check.
void PutPngChunk(Bytes& png, const char* type, const Bytes& data)
{
    PutBigEndian(png, static_cast<uint32_t>(data.size()));
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    PutBigEndian(png, 0);
}

// A PNG of the size and colour type (0 grey, 3 palette) whose image data is
// so many zero bytes: nothing past the header needs to decode for the
// limits to refuse it.
Bytes PngClaiming(uint32_t width, uint32_t height, uint8_t depth, uint8_t colourType, size_t imageDataBytes)
{
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    PutBigEndian(header, width);
    PutBigEndian(header, height);
    header.insert(header.end(), {depth, colourType, 0, 0, 0});
    PutPngChunk(png, "IHDR", header);
    if (colourType == 3)
        PutPngChunk(png, "PLTE", {0, 0, 0, 255, 255, 255});
    PutPngChunk(png, "IDAT", Bytes(imageDataBytes, 0));
    PutPngChunk(png, "IEND", {});
    return png;
}

Bytes TgaClaiming(int width, int height)
{
    formats::TgaImage image;
    image.width = 1;
    image.height = 1;
    image.pixels = {1, 2, 3};
    Bytes tga = formats::WriteTga(image);
    const size_t kWidth = 12, kHeight = 14;
    tga[kWidth] = static_cast<uint8_t>(width);
    tga[kWidth + 1] = static_cast<uint8_t>(width >> 8);
    tga[kHeight] = static_cast<uint8_t>(height);
    tga[kHeight + 1] = static_cast<uint8_t>(height >> 8);
    return tga;
}

// The committed baseline JPEG with the size of its frame header changed.
Bytes JpegClaiming(uint16_t width, uint16_t height)
{
    Bytes jpeg = EmbeddedFile("truecolor.jpg");
    for (size_t i = 0; i + 8 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
            const size_t kHeight = i + 5, kWidth = i + 7;
            jpeg[kHeight] = static_cast<uint8_t>(height >> 8);
            jpeg[kHeight + 1] = static_cast<uint8_t>(height);
            jpeg[kWidth] = static_cast<uint8_t>(width >> 8);
            jpeg[kWidth + 1] = static_cast<uint8_t>(width);
            return jpeg;
        }
    }
    ADD_FAILURE() << "no frame header in truecolor.jpg";
    return jpeg;
}

// A one-plane PCX of width x height whose scan lines are runs of 63 zeros,
// as many as the pixels need: a file that expands to all of them.
Bytes PcxOfRuns(int width, int height)
{
    formats::PcxImage image;
    image.width = 2;
    image.height = 1;
    image.pixels = {0, 0};
    Bytes pcx = formats::WritePcx(image);
    pcx.resize(128);
    const int xmax = width - 1, ymax = height - 1;
    pcx[8] = static_cast<uint8_t>(xmax);
    pcx[9] = static_cast<uint8_t>(xmax >> 8);
    pcx[10] = static_cast<uint8_t>(ymax);
    pcx[11] = static_cast<uint8_t>(ymax >> 8);
    pcx[66] = static_cast<uint8_t>(width);
    pcx[67] = static_cast<uint8_t>(width >> 8);
    const uint64_t runs = (static_cast<uint64_t>(width) * static_cast<uint64_t>(height) + 62) / 63;
    for (uint64_t i = 0; i < runs; ++i)
        pcx.insert(pcx.end(), {0xFF, 0});
    return pcx;
}

// The headers of an 8-bit BMP of width x height without palette, its rows
// to follow.
Bytes BmpHeaders(int width, int height)
{
    formats::BmpImage image;
    image.width = 4;
    image.height = 1;
    image.bitCount = 8;
    image.pixels = {0, 0, 0, 0};
    image.coloursUsed = 0;
    Bytes bmp = formats::WriteBmp(image);
    const size_t kWidth = 14 + 4, kHeight = 14 + 8;
    for (int i = 0; i < 4; ++i) {
        bmp[kWidth + i] = static_cast<uint8_t>(width >> (8 * i));
        bmp[kHeight + i] = static_cast<uint8_t>(height >> (8 * i));
    }
    bmp.resize(14 + 40);
    return bmp;
}

using LoaderMaker = std::function<std::unique_ptr<ondo::TextureLoader>()>;

template <typename Loader>
LoaderMaker Maker()
{
    return [] { return std::make_unique<Loader>(); };
}

struct Decoding {
    int result = 0;
    std::string reason;
    uint64_t allocatedBytes = 0;
};

Decoding DecodeCounting(ondo::TextureLoader& loader, ondo::Stream& stream)
{
    std::vector<BYTE> pixels, palette;
    ondo::ImageSize size = {-1, -1};
    DWORD bitsPerPixel = 0;
    Decoding decoding;
    allocations::Start();
    decoding.result = loader.Decode(stream, pixels, palette, size, bitsPerPixel);
    decoding.allocatedBytes = allocations::Stop().bytes;
    decoding.reason = loader.FailureReason();
    return decoding;
}

// A file of the given length that starts with bytes and holds nothing
// else (sparse where the file system allows it), removed at the end.
class SparseFile {
public:
    SparseFile(const std::string& name, const Bytes& start, uint64_t length)
        : path_(std::filesystem::temp_directory_path() / name)
    {
        std::ofstream(path_, std::ios::binary)
            .write(reinterpret_cast<const char*>(start.data()), static_cast<std::streamsize>(start.size()));
        std::filesystem::resize_file(path_, length);
    }
    ~SparseFile()
    {
        std::error_code ignored;
        std::filesystem::remove(path_, ignored);
    }
    std::string Path() const { return path_.string(); }

private:
    std::filesystem::path path_;
};

Decoding DecodeFile(ondo::TextureLoader& loader, const std::string& path)
{
    ondo::FileStream stream;
    EXPECT_TRUE(stream.Open(path.c_str())) << path;
    return DecodeCounting(loader, stream);
}

// Besides the file that StbImageLoader reads whole, a decode that refuses
// from the header allocates no more than its reason.
const uint64_t kAllowedBesidesTheFile = 4096;

TEST(ImageLimitsTest, HeadersPastTheLimitsAreRefusedBeforeThePixelsAreAllocated)
{
    const struct {
        const char* what;
        LoaderMaker loader;
        Bytes bytes;
        uint64_t fileLength; // 0: decoded from memory; else from a file of this length that starts with bytes
        const char* reason;
    } cases[] = {
        {"grey PNG of 30000 x 30000, 100 bytes of image data", Maker<ondo::StbImageLoader>(),
         PngClaiming(30000, 30000, 8, 0, 100), 0,
         "30000 x 30000 pixels: more than the 67108864 (8192 x 8192) a skin may have"},
        // As small as deflate can make its zero rows: 33 kB.
        {"1-bit palette PNG of 16384 x 16384", Maker<ondo::StbImageLoader>(),
         PngClaiming(16384, 16384, 1, 3, 33 * 1024), 0,
         "16384 x 16384 pixels: more than the 67108864 (8192 x 8192) a skin may have"},
        {"grey PNG of 16385 x 4", Maker<ondo::StbImageLoader>(), PngClaiming(16385, 4, 8, 0, 100), 0,
         "16385 x 4 pixels: a side longer than the 16384 a skin may have"},
        {"TGA of 9000 x 9000", Maker<ondo::StbImageLoader>(), TgaClaiming(9000, 9000), 0,
         "9000 x 9000 pixels: more than the 67108864"},
        {"JPEG of 30000 x 30000", Maker<ondo::StbImageLoader>(), JpegClaiming(30000, 30000), 0,
         "30000 x 30000 pixels: more than the 67108864"},
        {"PCX of 8200 x 8200 that expands to all its pixels", Maker<ondo::PcxLoader>(), PcxOfRuns(8200, 8200), 0,
         "8200 x 8200 pixels: more than the 67108864"},
        {"BMP of 8200 x 8200 with all its rows", Maker<ondo::BmpLoader>(), BmpHeaders(8200, 8200), 54 + 8200 * 8200,
         "8200 x 8200 pixels: more than the 67108864"},
        {"BMP of 20000 x 2 with all its rows", Maker<ondo::BmpLoader>(), BmpHeaders(20000, 2), 54 + 20000 * 2,
         "20000 x 2 pixels: a side longer than the 16384"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::unique_ptr<ondo::TextureLoader> loader = c.loader();
        Decoding decoding;
        if (c.fileLength == 0) {
            testsupport::MemoryStream stream(c.bytes);
            decoding = DecodeCounting(*loader, stream);
        } else {
            const SparseFile file("md2stage_image_limits_header.bin", c.bytes, c.fileLength);
            decoding = DecodeFile(*loader, file.Path());
        }
        EXPECT_EQ(decoding.result, 0);
        EXPECT_NE(decoding.reason.find(c.reason), std::string::npos) << decoding.reason;
        const bool readWhole = dynamic_cast<ondo::StbImageLoader*>(loader.get()) != nullptr;
        EXPECT_LE(decoding.allocatedBytes, (readWhole ? c.bytes.size() : 0) + kAllowedBesidesTheFile);
    }
}

// A limit set smaller (as for a small thumbnail) is the one held to, and an
// image at the limit decodes.
TEST(ImageLimitsTest, ALoaderHoldsImagesToTheLimitItIsGiven)
{
    formats::BmpImage image;
    image.width = 64;
    image.height = 64;
    image.bitCount = 24;
    image.pixels.assign(64 * 64 * 3, 9);
    const Bytes atTheLimit = formats::WriteBmp(image);
    image.width = 66;
    image.pixels.assign(66 * 64 * 3, 9);
    const Bytes past = formats::WriteBmp(image);

    ondo::BmpLoader loader;
    loader.SetLargestSquare(64);
    testsupport::MemoryStream fits(atTheLimit);
    EXPECT_EQ(DecodeCounting(loader, fits).result, 1);
    EXPECT_TRUE(loader.FailureReason().empty());
    testsupport::MemoryStream passes(past);
    const Decoding decoding = DecodeCounting(loader, passes);
    EXPECT_EQ(decoding.result, 0);
    EXPECT_EQ(decoding.reason, "66 x 64 pixels: more than the 4096 (64 x 64) a skin may have");
}

// A PNG header in front of a gigabyte: refused from the file's length, as
// no skin's file is that large, before any of it is read.
TEST(ImageLimitsTest, AFileLargerThanAnySkinIsRefusedBeforeItIsRead)
{
    const uint64_t gigabyte = uint64_t(1) << 30;
    const SparseFile file("md2stage_image_limits_gigabyte.png", PngClaiming(256, 256, 8, 2, 0), gigabyte);
    ondo::StbImageLoader loader;
    const Decoding decoding = DecodeFile(loader, file.Path());
    EXPECT_EQ(decoding.result, 0);
    EXPECT_EQ(decoding.reason, "the file has 1073741824 bytes: more than the " +
                                   std::to_string(ondo::LargestImageFileBytes(ondo::kLargestSkinSquare)) +
                                   " a PNG, TGA or JPEG skin may have");
    EXPECT_LE(decoding.allocatedBytes, kAllowedBesidesTheFile);
}

// At the limit the file is read, and what follows the PNG's header chunk
// (zeros, as stb_image would read a chunk of type 0) is refused with words
// of its own; one byte more and it is not read.
TEST(ImageLimitsTest, TheFileLimitFollowsThePixelLimit)
{
    const DWORD square = 64;
    const uint64_t limit = ondo::LargestImageFileBytes(square);
    EXPECT_EQ(limit, 64u * 64u * 4u + 16u * 1024u * 1024u);
    const Bytes header = PngClaiming(64, 64, 8, 0, 0);
    const Bytes headerChunkOnly(header.begin(), header.begin() + 8 + 25);
    for (const uint64_t length : {limit, limit + 1}) {
        SCOPED_TRACE(length);
        const SparseFile file("md2stage_image_limits_" + std::to_string(length) + ".png", headerChunkOnly, length);
        ondo::StbImageLoader loader;
        loader.SetLargestSquare(square);
        const Decoding decoding = DecodeFile(loader, file.Path());
        EXPECT_EQ(decoding.result, 0);
        if (length == limit) {
            EXPECT_EQ(decoding.reason, "a PNG chunk of the unknown type 00 00 00 00, which a decoder may not skip");
            EXPECT_GE(decoding.allocatedBytes, limit);
        } else {
            EXPECT_EQ(decoding.reason, "the file has " + std::to_string(limit + 1) + " bytes: more than the " +
                                           std::to_string(limit) + " a PNG, TGA or JPEG skin may have");
            EXPECT_LE(decoding.allocatedBytes, kAllowedBesidesTheFile);
        }
    }
}

} // namespace
