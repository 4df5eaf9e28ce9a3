// BMP writer: BITMAPFILEHEADER (optional), BITMAPINFOHEADER (or a longer
// version of it, the fields past the first 40 bytes zero but for any
// bit-field masks), palette and the rows, bottom row first.
#include <algorithm>

#include "tools/formats/ByteWriter.h"
#include "tools/formats/Formats.h"

namespace formats {
namespace {

// Lays out a BmpImage as bitmap bytes in one forward pass. Sizes, the pixel offset and the split
// of the masks are worked out first, because the headers state them ahead of the data they
// describe. The later writes must therefore emit exactly the byte counts those sums assume.
const uint32_t kFileHeaderSize = 14;
const uint32_t kInfoHeaderFields = 40; // the bytes of BITMAPINFOHEADER's fields
const uint32_t kPixelsPerMetre = 2835; // 72 dots per inch
const uint32_t kBitFields = 3;

// Rounds up to whole bytes: 3 pixels of 24 bits take 9 bytes, which StoredRowBytes pads to 12.
size_t RowBytes(const BmpImage& image) { return (static_cast<size_t>(image.bitCount) * image.width + 7) / 8; }

size_t StoredRowBytes(const BmpImage& image)
{
    size_t row = RowBytes(image);
    return image.padRows ? (row + 3) / 4 * 4 : row;
}

// A 40-byte header has no mask fields: the masks follow it.
size_t MasksInHeader(const BmpImage& image)
{
    const size_t header = static_cast<size_t>(image.infoHeaderSize);
    // Each mask takes 4 bytes, so a 52-byte header has room for three and a 56-byte one for four.
    const size_t fields = header > kInfoHeaderFields ? (header - kInfoHeaderFields) / 4 : 0;
    return std::min(image.bitMasks.size(), fields);
}

size_t MasksAfterHeader(const BmpImage& image)
{
    return static_cast<size_t>(image.infoHeaderSize) <= kInfoHeaderFields ? image.bitMasks.size() : 0;
}

} // namespace

Bytes WriteBmp(const BmpImage& image)
{
    Bytes bytes;
    ByteWriter out(bytes);
    // A negative height writes no rows, yet the header still carries it as given.
    const int rows = image.height > 0 ? image.height : 0;
    const size_t rowBytes = RowBytes(image);
    const size_t storedRowBytes = StoredRowBytes(image);
    const uint32_t infoHeaderSize = static_cast<uint32_t>(image.infoHeaderSize);
    const size_t masksInHeader = MasksInHeader(image);
    const size_t masksAfterHeader = MasksAfterHeader(image);
    // With the file header, a 40-byte info header and a 256-entry palette this is 14 + 40 + 1024 =
    // 1078.
    const uint32_t pixelOffset =
        (image.fileHeader ? kFileHeaderSize : 0) + infoHeaderSize +
        static_cast<uint32_t>(4 * masksAfterHeader + image.palette.size() + image.gapBeforePixels);
    const uint32_t imageSize = static_cast<uint32_t>(storedRowBytes * rows);
    const uint32_t coloursUsed = image.coloursUsed >= 0 ? static_cast<uint32_t>(image.coloursUsed)
                                                        : static_cast<uint32_t>(image.palette.size() / 4);

    if (image.fileHeader) {
        out.U8('B');
        out.U8('M');
        out.U32(pixelOffset + imageSize);
        out.U16(0);
        out.U16(0);
        out.U32(pixelOffset);
    }
    out.U32(infoHeaderSize);
    out.I32(image.width);
    out.I32(image.height);
    out.U16(1); // planes
    out.U16(static_cast<uint32_t>(image.bitCount));
    out.U32(image.bitMasks.empty() ? 0 : kBitFields);
    out.U32(imageSize);
    out.U32(kPixelsPerMetre);
    out.U32(kPixelsPerMetre);
    out.U32(coloursUsed);
    out.U32(0); // important colours
    for (size_t i = 0; i < masksInHeader; ++i)
        out.U32(image.bitMasks[i]);
    const size_t headerBytesWritten = kInfoHeaderFields + 4 * masksInHeader;
    // A 124-byte header with four masks has 56 bytes written, so 68 zeros follow; the test keeps a
    // size below 40 from wrapping the unsigned subtraction.
    out.Zeros(infoHeaderSize > headerBytesWritten ? infoHeaderSize - headerBytesWritten : 0);
    for (size_t i = 0; i < masksAfterHeader; ++i)
        out.U32(image.bitMasks[i]);
    out.Span(image.palette, 0, image.palette.size());
    out.Zeros(static_cast<size_t>(image.gapBeforePixels));

    // The pixels are held top row first, so walking backwards puts the bottom row first.
    for (int row = rows - 1; row >= 0; --row) {
        out.Span(image.pixels, static_cast<size_t>(row) * rowBytes, rowBytes);
        out.Zeros(storedRowBytes - rowBytes);
    }
    return bytes;
}

} // namespace formats
