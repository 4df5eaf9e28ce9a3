// TGA writer: the 18-byte header, the identification field and the pixels,
// stored from the corner the descriptor's origin bits name, uncompressed or
// run-length encoded (packets of up to 128 pixels, none crossing a row). No
// colour map, and no footer: a file without one is a version 1 TGA.
#include <utility>

#include "tools/formats/ByteWriter.h"
#include "tools/formats/Formats.h"

namespace formats {
namespace {

const uint32_t kTrueColour = 2;
const uint32_t kGrey = 3;
const uint32_t kRunLengthEncoded = 8; // added to the uncompressed type
const uint32_t kRightOrigin = 0x10;
const uint32_t kTopOrigin = 0x20;
const size_t kLongestPacket = 128;
const uint8_t kRunPacket = 0x80;

size_t BytesPerPixel(const TgaImage& image) { return static_cast<size_t>(image.bitsPerPixel) / 8; }

void WriteHeader(ByteWriter& out, const TgaImage& image)
{
    const size_t idLength = image.id.size() < 255 ? image.id.size() : 255;
    out.U8(static_cast<uint32_t>(idLength));
    out.U8(0); // no colour map
    out.U8((image.bitsPerPixel == 8 ? kGrey : kTrueColour) + (image.runLength ? kRunLengthEncoded : 0));
    out.Zeros(5); // colour map: first entry, length, entry size
    out.U16(0);   // x origin
    out.U16(0);   // y origin
    out.U16(static_cast<uint32_t>(image.width));
    out.U16(static_cast<uint32_t>(image.height));
    out.U8(static_cast<uint32_t>(image.bitsPerPixel));
    const uint32_t alphaBits = image.bitsPerPixel == 32 ? 8 : 0;
    out.U8(alphaBits | (image.rightOrigin ? kRightOrigin : 0) | (image.topOrigin ? kTopOrigin : 0));
    out.FixedText(image.id, idLength);
}

// One stored row: the picture's row `row` (0 at the top), in the order the
// origin says, each pixel as the file holds it (grey, or blue, green, red
// and alpha).
std::vector<Bytes> StoredRow(const TgaImage& image, int row)
{
    const size_t bytesPerPixel = BytesPerPixel(image);
    std::vector<Bytes> pixels;
    for (int i = 0; i < image.width; ++i) {
        const int x = image.rightOrigin ? image.width - 1 - i : i;
        const size_t at = (static_cast<size_t>(row) * image.width + x) * bytesPerPixel;
        Bytes pixel(bytesPerPixel, 0);
        for (size_t c = 0; c < bytesPerPixel && at + c < image.pixels.size(); ++c)
            pixel[c] = image.pixels[at + c];
        if (bytesPerPixel >= 3)
            std::swap(pixel[0], pixel[2]);
        pixels.push_back(pixel);
    }
    return pixels;
}

// Runs of two or more equal pixels become run packets, the pixels between
// them raw packets.
void EncodeRow(ByteWriter& out, const std::vector<Bytes>& row)
{
    size_t i = 0;
    while (i < row.size()) {
        size_t run = 1;
        while (i + run < row.size() && row[i + run] == row[i] && run < kLongestPacket)
            ++run;
        if (run >= 2) {
            out.U8(kRunPacket | static_cast<uint32_t>(run - 1));
            out.Span(row[i], 0, row[i].size());
            i += run;
            continue;
        }
        size_t raw = 1;
        while (i + raw < row.size() && raw < kLongestPacket &&
               !(i + raw + 1 < row.size() && row[i + raw] == row[i + raw + 1]))
            ++raw;
        out.U8(static_cast<uint32_t>(raw - 1));
        for (size_t p = i; p < i + raw; ++p)
            out.Span(row[p], 0, row[p].size());
        i += raw;
    }
}

} // namespace

Bytes WriteTga(const TgaImage& image)
{
    Bytes bytes;
    ByteWriter out(bytes);
    WriteHeader(out, image);
    for (int i = 0; i < image.height; ++i) {
        const std::vector<Bytes> row = StoredRow(image, image.topOrigin ? i : image.height - 1 - i);
        if (image.runLength) {
            EncodeRow(out, row);
        } else {
            for (const Bytes& pixel : row)
                out.Span(pixel, 0, pixel.size());
        }
    }
    return bytes;
}

} // namespace formats
