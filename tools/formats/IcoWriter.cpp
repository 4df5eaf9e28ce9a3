// ICO writer: the icon directory, then per image a BITMAPINFOHEADER of double
// height, the 256-entry palette, the 8-bit colour rows and the 1-bit mask,
// rows bottom first and padded to 4 bytes.
#include "tools/formats/ByteWriter.h"
#include "tools/formats/Formats.h"

namespace formats {
namespace {

const uint32_t kDirectorySize = 6;
const uint32_t kEntrySize = 16;
const uint32_t kInfoHeaderSize = 40;
const size_t kPaletteBytes = 256 * 4;

size_t Padded(size_t rowBytes) { return (rowBytes + 3) / 4 * 4; }

Bytes IconImageBytes(const IconImage& image)
{
    Bytes bytes;
    ByteWriter out(bytes);
    const size_t colourRow = Padded(static_cast<size_t>(image.width));
    const size_t maskRow = Padded((static_cast<size_t>(image.width) + 7) / 8);

    out.U32(kInfoHeaderSize);
    out.I32(image.width);
    out.I32(image.height * 2); // colour rows and mask rows
    out.U16(1);
    out.U16(8);
    out.U32(0);
    out.U32(static_cast<uint32_t>((colourRow + maskRow) * image.height));
    out.U32(0);
    out.U32(0);
    out.U32(0);
    out.U32(0);
    out.Span(image.palette, 0, kPaletteBytes);

    for (int row = image.height - 1; row >= 0; --row) {
        out.Span(image.pixels, static_cast<size_t>(row) * image.width, image.width);
        out.Zeros(colourRow - image.width);
    }
    for (int row = image.height - 1; row >= 0; --row) {
        std::vector<uint8_t> bits(maskRow, 0);
        for (int x = 0; x < image.width; ++x) {
            size_t at = static_cast<size_t>(row) * image.width + x;
            if (at < image.mask.size() && image.mask[at])
                bits[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
        }
        out.Span(bits, 0, bits.size());
    }
    return bytes;
}

} // namespace

Bytes WriteIco(const std::vector<IconImage>& images)
{
    std::vector<Bytes> bodies;
    for (const IconImage& image : images)
        bodies.push_back(IconImageBytes(image));

    Bytes bytes;
    ByteWriter out(bytes);
    out.U16(0); // reserved
    out.U16(1); // icon
    out.U16(static_cast<uint32_t>(images.size()));
    uint32_t offset = kDirectorySize + kEntrySize * static_cast<uint32_t>(images.size());
    for (size_t i = 0; i < images.size(); ++i) {
        out.U8(static_cast<uint32_t>(images[i].width) & 0xFF); // 256 is written as 0
        out.U8(static_cast<uint32_t>(images[i].height) & 0xFF);
        out.U8(0); // 256 colours
        out.U8(0);
        out.U16(1); // planes
        out.U16(8); // bits per pixel
        out.U32(static_cast<uint32_t>(bodies[i].size()));
        out.U32(offset);
        offset += static_cast<uint32_t>(bodies[i].size());
    }
    for (const Bytes& body : bodies)
        bytes.insert(bytes.end(), body.begin(), body.end());
    return bytes;
}

} // namespace formats
