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
const uint64_t kTgaHeaderSize = 18;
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

uint64_t LittleWord(const std::vector<BYTE>& file, size_t at)
{
    return at + 1 < file.size() ? static_cast<uint64_t>(file[at] | file[at + 1] << 8) : 0;
}

uint64_t ByteAt(const std::vector<BYTE>& file, size_t at) { return at < file.size() ? file[at] : 0; }

// A TGA's 18-byte header, its identification field and its colour map.
uint64_t TgaHeaderBytes(const std::vector<BYTE>& file)
{
    const size_t kIdLength = 0, kColourMapType = 1, kColourMapLength = 5, kColourMapEntryBits = 7;
    const uint64_t entryBytes = CeilDiv(ByteAt(file, kColourMapEntryBits), 8);
    const uint64_t colourMapBytes =
        ByteAt(file, kColourMapType) == 1 ? LittleWord(file, kColourMapLength) * entryBytes : 0;
    return kTgaHeaderSize + ByteAt(file, kIdLength) + colourMapBytes;
}

// The fewest bytes of a TGA's pixels: one value per pixel, or one count
// byte and one value per run of up to 128 pixels when run-length encoded.
uint64_t TgaPixelBytes(const std::vector<BYTE>& file, uint64_t pixelCount)
{
    const size_t kImageType = 2, kBitsPerPixel = 16;
    const uint64_t bytesPerPixel = std::max<uint64_t>(1, CeilDiv(ByteAt(file, kBitsPerPixel), 8));
    if (ByteAt(file, kImageType) >= 8)
        return CeilDiv(pixelCount, kTgaLongestRun) * (1 + bytesPerPixel);
    return pixelCount * bytesPerPixel;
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
    case StoredFormat::Tga:
        return TgaHeaderBytes(file) + TgaPixelBytes(file, width * height);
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

// The file handed to stb_image through its callbacks, noting whether it
// asked for bytes past the end: stb_image reads zeros there, and its TGA
// decoder goes on as if they were pixels.
class CallbackFile {
public:
    explicit CallbackFile(const std::vector<BYTE>& file) : file_(file) {}

    stbi_uc* Load(int& width, int& height, int& storedChannels, int channels)
    {
        const stbi_io_callbacks callbacks = {Read, Skip, AtEnd};
        return stbi_load_from_callbacks(&callbacks, this, &width, &height, &storedChannels, channels);
    }

    bool ReadPastEnd() const { return readPastEnd_; }

private:
    static int Read(void* user, char* data, int size)
    {
        CallbackFile& file = *static_cast<CallbackFile*>(user);
        const size_t count = std::min(static_cast<size_t>(std::max(size, 0)), file.Remaining());
        if (count == 0 && size > 0)
            file.readPastEnd_ = true;
        std::copy(file.file_.begin() + static_cast<ptrdiff_t>(file.position_),
                  file.file_.begin() + static_cast<ptrdiff_t>(file.position_ + count), data);
        file.position_ += count;
        return static_cast<int>(count);
    }

    static void Skip(void* user, int count)
    {
        CallbackFile& file = *static_cast<CallbackFile*>(user);
        const size_t wanted = static_cast<size_t>(std::max(count, 0));
        if (wanted > file.Remaining())
            file.readPastEnd_ = true;
        file.position_ += std::min(wanted, file.Remaining());
    }

    static int AtEnd(void* user) { return static_cast<CallbackFile*>(user)->Remaining() == 0; }

    size_t Remaining() const { return file_.size() - position_; }

    const std::vector<BYTE>& file_;
    size_t position_ = 0;
    bool readPastEnd_ = false;
};

// Debian's stb_image (2.27) builds a JPEG Huffman table from the 16 code
// counts of a table definition without checking that they sum to at most
// the 256 codes its arrays hold, and writes past them when they do not. It
// may read a definition after any FF C4 pair: a length, then tables of a
// class byte, 16 counts and as many values as they sum to, while the length
// lasts, stopping at a class byte it does not know; bytes past the end read
// as 0. Whether any definition reaches a table of more than 256 codes is
// found in one pass from the end: for each place a table could start, how
// many bytes of tables come before such a table.
bool JpegHuffmanTablesFit(const std::vector<BYTE>& file)
{
    const uint64_t kMostCodes = 256;
    const uint64_t kCountBytes = 16;
    const uint32_t kBeyondAnyLength = 65536;
    const size_t size = file.size();
    std::vector<uint32_t> bytesBeforeOverflow(size, kBeyondAnyLength);
    uint64_t codes = 0; // the counts after the class byte at c: bytes c + 1 to c + 16
    for (size_t c = size; c-- > 0;) {
        codes += ByteAt(file, c + 1);
        codes -= ByteAt(file, c + 1 + kCountBytes);
        const BYTE classByte = file[c];
        if (classByte >> 4 > 1 || (classByte & 15) > 3)
            continue;
        if (codes > kMostCodes) {
            bytesBeforeOverflow[c] = 0;
            continue;
        }
        const uint64_t tableBytes = 1 + kCountBytes + codes;
        const uint64_t next = c + tableBytes;
        if (next < size)
            bytesBeforeOverflow[c] = static_cast<uint32_t>(
                std::min<uint64_t>(kBeyondAnyLength, tableBytes + bytesBeforeOverflow[next]));
    }
    for (size_t marker = 0; marker + 4 < size; ++marker) {
        if (file[marker] != 0xFF || file[marker + 1] != 0xC4)
            continue;
        const int64_t length = static_cast<int64_t>(file[marker + 2] << 8 | file[marker + 3]) - 2;
        if (bytesBeforeOverflow[marker + 4] < length)
            return false;
    }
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
        const StoredFormat format = FormatOf(file);
        // Reading the header already builds the tables that come before the frame.
        if (format == StoredFormat::Jpeg && !JpegHuffmanTablesFit(file))
            return Fail("a JPEG Huffman table holds more than 256 codes");
        if (!stbi_info_from_memory(file.data(), fileSize, &width, &height, &channels)) {
            if (format == StoredFormat::Tga)
                return Fail("not a PNG, TGA or JPEG image");
            return Fail(std::string("the ") + FormatName(format) + " header is cut short or damaged");
        }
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

        // PNG and JPEG decoding fails by itself where the data ends early; a
        // TGA is read through callbacks that notice it. (Through callbacks,
        // stb_image cannot look back further than 128 bytes, which the
        // fill bytes before a JPEG's first marker may pass.)
        int decodedWidth = 0, decodedHeight = 0, storedChannels = 0;
        stbi_uc* decoded = nullptr;
        bool cutShort = false;
        if (format == StoredFormat::Tga) {
            CallbackFile callbackFile(file);
            decoded = callbackFile.Load(decodedWidth, decodedHeight, storedChannels, outputChannels);
            cutShort = callbackFile.ReadPastEnd();
        } else {
            decoded = stbi_load_from_memory(file.data(), fileSize, &decodedWidth, &decodedHeight, &storedChannels,
                                            outputChannels);
        }
        if (!decoded)
            return Fail(std::string("the ") + FormatName(format) + " data cannot be decoded (" + StbReason() + ")");
        if (cutShort || decodedWidth != width || decodedHeight != height) {
            stbi_image_free(decoded);
            return Fail(cutShort ? std::string("the file ends before the ") + FormatName(format) + " data does"
                                 : std::string("the image's size changed while it was decoded"));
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
