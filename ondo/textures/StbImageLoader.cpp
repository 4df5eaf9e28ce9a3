// StbImageLoader: the stream read into memory, its size checked against the
// limits and against what the file's length can hold, then decoded by
// stb_image (PNG, TGA and JPEG only) and turned into the decoded-image
// layout. The one definition of stb_image's implementation in md2stage is here.
#include "ondo/textures/StbImageLoader.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <new>

#include "ondo/textures/StbImageChecks.h"
#include "ondo/textures/UploadPreparation.h"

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

const size_t kTgaDescriptorOffset = 17;
const BYTE kTgaRightOrigin = 0x10;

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
    if (file.empty() || file[0] != 0xFF)
        return StoredFormat::Tga;
    const auto afterFill = std::find_if(file.begin(), file.end(), [](BYTE b) { return b != 0xFF; });
    return afterFill != file.end() && *afterFill == 0xD8 ? StoredFormat::Jpeg : StoredFormat::Tga;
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

// The stream's bytes from its position to its end, unless they are more
// than largestBytes: "" or why they were not read.
std::string ReadRest(Stream& stream, uint64_t largestBytes, std::vector<BYTE>& file)
{
    const DWORD position = stream.Tell();
    const DWORD remaining = position <= stream.size ? stream.size - position : 0;
    if (remaining > largestBytes)
        return "the file has " + std::to_string(remaining) + " bytes: more than the " + std::to_string(largestBytes) +
               " a PNG, TGA or JPEG skin may have";
    file.resize(remaining);
    DWORD delivered = 0;
    if (remaining > 0 && !stream.Read(file.data(), remaining, &delivered))
        return "the file cannot be read";
    file.resize(delivered);
    return "";
}

// The file handed to stb_image through its callbacks, noting whether it
// asked for bytes past the end: stb_image reads zeros there, and its TGA
// decoder goes on as if they were pixels.
class CallbackFile {
public:
    explicit CallbackFile(const std::vector<BYTE>& file) : file_(file) { }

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

// stb_image's pixels (grey; red, green, blue; or red, green, blue, alpha)
// in the decoded-image layout.
void StorePixels(const stbi_uc* decoded, size_t pixelCount, int channels, std::vector<BYTE>& pixels)
{
    const size_t step = static_cast<size_t>(channels);
    pixels.resize(pixelCount * step);
    if (channels == 1) {
        std::copy(decoded, decoded + pixelCount, pixels.begin());
        return;
    }
    for (size_t i = 0; i < pixelCount * step; i += step) {
        pixels[i] = decoded[i + 2];
        pixels[i + 1] = decoded[i + 1];
        pixels[i + 2] = decoded[i];
        if (channels == 4)
            pixels[i + 3] = decoded[i + 3];
    }
}

// The channels a decoded image keeps of those stored: grey stays grey, and
// an alpha channel (grey or colour with alpha, or a PNG's transparency
// chunk) makes blue, green, red, alpha.
int OutputChannels(int storedChannels)
{
    if (storedChannels == 2 || storedChannels == 4)
        return 4;
    return storedChannels == 1 ? 1 : 3;
}

const BYTE kTgaAlphaBits = 0x0F;

// A TGA whose descriptor names no alpha bits and whose fourth bytes are all
// 0 uses them for nothing: drawn as alpha they would hide the whole image.
bool HasUnusedFourthBytes(const std::vector<BYTE>& file, const std::vector<BYTE>& pixels)
{
    if (file.size() <= kTgaDescriptorOffset || (file[kTgaDescriptorOffset] & kTgaAlphaBits) != 0)
        return false;
    for (size_t i = 3; i < pixels.size(); i += 4) {
        if (pixels[i] != 0)
            return false;
    }
    return true;
}

// Blue, green, red, alpha pixels as blue, green, red.
void DropAlpha(std::vector<BYTE>& pixels)
{
    const size_t count = pixels.size() / 4;
    for (size_t i = 0; i < count; ++i)
        std::copy(pixels.begin() + static_cast<ptrdiff_t>(4 * i), pixels.begin() + static_cast<ptrdiff_t>(4 * i + 3),
                  pixels.begin() + static_cast<ptrdiff_t>(3 * i));
    pixels.resize(3 * count);
}

// Reverses each row of pixels of the given size in bytes.
void MirrorRows(std::vector<BYTE>& pixels, int width, int height, int bytesPerPixel)
{
    const size_t row = static_cast<size_t>(width) * static_cast<size_t>(bytesPerPixel);
    for (int y = 0; y < height; ++y) {
        BYTE* start = pixels.data() + row * static_cast<size_t>(y);
        for (int left = 0, right = width - 1; left < right; ++left, --right)
            std::swap_ranges(start + left * bytesPerPixel, start + (left + 1) * bytesPerPixel,
                             start + right * bytesPerPixel);
    }
}

std::string SizeText(int width, int height) { return std::to_string(width) + " x " + std::to_string(height); }

// stb_image's own short reason; it may quote a chunk's type, bytes that
// need not be printable.
std::string StbReason()
{
    const char* reason = stbi_failure_reason();
    std::string text = reason && *reason ? reason : "no reason given";
    for (char& c : text) {
        if (c < ' ' || c > '~')
            c = '?';
    }
    return text;
}

// What the header says, once the file has passed the checks.
struct Header {
    StoredFormat format = StoredFormat::Tga;
    int width = 0;
    int height = 0;
    int outputChannels = 0; // 1 for grey, 3 for colour, 4 for colour with alpha
    size_t pixelBytes = 0;
    // A TGA stored from the right (bit 4 of its image descriptor, byte 17):
    // stb_image reads the rows from the left whatever that bit says.
    bool storedFromRight = false;
};

bool FitsStb(const std::vector<BYTE>& file) { return file.size() <= static_cast<size_t>(INT_MAX); }

// Why the file is refused before stb_image decodes it ("" when it is not):
// a header stb_image cannot read, a size past the limits of square x square
// pixels, that the file cannot hold or that this program cannot hold, a
// JPEG of too many scans, or a file stb_image would mishandle. A PNG is
// mended where stb_image would mishandle it (see StbImageChecks.h).
std::string RefusalBeforeDecoding(std::vector<BYTE>& file, DWORD square, Header& header)
{
    if (!FitsStb(file))
        return "the file is larger than 2 GB";
    header.format = FormatOf(file);
    const char* format = FormatName(header.format);
    // Reading a JPEG's header already builds the tables before its frame.
    if (header.format == StoredFormat::Jpeg && !JpegHuffmanTablesFit(file))
        return "a JPEG Huffman table holds more than 256 codes";
    int channels = 0;
    if (!stbi_info_from_memory(file.data(), static_cast<int>(file.size()), &header.width, &header.height, &channels)) {
        if (header.format == StoredFormat::Tga)
            return "not a PNG, TGA or JPEG image";
        return std::string("the ") + format + " header is cut short or damaged";
    }
    const uint64_t width = static_cast<uint64_t>(header.width);
    const uint64_t height = static_cast<uint64_t>(header.height);
    std::string sizeRefusal = ImageSizeRefusal(width, height, square);
    if (!sizeRefusal.empty())
        return sizeRefusal;
    const uint64_t fewestBytes = FewestFileBytes(header.format, file, width, height);
    if (fewestBytes > file.size())
        return std::string("a ") + format + " of " + SizeText(header.width, header.height) + " pixels needs at least " +
               std::to_string(fewestBytes) + " bytes, the file has " + std::to_string(file.size());
    if (header.format == StoredFormat::Jpeg) {
        const uint64_t scans = JpegScanCount(file);
        if (scans > kMostJpegScans)
            return "a JPEG of " + std::to_string(scans) + " scans: more than the " + std::to_string(kMostJpegScans) +
                   " a skin may have";
    }
    header.outputChannels = OutputChannels(channels);
    header.storedFromRight = header.format == StoredFormat::Tga && file.size() > kTgaDescriptorOffset &&
                             (file[kTgaDescriptorOffset] & kTgaRightOrigin) != 0;
    if (!ImageBytes(header.width, header.height, static_cast<DWORD>(8 * header.outputChannels), header.pixelBytes))
        return SizeText(header.width, header.height) + " pixels are more than this program can hold";
    if (header.format == StoredFormat::Png) {
        std::string chunkRefusal = PngChunkRefusal(file);
        if (!chunkRefusal.empty())
            return chunkRefusal;
        DropEmptyPngImageChunks(file);
        PadPngPalettes(file);
        if (!FitsStb(file))
            return "the file is larger than 2 GB";
    }
    return "";
}

// The pixels stb_image decodes, or null. PNG and JPEG decoding fails by
// itself where the data ends early; a TGA is read through callbacks that
// notice it. (Through callbacks, stb_image cannot look back further than
// 128 bytes, which the fill bytes before a JPEG's first marker may pass.)
stbi_uc* DecodeWithStb(const std::vector<BYTE>& file, const Header& header, int& width, int& height, bool& cutShort)
{
    int storedChannels = 0;
    if (header.format != StoredFormat::Tga)
        return stbi_load_from_memory(file.data(), static_cast<int>(file.size()), &width, &height, &storedChannels,
                                     header.outputChannels);
    CallbackFile callbackFile(file);
    stbi_uc* decoded = callbackFile.Load(width, height, storedChannels, header.outputChannels);
    cutShort = callbackFile.ReadPastEnd();
    return decoded;
}

} // namespace

