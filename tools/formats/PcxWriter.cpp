// PCX writer: the 128-byte header, run-length encoded scan lines (each plane's
// part of a line encoded on its own), and the optional 256-colour palette.
#include "tools/formats/ByteWriter.h"
#include "tools/formats/Formats.h"

namespace formats {
namespace {

const uint8_t kRunFlag = 0xC0;
const int kMaxRun = 63;
const size_t kPaletteBytes = 768;
const uint8_t kPaletteMarker = 12;

void WriteHeader(ByteWriter& out, const PcxImage& image, int bytesPerLine)
{
    out.U8(10); // manufacturer
    out.U8(static_cast<uint32_t>(image.version));
    out.U8(1);  // run-length encoding
    out.U8(8);  // bits per pixel in one plane
    out.U16(0); // xmin
    out.U16(0); // ymin
    out.U16(static_cast<uint32_t>(image.width - 1));
    out.U16(static_cast<uint32_t>(image.height - 1));
    out.U16(72);   // horizontal resolution
    out.U16(72);   // vertical resolution
    out.Zeros(48); // 16-colour palette
    out.U8(0);     // reserved
    out.U8(static_cast<uint32_t>(image.planes));
    out.U16(static_cast<uint32_t>(bytesPerLine));
    out.U16(1); // palette information: colour
    out.U16(0);
    out.U16(0);
    out.Zeros(54);
}

// One plane's part of a scan line: the pixels of that channel, then filler.
std::vector<uint8_t> PlaneLine(const PcxImage& image, int row, int plane, int bytesPerLine)
{
    std::vector<uint8_t> line(static_cast<size_t>(bytesPerLine), 0);
    for (int x = 0; x < image.width && x < bytesPerLine; ++x) {
        size_t at = (static_cast<size_t>(row) * image.width + x) * image.planes + plane;
        line[x] = at < image.pixels.size() ? image.pixels[at] : 0;
    }
    return line;
}

void EncodeLine(ByteWriter& out, const std::vector<uint8_t>& line, bool runLength)
{
    size_t i = 0;
    while (i < line.size()) {
        const uint8_t value = line[i];
        size_t run = 1;
        if (runLength) {
            while (i + run < line.size() && line[i + run] == value && run < kMaxRun)
                ++run;
        }
        if (run == 1 && value < kRunFlag) {
            out.U8(value);
        } else {
            out.U8(kRunFlag | static_cast<uint8_t>(run));
            out.U8(value);
        }
        i += run;
    }
}

} // namespace

Bytes WritePcx(const PcxImage& image)
{
    Bytes bytes;
    ByteWriter out(bytes);
    const int bytesPerLine = image.bytesPerLine > 0 ? image.bytesPerLine : (image.width + 1) / 2 * 2;

    WriteHeader(out, image, bytesPerLine);
    for (int row = 0; row < image.height; ++row) {
        for (int plane = 0; plane < image.planes; ++plane)
            EncodeLine(out, PlaneLine(image, row, plane, bytesPerLine), image.runLength);
    }
    if (!image.palette.empty()) {
        out.U8(kPaletteMarker);
        out.Span(image.palette, 0, kPaletteBytes);
    }
    return bytes;
}

} // namespace formats
