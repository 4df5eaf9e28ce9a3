// StbImageLoader: the stream read into memory, its size checked against what
// the file's length can hold, then decoded by stb_image (PNG, TGA and JPEG
// only) and turned into the decoded-image layout. The one definition of
// stb_image's implementation in md2stage is here.
#include "textures/StbImageLoader.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <new>

#include "textures/UploadPreparation.h"

// Every buffer stb_image allocates starts zeroed, so that parts of an image
// that its file never fills (a JPEG without scans) decode the same way on
// every run instead of showing whatever the memory held.
#define STBI_MALLOC(size) std::calloc(1, size)
#define STBI_REALLOC(block, size) std::realloc(block, size)
#define STBI_FREE(block) std::free(block)
#define STBI_NO_STDIO
#define STBI_ONLY_PNG
#define STBI_ONLY_TGA
#define STBI_ONLY_JPEG
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

namespace ondo {
namespace {

enum class StoredFormat { Png, Jpeg, Tga };

const BYTE kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Deflate's densest code: a 258-byte match in two bits.
const uint64_t kDeflateLargestRatio = 1032;
// The fewest bits of a JPEG block of 8 × 8 pixels: one Huffman code.
const uint64_t kJpegPixelsPerBit = 64;
// A TGA run packet: one count byte and one pixel value for up to 128 pixels.
const uint64_t kTgaLongestRun = 128;

// The format stb_image decodes the bytes as: a JPEG starts with its
// start-of-image marker (0xFF, any fill bytes 0xFF, 0xD8), a PNG with its
// signature, and anything else can only be a TGA, which has no signature.
StoredFormat FormatOf(const std::vector<BYTE>& file)
{
    if (file.size() >= sizeof kPngSignature && std::equal(kPngSignature, kPngSignature + 8, file.begin()))
        return StoredFormat::Png;
    size_t next = 0;
    if (next < file.size() && file[next] == 0xFF) {
        while (next < file.size() && file[next] == 0xFF)
            ++next;
        if (next < file.size() && file[next] == 0xD8)
            return StoredFormat::Jpeg;
    }
    return StoredFormat::Tga;
}

uint64_t CeilDiv(uint64_t value, uint64_t divisor) { return value / divisor + (value % divisor != 0); }

// Bits per pixel of a PNG as stored, from the header chunk that stb_image
// requires first: bit depth times the channels of the colour type.
uint64_t PngBitsPerPixel(const std::vector<BYTE>& file)
{
    const size_t kDepth = 24, kColourType = 25;
    if (file.size() <= kColourType)
        return 1;
    const uint64_t depth = file[kDepth];
    switch (file[kColourType]) {
    case 2:
        return 3 * depth;
    case 4:
        return 2 * depth;
    case 6:
        return 4 * depth;
    default: // grey or palette indices
        return depth;
    }
}

// The fewest bytes a file of the format needs for width × height pixels
// (the sizes are at most 2^24 for PNG and JPEG and 2^16 for TGA, which
// stb_image checks while reading the header).
uint64_t FewestFileBytes(StoredFormat format, const std::vector<BYTE>& file, uint64_t width, uint64_t height)
{
    switch (format) {
    case StoredFormat::Png: {
        const uint64_t rawBytes = CeilDiv(width * height * PngBitsPerPixel(file), 8);
        return CeilDiv(rawBytes, kDeflateLargestRatio);
    }
    case StoredFormat::Jpeg:
        return CeilDiv(width * height, 8 * kJpegPixelsPerBit);
    case StoredFormat::Tga: {
        const size_t kImageType = 2, kBitsPerPixel = 16;
        const bool runLength = file.size() > kImageType && file[kImageType] >= 8;
        const uint64_t bits = file.size() > kBitsPerPixel ? file[kBitsPerPixel] : 8;
        const uint64_t bytesPerPixel = bits > 8 ? CeilDiv(bits, 8) : 1;
        if (runLength)
            return CeilDiv(width * height, kTgaLongestRun) * (1 + bytesPerPixel);
        return width * height * bytesPerPixel;
    }
    }
    return 0;
}

const char* FormatName(StoredFormat format)
{
    switch (format) {
    case StoredFormat::Png:
        return "PNG";
    case StoredFormat::Jpeg:
        return "JPEG";
    case StoredFormat::Tga:
        return "TGA";
    }
    return "";
}

bool ReadRest(Stream& stream, std::vector<BYTE>& file)
{
    const DWORD position = stream.Tell();
    const DWORD remaining = position <= stream.size ? stream.size - position : 0;
    file.resize(remaining);
    DWORD delivered = 0;
    if (remaining > 0 && !stream.Read(file.data(), remaining, &delivered))
        return false;
    file.resize(delivered);
    return true;
}

// stb_image's pixels (grey, or red, green, blue) in the decoded-image layout.
void StorePixels(const stbi_uc* decoded, size_t pixelCount, int channels, std::vector<BYTE>& pixels)
{
    pixels.resize(pixelCount * static_cast<size_t>(channels));
    if (channels == 1) {
        std::copy(decoded, decoded + pixelCount, pixels.begin());
        return;
    }
    for (size_t i = 0; i < pixelCount; ++i) {
        pixels[3 * i] = decoded[3 * i + 2];
        pixels[3 * i + 1] = decoded[3 * i + 1];
        pixels[3 * i + 2] = decoded[3 * i];
    }
}

std::string SizeText(int width, int height) { return std::to_string(width) + " x " + std::to_string(height); }

std::string StbReason()
{
    const char* reason = stbi_failure_reason();
    return reason ? reason : "no reason given";
}

} // namespace

int StbImageLoader::Fail(std::string reason)
{
    failureReason_ = std::move(reason);
    return 0;
}

int StbImageLoader::Decode(Stream& stream, std::vector<BYTE>& pixels, std::vector<BYTE>& palette, ImageSize& size,
                           DWORD& bitsPerPixel)
{
    failureReason_.clear();
    try {
        std::vector<BYTE> file;
        if (!ReadRest(stream, file))
            return Fail("the file cannot be read");
        if (file.size() > static_cast<size_t>(INT_MAX))
            return Fail("the file is larger than 2 GB");
        const int fileSize = static_cast<int>(file.size());

        int width = 0, height = 0, channels = 0;
        if (!stbi_info_from_memory(file.data(), fileSize, &width, &height, &channels))
            return Fail(std::string("not a PNG, TGA or JPEG image (") + StbReason() + ")");
        const StoredFormat format = FormatOf(file);
        const uint64_t fewestBytes = FewestFileBytes(format, file, static_cast<uint64_t>(width),
                                                     static_cast<uint64_t>(height));
        if (fewestBytes > file.size())
            return Fail(std::string("a ") + FormatName(format) + " of " + SizeText(width, height) +
                        " pixels needs at least " + std::to_string(fewestBytes) + " bytes, the file has " +
                        std::to_string(file.size()));
        const int outputChannels = channels <= 2 ? 1 : 3;
        size_t pixelBytes = 0;
        if (!ImageBytes(width, height, 8 * outputChannels, pixelBytes))
            return Fail(SizeText(width, height) + " pixels are more than this program can hold");

        int decodedWidth = 0, decodedHeight = 0, storedChannels = 0;
        stbi_uc* decoded = stbi_load_from_memory(file.data(), fileSize, &decodedWidth, &decodedHeight,
                                                 &storedChannels, outputChannels);
        if (!decoded)
            return Fail(std::string("the ") + FormatName(format) + " data cannot be decoded (" + StbReason() + ")");
        if (decodedWidth != width || decodedHeight != height) {
            stbi_image_free(decoded);
            return Fail("the image's size changed while it was decoded");
        }
        try {
            StorePixels(decoded, pixelBytes / static_cast<size_t>(outputChannels), outputChannels, pixels);
        } catch (...) {
            stbi_image_free(decoded);
            throw;
        }
        stbi_image_free(decoded);
        palette.clear();
        size.width = width;
        size.height = height;
        bitsPerPixel = static_cast<DWORD>(8 * outputChannels);
        return 1;
    } catch (const std::bad_alloc&) {
        pixels.clear();
        return Fail("out of memory");
    }
}

} // namespace ondo