int StbImageLoader::Decode(Stream& stream, std::vector<BYTE>& pixels, std::vector<BYTE>& palette, ImageSize& size,
                           DWORD& bitsPerPixel)
{
    ClearFailure();
    try {
        std::vector<BYTE> file;
        std::string refusal = ReadRest(stream, LargestImageFileBytes(LargestSquare()), file);
        if (!refusal.empty())
            return Fail(std::move(refusal));
        Header header;
        refusal = RefusalBeforeDecoding(file, LargestSquare(), header);
        if (!refusal.empty())
            return Fail(std::move(refusal));

        int width = 0, height = 0;
        bool cutShort = false;
        stbi_uc* decoded = DecodeWithStb(file, header, width, height, cutShort);
        const char* format = FormatName(header.format);
        if (!decoded)
            return Fail(std::string("the ") + format + " data cannot be decoded (" + StbReason() + ")");
        if (cutShort || width != header.width || height != header.height) {
            stbi_image_free(decoded);
            return Fail(cutShort ? std::string("the file ends before the ") + format + " data does"
                                 : std::string("the image's size changed while it was decoded"));
        }
        try {
            StorePixels(decoded, header.pixelBytes / static_cast<size_t>(header.outputChannels), header.outputChannels,
                        pixels);
        } catch (...) {
            stbi_image_free(decoded);
            throw;
        }
        stbi_image_free(decoded);
        int channels = header.outputChannels;
        if (header.format == StoredFormat::Tga && channels == 4 && HasUnusedFourthBytes(file, pixels)) {
            DropAlpha(pixels);
            channels = 3;
        }
        if (header.storedFromRight)
            MirrorRows(pixels, header.width, header.height, channels);
        palette.clear();
        size.width = header.width;
        size.height = header.height;
        bitsPerPixel = static_cast<DWORD>(8 * channels);
        return 1;
    } catch (const std::bad_alloc&) {
        pixels.clear();
        return Fail("out of memory");
    }
}

} // namespace ondo
