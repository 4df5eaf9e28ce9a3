// BmpLoader: uncompressed bitmaps read as headers, palette and rows. The
// palette follows the info header (and the masks that follow a 40-byte one)
// at the size the header states, colours used 0 standing for the full palette
// of a depth up to 8 bits; the rows start where the file header's pixel
// offset says (in a resource, right after the palette) and are stored padded
// to a multiple of 4 bytes. Bit fields are read only where their masks give
// the layout of the uncompressed 32-bit pixels. A 32-bit pixel's fourth byte
// is alpha only where an alpha mask says so; otherwise it is made opaque.
// The size is checked against the limits, and where the palette and rows lie
// against the stream, before anything is allocated.
#include "ondo/textures/BmpLoader.h"

#include <cstdint>

namespace ondo {
namespace {

const DWORD kFileHeaderSize = 14;
const DWORD kPixelOffsetField = 10;
// The fields read are those of the 40-byte BITMAPINFOHEADER; the later
// header versions (52, 56, 108, 124 bytes) extend it and are stepped over,
// but for their bit-field masks.
const DWORD kInfoHeaderSize = 40;
const DWORD kMaxColoursUsed = 16777216;
const DWORD kUncompressed = 0;
const DWORD kBitFields = 3;
// The masks of 32-bit bit fields stored as blue, green, red, alpha bytes;
// the alpha mask may also be 0.
const DWORD kRedMask = 0x00FF0000;
const DWORD kGreenMask = 0x0000FF00;
const DWORD kBlueMask = 0x000000FF;
const DWORD kAlphaMask = 0xFF000000;
// Red, green and blue masks; the header versions from 56 bytes on add alpha.
const DWORD kColourMaskBytes = 12;
const DWORD kAllMaskBytes = 16;
const DWORD kHeaderWithColourMasks = 52;
const DWORD kHeaderWithAllMasks = 56;
const uint64_t kLargestSeek = 0x7FFFFFFF;

LONG ReadLong(const BYTE* at)
{
    return static_cast<LONG>(static_cast<DWORD>(at[0]) | static_cast<DWORD>(at[1]) << 8 |
                             static_cast<DWORD>(at[2]) << 16 | static_cast<DWORD>(at[3]) << 24);
}

DWORD ReadDword(const BYTE* at) { return static_cast<DWORD>(ReadLong(at)); }

WORD ReadWord(const BYTE* at) { return static_cast<WORD>(at[0] | at[1] << 8); }

// A header read succeeds only when it delivers the whole header.
bool ReadWhole(Stream& stream, BYTE* buffer, DWORD count)
{
    DWORD delivered = 0;
    return stream.Read(buffer, count, &delivered) && delivered == count;
}

struct InfoHeader {
    DWORD headerSize;
    LONG width;
    LONG height;
    WORD bitCount;
    DWORD compression;
    DWORD coloursUsed;
};

InfoHeader ParseInfoHeader(const BYTE* bytes)
{
    InfoHeader header;
    header.headerSize = ReadDword(bytes);
    header.width = ReadLong(bytes + 4);
    header.height = ReadLong(bytes + 8);
    header.bitCount = ReadWord(bytes + 14);
    header.compression = ReadDword(bytes + 16);
    header.coloursUsed = ReadDword(bytes + 32);
    return header;
}

// Bit-field masks lie in the 12 bytes after a 40-byte header, or in the mask
// fields of a later version. 0: the header has no room for them.
DWORD MaskBytes(DWORD headerSize)
{
    if (headerSize == kInfoHeaderSize)
        return kColourMaskBytes;
    if (headerSize >= kHeaderWithAllMasks)
        return kAllMaskBytes;
    return headerSize >= kHeaderWithColourMasks ? kColourMaskBytes : 0;
}

DWORD AlphaMask(const BYTE* masks, DWORD maskBytes) { return maskBytes == kAllMaskBytes ? ReadDword(masks + 12) : 0; }

bool AreBgraMasks(const BYTE* masks, DWORD maskBytes)
{
    if (ReadDword(masks) != kRedMask || ReadDword(masks + 4) != kGreenMask || ReadDword(masks + 8) != kBlueMask)
        return false;
    const DWORD alpha = AlphaMask(masks, maskBytes);
    return alpha == 0 || alpha == kAlphaMask;
}

// Reads the masks, which the stream holds next, of a bit-field bitmap; it is
// read as an uncompressed one only when they give the 32-bit layout, and
// carries alpha when they have an alpha mask.
bool ReadBgraBitFields(Stream& stream, const InfoHeader& header, bool& carriesAlpha)
{
    const DWORD maskBytes = MaskBytes(header.headerSize);
    BYTE masks[kAllMaskBytes];
    if (header.bitCount != 32 || maskBytes == 0 || !ReadWhole(stream, masks, maskBytes) ||
        !AreBgraMasks(masks, maskBytes))
        return false;
    carriesAlpha = AlphaMask(masks, maskBytes) == kAlphaMask;
    return true;
}

// An alpha of 0 in every pixel is a fourth byte left unfilled, however the
// header names it: drawn as alpha it would hide the whole image.
bool HasAlpha(const std::vector<BYTE>& pixels)
{
    for (size_t i = 3; i < pixels.size(); i += 4) {
        if (pixels[i] != 0)
            return true;
    }
    return false;
}

void MakeOpaque(std::vector<BYTE>& pixels)
{
    for (size_t i = 3; i < pixels.size(); i += 4)
        pixels[i] = 255;
}

// Colours used 0 stands for the 2^bit count entries of a depth up to 8 bits.
uint64_t PaletteEntries(const InfoHeader& header)
{
    if (header.coloursUsed != 0 || header.bitCount == 0 || header.bitCount > 8)
        return header.coloursUsed;
    return uint64_t(1) << header.bitCount;
}

// Stream positions of the palette and the rows, and the rows' lengths.
struct Layout {
    uint64_t paletteStart;
    uint64_t paletteBytes;
    uint64_t pixelStart;
    uint64_t rowLength; // bytes decoded per row: bit count x width / 8
    uint64_t rowStride; // bytes stored per row: the row's bits padded to 4 bytes
};

Layout LayOut(const InfoHeader& header, uint64_t infoHeaderStart, const DWORD* pixelOffset, uint64_t fileStart)
{
    const uint64_t rowBits = static_cast<uint64_t>(header.bitCount) * static_cast<uint64_t>(header.width);
    const bool masksAfterHeader = header.compression == kBitFields && header.headerSize == kInfoHeaderSize;
    Layout layout;
    layout.paletteStart = infoHeaderStart + header.headerSize + (masksAfterHeader ? kColourMaskBytes : 0);
    layout.paletteBytes = PaletteEntries(header) * 4;
    layout.pixelStart = pixelOffset ? fileStart + *pixelOffset : layout.paletteStart + layout.paletteBytes;
    layout.rowLength = rowBits / 8;
    layout.rowStride = (rowBits + 31) / 32 * 4;
    return layout;
}

// The palette and every row's bytes lie inside the stream. Rows can be 2^44
// bytes long, so the row count is compared by division: their product could
// pass 64 bits. The last row need not carry its padding.
bool FitsInStream(const Layout& layout, LONG height, uint64_t streamSize)
{
    if (layout.paletteStart > streamSize || layout.paletteBytes > streamSize - layout.paletteStart)
        return false;
    if (layout.pixelStart > streamSize)
        return false;
    if (layout.rowLength == 0)
        return true;
    const uint64_t rowBytes = streamSize - layout.pixelStart;
    if (layout.rowLength > rowBytes)
        return false;
    return static_cast<uint64_t>(height) - 1 <= (rowBytes - layout.rowLength) / layout.rowStride;
}

bool SeekTo(Stream& stream, uint64_t position)
{
    if (stream.Tell() == position)
        return true;
    return position <= kLargestSeek && stream.Seek(static_cast<LONG>(position), 1);
}

// Reads the rows, stored bottom row first, so that the top row comes first.
bool ReadRows(Stream& stream, const Layout& layout, LONG height, std::vector<BYTE>& pixels)
{
    if (layout.rowLength == 0)
        return true;
    if (!SeekTo(stream, layout.pixelStart))
        return false;
    const DWORD rowLength = static_cast<DWORD>(layout.rowLength);
    const LONG padding = static_cast<LONG>(layout.rowStride - layout.rowLength);
    for (LONG i = 0; i < height; ++i) {
        if (i > 0 && padding != 0 && !stream.Seek(padding, 0))
            return false;
        BYTE* row = pixels.data() + static_cast<size_t>(height - 1 - i) * static_cast<size_t>(rowLength);
        DWORD delivered = 0;
        if (!stream.Read(row, rowLength, &delivered) || delivered != rowLength)
            return false;
    }
    return true;
}

} // namespace

int BmpLoader::Decode(Stream& stream, std::vector<BYTE>& pixels, std::vector<BYTE>& palette, ImageSize& size,
                      DWORD& bitsPerPixel)
{
    ClearFailure();
    const uint64_t fileStart = stream.Tell();
    BYTE bytes[kInfoHeaderSize];
    DWORD pixelOffset = 0;
    const bool hasFileHeader = stream.Kind() != Stream::kindResource;
    if (hasFileHeader) {
        if (!ReadWhole(stream, bytes, kFileHeaderSize))
            return 0;
        pixelOffset = ReadDword(bytes + kPixelOffsetField);
    }
    const uint64_t infoHeaderStart = stream.Tell();
    if (!ReadWhole(stream, bytes, kInfoHeaderSize))
        return 0;

    const InfoHeader header = ParseInfoHeader(bytes);
    if (header.headerSize < kInfoHeaderSize || header.coloursUsed > kMaxColoursUsed)
        return 0;
    if (header.compression != kUncompressed && header.compression != kBitFields)
        return 0;
    if (header.width <= 0 || header.height <= 0)
        return 0;
    if (!SizeWithinLimits(static_cast<uint64_t>(header.width), static_cast<uint64_t>(header.height)))
        return 0;
    bool carriesAlpha = false;
    if (header.compression == kBitFields && !ReadBgraBitFields(stream, header, carriesAlpha))
        return 0;

    const Layout layout = LayOut(header, infoHeaderStart, hasFileHeader ? &pixelOffset : nullptr, fileStart);
    if (!FitsInStream(layout, header.height, stream.size))
        return 0;
    const uint64_t pixelBytes = layout.rowLength * static_cast<uint64_t>(header.height);
    // A 32-bit process cannot hold the pixels of the largest files.
    if (pixelBytes > pixels.max_size())
        return 0;

    if (layout.paletteBytes != 0) {
        if (!SeekTo(stream, layout.paletteStart))
            return 0;
        palette.assign(static_cast<size_t>(layout.paletteBytes), 0);
        DWORD delivered = 0;
        stream.Read(palette.data(), static_cast<DWORD>(layout.paletteBytes), &delivered);
    }

    pixels.assign(static_cast<size_t>(pixelBytes), 0);
    if (!ReadRows(stream, layout, header.height, pixels))
        return 0;
    if (header.bitCount == 32 && !(carriesAlpha && HasAlpha(pixels)))
        MakeOpaque(pixels);

    size.width = header.width;
    size.height = header.height;
    bitsPerPixel = header.bitCount;
    return 1;
}

} // namespace ondo
