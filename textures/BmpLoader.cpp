// BmpLoader: uncompressed bitmaps read as headers, palette and rows. Sizes
// that the stream cannot hold are refused before anything is allocated.
#include "textures/BmpLoader.h"

#include <cstdint>

namespace ondo {
namespace {

const DWORD kFileHeaderSize = 14;
const DWORD kInfoHeaderSize = 40;
const DWORD kMaxColoursUsed = 16777216;

LONG ReadLong(const BYTE* at)
{
    return static_cast<LONG>(static_cast<DWORD>(at[0]) | static_cast<DWORD>(at[1]) << 8 |
                             static_cast<DWORD>(at[2]) << 16 | static_cast<DWORD>(at[3]) << 24);
}

WORD ReadWord(const BYTE* at) { return static_cast<WORD>(at[0] | at[1] << 8); }

// A header read succeeds only when it delivers the whole header.
bool ReadWhole(Stream& stream, BYTE* buffer, DWORD count)
{
    DWORD delivered = 0;
    return stream.Read(buffer, count, &delivered) && delivered == count;
}

DWORD Remaining(Stream& stream)
{
    const DWORD position = stream.Tell();
    return position <= stream.size ? stream.size - position : 0;
}

} // namespace

int BmpLoader::Decode(Stream& stream, std::vector<BYTE>& pixels, std::vector<BYTE>& palette, ImageSize& size,
                      DWORD& bitsPerPixel)
{
    BYTE header[kInfoHeaderSize];
    if (stream.Kind() != Stream::kindResource && !ReadWhole(stream, header, kFileHeaderSize))
        return 0;
    if (!ReadWhole(stream, header, kInfoHeaderSize))
        return 0;

    const LONG width = ReadLong(header + 4);
    const LONG height = ReadLong(header + 8);
    const WORD bitCount = ReadWord(header + 14);
    const DWORD compression = static_cast<DWORD>(ReadLong(header + 16));
    const DWORD coloursUsed = static_cast<DWORD>(ReadLong(header + 32));
    if (width % 2 != 0 || coloursUsed > kMaxColoursUsed || compression != 0)
        return 0;
    if (width <= 0 || height <= 0)
        return 0;

    // The palette and the rows must lie in the rest of the stream. Rows can
    // be 2^44 bytes long, so the row count is compared by division: their
    // product could pass 64 bits.
    const uint64_t paletteBytes = static_cast<uint64_t>(coloursUsed) * 4;
    const uint64_t rowLength = static_cast<uint64_t>(bitCount) * static_cast<uint64_t>(width) / 8;
    const uint64_t remaining = Remaining(stream);
    if (paletteBytes > remaining)
        return 0;
    if (rowLength != 0 && static_cast<uint64_t>(height) > (remaining - paletteBytes) / rowLength)
        return 0;
    const uint64_t pixelBytes = rowLength * static_cast<uint64_t>(height);
    // A 32-bit process cannot hold the pixels of the largest files.
    if (pixelBytes > pixels.max_size())
        return 0;

    if (coloursUsed != 0) {
        palette.assign(static_cast<size_t>(paletteBytes), 0);
        DWORD delivered = 0;
        stream.Read(palette.data(), static_cast<DWORD>(paletteBytes), &delivered);
    }

    pixels.assign(static_cast<size_t>(pixelBytes), 0);
    if (rowLength > 0) {
        // Rows are stored bottom row first.
        for (LONG i = 0; i < height; ++i) {
            BYTE* row = pixels.data() + static_cast<size_t>(height - 1 - i) * static_cast<size_t>(rowLength);
            DWORD delivered = 0;
            if (!stream.Read(row, static_cast<DWORD>(rowLength), &delivered) || delivered != rowLength)
                return 0;
        }
    }

    size.width = width;
    size.height = height;
    bitsPerPixel = bitCount;
    return 1;
}

} // namespace ondo
