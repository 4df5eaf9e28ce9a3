// platform::LoadIconGroup: an icon group (RT_GROUP_ICON) and its images
// (RT_ICON), decoded from device-independent bitmaps to RGBA. Images stored
// as PNG are skipped; the Win32 programs here only carry bitmap icons.
#include "templates.h"

#include "template_reader.h"

namespace platform {

namespace {

// Turns an icon group into a list of RGBA images in two steps: the group yields image ids, then
// each id's bitmap is found and decoded by itself. Decoding checks the header, works out where
// palette, colour rows and mask rows start, and tests those offsets against the resource size
// before it reads pixels through plain pointers. Colours are written first, because only then is
// it known whether the image has alpha or needs the mask. An image that fails is left out, and
// loading fails only when none is left.
const WORD kIconType = 1;
const size_t kGroupEntrySize = 14;
const uint32_t kInfoHeaderSize = 40;
const uint32_t kRgbCompression = 0;
const int kMaxIconSide = 1024;

struct DibHeader {
    int32_t width = 0;
    int32_t height = 0; // of the image alone: the stored height covers image and mask
    uint16_t bitCount = 0;
    uint32_t colorsUsed = 0;
    uint32_t headerSize = 0;
};

// Checks the fields as well as reading them. A negative stored height, which marks a top-down
// bitmap, is refused by the test for a positive height, and so is a stored height of 1, which
// halves to 0.
bool ReadDibHeader(TemplateReader& reader, DibHeader& header)
{
    int32_t storedHeight;
    uint16_t planes;
    uint32_t width, height, compression, imageSize, xPerMeter, yPerMeter, important;
    if (!reader.DWord(header.headerSize) || header.headerSize < kInfoHeaderSize || !reader.DWord(width) ||
        !reader.DWord(height) || !reader.Word(planes) || !reader.Word(header.bitCount) || !reader.DWord(compression) ||
        !reader.DWord(imageSize) || !reader.DWord(xPerMeter) || !reader.DWord(yPerMeter) ||
        !reader.DWord(header.colorsUsed) || !reader.DWord(important))
        return false;
    header.width = static_cast<int32_t>(width);
    storedHeight = static_cast<int32_t>(height);
    // A 32 x 32 icon stores a height of 64.
    header.height = storedHeight / 2;
    return compression == kRgbCompression && header.width > 0 && header.width <= kMaxIconSide && header.height > 0 &&
           header.height <= kMaxIconSide;
}

// Rows are padded to 4 bytes: 33 pixels at 1 bit make (33 + 31) / 32 = 2 units, or 8 bytes, and 3
// pixels at 24 bits make 12.
size_t RowBytes(int width, int bitCount) { return (static_cast<size_t>(width) * bitCount + 31) / 32 * 4; }

// The leftmost pixel sits in the highest bits. For x = 10 at 1 bit this takes byte 1 and shifts by
// 8 - 1 - 2 = 5. It works for 1, 4 and 8 bits, where a pixel never crosses a byte boundary.
uint32_t BitsAt(const uint8_t* row, int x, int bitCount)
{
    size_t bit = static_cast<size_t>(x) * bitCount;
    uint8_t byte = row[bit / 8];
    int shift = 8 - bitCount - static_cast<int>(bit % 8);
    return (byte >> shift) & ((1u << bitCount) - 1);
}

void SetPixel(const uint8_t* row, int x, int bitCount, const uint8_t* palette, uint32_t paletteSize, uint8_t* rgba,
              bool& hasAlpha)
{
    if (bitCount <= 8) {
        uint32_t index = BitsAt(row, x, bitCount);
        // Palette entries are 4 bytes in the order blue, green, red, unused. An index past the
        // palette's end gives opaque black instead of reading beyond it.
        const uint8_t* entry = index < paletteSize ? palette + index * 4 : nullptr;
        rgba[0] = entry ? entry[2] : 0;
        rgba[1] = entry ? entry[1] : 0;
        rgba[2] = entry ? entry[0] : 0;
        rgba[3] = 255;
    } else if (bitCount == 16) {
        // Five bits per colour, red highest, scaled so that 31 becomes 255 and 16 becomes 131.
        uint16_t value = static_cast<uint16_t>(row[x * 2] | (row[x * 2 + 1] << 8));
        rgba[0] = static_cast<uint8_t>(((value >> 10) & 0x1F) * 255 / 31);
        rgba[1] = static_cast<uint8_t>(((value >> 5) & 0x1F) * 255 / 31);
        rgba[2] = static_cast<uint8_t>((value & 0x1F) * 255 / 31);
        rgba[3] = 255;
    } else {
        const uint8_t* pixel = row + static_cast<size_t>(x) * (bitCount / 8);
        rgba[0] = pixel[2];
        rgba[1] = pixel[1];
        rgba[2] = pixel[0];
        rgba[3] = bitCount == 32 ? pixel[3] : 255;
        // Stays set once any pixel has alpha, so one such pixel keeps the mask from being used for
        // the whole image.
        hasAlpha = hasAlpha || (bitCount == 32 && pixel[3] != 0);
    }
}

bool IsSupportedBitCount(int bitCount)
{
    return bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 16 || bitCount == 24 || bitCount == 32;
}

// One RT_ICON resource: BITMAPINFOHEADER (height doubled), palette, colour
// rows and AND-mask rows, both bottom row first. A 32-bit image whose alpha
// bytes are all zero takes its transparency from the mask, as Win32 does.
bool DecodeIconImage(const uint8_t* data, size_t size, IconImage& image)
{
    TemplateReader reader(data, size);
    DibHeader header;
    if (!ReadDibHeader(reader, header) || !IsSupportedBitCount(header.bitCount))
        return false;
    uint32_t paletteSize = 0;
    if (header.bitCount <= 8)
        paletteSize = header.colorsUsed ? header.colorsUsed : (1u << header.bitCount);
    if (paletteSize > 256)
        return false;

    const size_t colorRow = RowBytes(header.width, header.bitCount);
    const size_t maskRow = RowBytes(header.width, 1);
    const size_t paletteOffset = header.headerSize;
    // For 32 x 32 at 4 bits: header 40 and palette 64 put the colours at 104; 32 rows of 16 bytes
    // put the mask at 616.
    const size_t colorOffset = paletteOffset + paletteSize * 4;
    const size_t maskOffset = colorOffset + colorRow * header.height;
    if (paletteOffset > size || colorOffset > size || maskOffset > size)
        return false;
    // A missing or cut-off mask is accepted. The subtraction cannot wrap, as maskOffset has just
    // been checked against size.
    const bool hasMask = size - maskOffset >= maskRow * header.height;

    IconImage decoded;
    decoded.width = header.width;
    decoded.height = header.height;
    decoded.bitCount = header.bitCount;
    decoded.rgba.resize(static_cast<size_t>(header.width) * header.height * 4);
    bool hasAlpha = false;
    for (int y = 0; y < header.height; ++y) {
        // Flips the image: output row 0 of a 32-row icon comes from stored row 31.
        const uint8_t* row = data + colorOffset + colorRow * (header.height - 1 - y);
        uint8_t* out = decoded.rgba.data() + static_cast<size_t>(y) * header.width * 4;
        for (int x = 0; x < header.width; ++x)
            SetPixel(row, x, header.bitCount, data + paletteOffset, paletteSize, out + x * 4, hasAlpha);
    }
    // Below 32 bits hasAlpha is never set, so the mask, when present, decides there. A set mask
    // bit means transparent.
    if (!hasAlpha && hasMask) {
        for (int y = 0; y < header.height; ++y) {
            const uint8_t* row = data + maskOffset + maskRow * (header.height - 1 - y);
            uint8_t* out = decoded.rgba.data() + static_cast<size_t>(y) * header.width * 4;
            for (int x = 0; x < header.width; ++x)
                out[x * 4 + 3] = BitsAt(row, x, 1) ? 0 : 255;
        }
    } else if (!hasAlpha && header.bitCount == 32) {
        // With neither alpha nor mask a 32-bit image would be wholly invisible, so it is made
        // opaque. Alpha is the fourth byte of each pixel, hence the start at 3.
        for (size_t i = 3; i < decoded.rgba.size(); i += 4)
            decoded.rgba[i] = 255;
    }
    image = std::move(decoded);
    return true;
}

// GRPICONDIR: reserved, type 1, count, then entries of width, height, colour
// count, reserved (bytes), planes, bit count (words), size (dword), icon id.
bool ReadGroupIds(const ResourceBytes& group, std::vector<WORD>& ids)
{
    TemplateReader reader(group.data, group.size);
    WORD reserved, type, count;
    if (!reader.Word(reserved) || !reader.Word(type) || !reader.Word(count) || type != kIconType)
        return false;
    // This test covers the whole loop below, which is why the reads there go unchecked: 60 bytes
    // hold 4 entries of 14.
    if (reader.Remaining() / kGroupEntrySize < count)
        return false;
    for (WORD i = 0; i < count; ++i) {
        WORD id = 0;
        // The id is the last word of an entry, so the 12 bytes before it are passed over.
        reader.Skip(kGroupEntrySize - sizeof(WORD));
        reader.Word(id);
        ids.push_back(id);
    }
    return true;
}

} // namespace

// The images keep the group's order, and the caller's list is untouched on failure.
bool LoadIconGroup(LPCSTR name, std::vector<IconImage>& images)
{
    std::vector<WORD> ids;
    if (!ReadGroupIds(FindResourceBytes(name, RT_GROUP_ICON), ids))
        return false;
    std::vector<IconImage> decoded;
    for (WORD id : ids) {
        ResourceBytes bytes = FindResourceBytes(MAKEINTRESOURCEA(id), RT_ICON);
        IconImage image;
        if (bytes.data && DecodeIconImage(bytes.data, bytes.size, image))
            decoded.push_back(std::move(image));
    }
    if (decoded.empty())
        return false;
    images = std::move(decoded);
    return true;
}

} // namespace platform
