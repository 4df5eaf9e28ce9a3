// The PNG container (signature, IHDR, IDAT, IEND and their CRCs) around
// zlib's deflate of the filtered rows.
#include "export/PngEncoder.h"

#include <zlib.h>

#include <cstring>
#include <future>

namespace {

// Fast, as the sizes of embedded skins barely differ from the best level's.
const int kDeflateLevel = 1;

enum RowFilter : uint8_t { kNone = 0, kUp = 2 };

void AppendBigEndian32(std::vector<uint8_t>& out, uint32_t value)
{
    const uint8_t bytes[4] = {uint8_t(value >> 24), uint8_t(value >> 16), uint8_t(value >> 8), uint8_t(value)};
    out.insert(out.end(), bytes, bytes + 4);
}

// Length, type, data, and the CRC of type and data.
void AppendChunk(std::vector<uint8_t>& out, const char* type, const uint8_t* data, size_t size)
{
    AppendBigEndian32(out, static_cast<uint32_t>(size));
    const size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data, data + size);
    const uLong crc = crc32(0L, &out[typeAt], static_cast<uInt>(4 + size));
    AppendBigEndian32(out, static_cast<uint32_t>(crc));
}

uint8_t ColourType(int channels)
{
    switch (channels) {
    case 1:
        return 0; // grey
    case 3:
        return 2; // red, green, blue
    default:
        return 6; // red, green, blue, alpha
    }
}

size_t RowBytes(const SkinImage& image) { return static_cast<size_t>(image.width) * image.channels; }

// Each row behind its filter's type byte: as it is, or less the row above.
std::vector<uint8_t> FilteredRows(const SkinImage& image, RowFilter filter)
{
    const size_t rowBytes = RowBytes(image);
    std::vector<uint8_t> rows((rowBytes + 1) * static_cast<size_t>(image.height));
    uint8_t* to = rows.data();
    for (int y = 0; y < image.height; ++y) {
        const uint8_t* row = image.pixels.data() + rowBytes * y;
        *to++ = filter;
        if (filter == kUp && y > 0) {
            const uint8_t* above = row - rowBytes;
            for (size_t i = 0; i < rowBytes; ++i)
                to[i] = static_cast<uint8_t>(row[i] - above[i]);
        } else {
            std::memcpy(to, row, rowBytes);
        }
        to += rowBytes;
    }
    return rows;
}

// The zlib stream of the bytes; empty when zlib fails (for want of memory).
std::vector<uint8_t> Deflated(const std::vector<uint8_t>& bytes)
{
    z_stream stream{};
    if (deflateInit(&stream, kDeflateLevel) != Z_OK)
        return {};
    std::vector<uint8_t> out(deflateBound(&stream, static_cast<uLong>(bytes.size())));
    stream.next_in = const_cast<Bytef*>(bytes.data());
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    if (result != Z_STREAM_END)
        return {};
    return out;
}

} // namespace

std::vector<uint8_t> EncodePng(const SkinImage& image)
{
    const std::vector<uint8_t> idat = Deflated(FilteredRows(image, image.fromPalette ? kNone : kUp));
    if (idat.empty())
        return {};
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    png.reserve(png.size() + idat.size() + 64);
    std::vector<uint8_t> header;
    AppendBigEndian32(header, static_cast<uint32_t>(image.width));
    AppendBigEndian32(header, static_cast<uint32_t>(image.height));
    const uint8_t depthAndKind[5] = {8, ColourType(image.channels), 0, 0, 0}; // deflate, adaptive filters, no interlace
    header.insert(header.end(), depthAndKind, depthAndKind + 5);
    AppendChunk(png, "IHDR", header.data(), header.size());
    AppendChunk(png, "IDAT", idat.data(), idat.size());
    AppendChunk(png, "IEND", nullptr, 0);
    return png;
}

void StartEncodingPng(SkinImage& image)
{
    if (!image.file.empty())
        return;
    // The thread keeps a copy of the pixels, which no copy of the skin can
    // take away from under it.
    SkinImage pixels;
    pixels.width = image.width;
    pixels.height = image.height;
    pixels.channels = image.channels;
    pixels.fromPalette = image.fromPalette;
    pixels.pixels = image.pixels;
    image.png = std::async(std::launch::async, [pixels = std::move(pixels)] { return EncodePng(pixels); });
}

uint64_t EmbeddedSkinBound(const SkinImage& image)
{
    if (!image.file.empty())
        return image.file.size();
    const uint64_t rows = (RowBytes(image) + 1) * static_cast<uint64_t>(image.height);
    return compressBound(static_cast<uLong>(rows)) + 64;
}
