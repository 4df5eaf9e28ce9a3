// PcxLoader: run-length encoded scan lines, planes stored in reverse order
// within each pixel, and the 256-colour palette of version 5 8-bit images.
// An image past the limits, or larger than the stream's bytes could expand
// to, is refused before its pixels are allocated; decoding stops where the
// stream ends.
#include "ondo/textures/PcxLoader.h"

#include <cstdint>

namespace ondo {
namespace {

const DWORD kHeaderSize = 128;
const DWORD kPaletteSize = 768;
const int kPaletteEntries = 256;
const BYTE kPaletteMarker = 12;
const BYTE kRunFlag = 0xC0;
const BYTE kRunLengthMask = 0x3F;
const uint64_t kLongestRun = 63;

struct PcxHeader {
    BYTE manufacturer;
    BYTE version;
    BYTE encoding;
    BYTE bitsPerPlane;
    WORD xmin, ymin, xmax, ymax;
    BYTE planes;
    WORD bytesPerLine;
};

WORD ReadWord(const BYTE* at) { return static_cast<WORD>(at[0] | at[1] << 8); }

PcxHeader ParseHeader(const BYTE* bytes)
{
    PcxHeader header;
    header.manufacturer = bytes[0];
    header.version = bytes[1];
    header.encoding = bytes[2];
    header.bitsPerPlane = bytes[3];
    header.xmin = ReadWord(bytes + 4);
    header.ymin = ReadWord(bytes + 6);
    header.xmax = ReadWord(bytes + 8);
    header.ymax = ReadWord(bytes + 10);
    header.planes = bytes[65];
    header.bytesPerLine = ReadWord(bytes + 66);
    return header;
}

// Sequential bytes of a stream, fetched in blocks; ends at the stream's end
// or at a failed read.
class ByteSource {
public:
    explicit ByteSource(Stream& stream) : stream_(stream) { }

    bool Next(BYTE& value)
    {
        if (next_ == filled_ && !Refill())
            return false;
        value = buffer_[next_++];
        return true;
    }

private:
    bool Refill()
    {
        DWORD delivered = 0;
        if (ended_ || !stream_.Read(buffer_, sizeof buffer_, &delivered) || delivered == 0) {
            ended_ = true;
            return false;
        }
        next_ = 0;
        filled_ = delivered;
        return true;
    }

    Stream& stream_;
    BYTE buffer_[4096];
    DWORD next_ = 0;
    DWORD filled_ = 0;
    bool ended_ = false;
};

// The most bytes that count encoded bytes can decode to: 63 per run pair,
// and a lone last byte can be one literal.
uint64_t LargestExpansion(uint64_t count) { return count / 2 * kLongestRun + count % 2; }

// Decodes every scan line; returns when done or when the stream runs out.
void DecodeLines(ByteSource& source, const PcxHeader& header, int64_t width, int64_t height, std::vector<BYTE>& pixels)
{
    const int64_t planes = header.planes;
    const int64_t bytesPerLine = header.bytesPerLine;
    const int64_t lineStride = bytesPerLine - width % 2;
    const int64_t end = static_cast<int64_t>(pixels.size());
    for (int64_t row = 0; row < height; ++row) {
        for (int64_t plane = 0; plane < planes; ++plane) {
            const int64_t channel = planes - 1 - plane;
            int64_t x = 0;
            while (x < bytesPerLine) {
                BYTE value;
                if (!source.Next(value))
                    return;
                int64_t runLength = 1;
                if (value >= kRunFlag) {
                    runLength = value & kRunLengthMask;
                    if (!source.Next(value))
                        return;
                }
                for (int64_t i = 0; i < runLength; ++i, ++x) {
                    const int64_t destination = planes * (row * lineStride + x) + channel;
                    if (destination >= 0 && destination < end)
                        pixels[static_cast<size_t>(destination)] = value;
                }
            }
        }
    }
}

// Reads the palette from the last 768 bytes: red, green, blue per entry,
// stored as blue, green, red, 0. It stands there only behind the marker byte
// 12, after the header; without it the image is refused, for a file cut short
// would otherwise take scan-line bytes for its colours.
bool ReadPalette(Stream& stream, std::vector<BYTE>& palette)
{
    if (stream.size < kHeaderSize + kPaletteSize + 1)
        return false;
    if (!stream.Seek(static_cast<LONG>(stream.size - (kPaletteSize + 1)), 1))
        return false;
    ByteSource source(stream);
    BYTE marker = 0;
    if (!source.Next(marker) || marker != kPaletteMarker)
        return false;
    palette.assign(kPaletteEntries * 4, 0);
    for (int entry = 0; entry < kPaletteEntries; ++entry) {
        BYTE red = 0, green = 0, blue = 0;
        source.Next(red);
        source.Next(green);
        if (!source.Next(blue))
            return false;
        palette[4 * entry] = blue;
        palette[4 * entry + 1] = green;
        palette[4 * entry + 2] = red;
    }
    return true;
}

} // namespace

int PcxLoader::Decode(Stream& stream, std::vector<BYTE>& pixels, std::vector<BYTE>& palette, ImageSize& size,
                      DWORD& bitsPerPixel)
{
    ClearFailure();
    BYTE headerBytes[kHeaderSize];
    DWORD delivered = 0;
    if (!stream.Read(headerBytes, kHeaderSize, &delivered) || delivered != kHeaderSize)
        return 0;
    const PcxHeader header = ParseHeader(headerBytes);

    const DWORD bits = static_cast<DWORD>(header.bitsPerPlane) * header.planes;
    if (header.manufacturer != 10 || header.encoding != 1 || (bits != 8 && bits != 24))
        return 0;
    if (header.xmax < header.xmin || header.ymax < header.ymin)
        return 0;
    const int64_t width = static_cast<int64_t>(header.xmax) - header.xmin + 1;
    const int64_t height = static_cast<int64_t>(header.ymax) - header.ymin + 1;
    if (!SizeWithinLimits(static_cast<uint64_t>(width), static_cast<uint64_t>(height)))
        return 0;

    const uint64_t pixelBytes = bits / 8 * static_cast<uint64_t>(width) * static_cast<uint64_t>(height);
    const uint64_t encodedBytes = stream.size > kHeaderSize ? stream.size - kHeaderSize : 0;
    if (pixelBytes > LargestExpansion(encodedBytes) || pixelBytes > pixels.max_size())
        return 0;

    pixels.assign(static_cast<size_t>(pixelBytes), 0);
    ByteSource source(stream);
    DecodeLines(source, header, width, height, pixels);

    if (bits == 8 && header.version == 5 && !ReadPalette(stream, palette))
        return 0;

    size.width = static_cast<LONG>(width);
    size.height = static_cast<LONG>(height);
    bitsPerPixel = bits;
    return 1;
}

} // namespace ondo
