// Writers of the file formats md2stage reads (MD2, PCX, BMP, ICO, TGA, and the
// pack, zip and gzip archives that hold them), shared by
// the tests, which build every fixture in code, and by the asset generator.
// Each writer produces a well-formed file from plain data; tests that need a
// malformed file patch the returned bytes at the documented offsets.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace formats {

using Bytes = std::vector<uint8_t>;

// ---- MD2 (ident "IDP2", version 8) ----
struct MD2FileTriangle {
    int16_t vertexIndex[3];
    int16_t texCoordIndex[3];
};

struct MD2FileFrame {
    float scale[3];
    float translate[3];
    std::string name;                             // up to 16 characters; 16 leaves no NUL
    std::vector<std::array<uint8_t, 4>> vertices; // x, y, z, normal index
};

struct MD2FileGLVertex {
    float s;
    float t;
    int32_t vertexIndex;
};

struct MD2FileGLCommand {
    bool fan; // false: triangle strip (positive count), true: fan (negative count)
    std::vector<MD2FileGLVertex> vertices;
};

struct MD2File {
    int32_t skinWidth = 256;
    int32_t skinHeight = 256;
    int32_t numVertices = 0; // vertices per frame; every frame holds this many
    std::vector<std::string> skins;
    std::vector<std::array<int16_t, 2>> texCoords; // s, t in texels
    std::vector<MD2FileTriangle> triangles;
    std::vector<MD2FileFrame> frames;
    std::vector<MD2FileGLCommand> glCommands;
    bool terminateGLCommands = true; // write the closing count of 0
    bool glVertexIndexFirst = false; // write GL records as (vertex index, s, t), as some exporters do
};

// Header field offsets, for tests that patch a written file.
enum MD2HeaderOffset : size_t {
    kMD2Ident = 0,
    kMD2Version = 4,
    kMD2SkinWidth = 8,
    kMD2SkinHeight = 12,
    kMD2FrameSize = 16,
    kMD2NumSkins = 20,
    kMD2NumVertices = 24,
    kMD2NumTexCoords = 28,
    kMD2NumTriangles = 32,
    kMD2NumGLCommands = 36,
    kMD2NumFrames = 40,
    kMD2OffsetSkins = 44,
    kMD2OffsetTexCoords = 48,
    kMD2OffsetTriangles = 52,
    kMD2OffsetFrames = 56,
    kMD2OffsetGLCommands = 60,
    kMD2OffsetEnd = 64,
    kMD2HeaderSize = 68,
};

// Blocks in the order header, skins, texture coordinates, triangles, frames,
// GL commands; numGLCommands counts the list's 32-bit words.
Bytes WriteMD2(const MD2File& model);

// ---- PCX (manufacturer 10, run-length encoded) ----
struct PcxImage {
    int width = 0;
    int height = 0;
    int planes = 1; // 1: 8-bit indices, 3: red, green, blue planes
    int version = 5;
    int bytesPerLine = 0;         // per plane; 0 means the width rounded up to even
    std::vector<uint8_t> pixels;  // top row first; planes == 3: r, g, b per pixel
    std::vector<uint8_t> palette; // 768 bytes r, g, b; written (after marker 12) when not empty
    bool runLength = true;        // false writes every byte as a literal where it can (bytes < 192)
};

Bytes WritePcx(const PcxImage& image);

// ---- BMP (uncompressed or bit fields, BITMAPFILEHEADER + BITMAPINFOHEADER or a later version) ----
struct BmpImage {
    int width = 0;
    int height = 0;               // rows are written bottom row first
    int bitCount = 24;            // 8, 24 or 32 (others allowed for tests)
    std::vector<uint8_t> palette; // 4 bytes per entry: blue, green, red, reserved
    std::vector<uint8_t> pixels;  // top row first, rows of bitCount * width / 8 bytes
    bool padRows = true;          // pad each stored row to a multiple of 4 bytes
    bool fileHeader = true;       // false: start with the info header, as a bitmap resource does
    int infoHeaderSize = 40;      // 40, or a later version's 52, 56, 108 or 124 (its extra fields 0)
    int gapBeforePixels = 0;      // bytes between the palette and the rows, which the pixel offset skips
    int coloursUsed = -1;         // the colours-used field; -1: the palette's entry count
    // Non-empty: compression BI_BITFIELDS with these masks (red, green, blue,
    // alpha), after a 40-byte header or in a later version's mask fields.
    std::vector<uint32_t> bitMasks;
};

Bytes WriteBmp(const BmpImage& image);

// ---- ICO (256-colour images, for the icon group) ----
struct IconImage {
    int width = 0; // 16 or 32
    int height = 0;
    std::vector<uint8_t> palette; // 256 entries of blue, green, red, reserved
    std::vector<uint8_t> pixels;  // width * height indices, top row first
    std::vector<uint8_t> mask;    // width * height: 1 = transparent; empty = opaque
};

Bytes WriteIco(const std::vector<IconImage>& images);

// ---- TGA (true colour or grey, uncompressed or run-length encoded, no colour map) ----
struct TgaImage {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 24;       // 8 (grey), 24, or 32 (8 bits of alpha)
    std::vector<uint8_t> pixels; // top row first, left pixel first: grey, or red, green, blue (and alpha)
    bool topOrigin = false;      // descriptor bit 5: rows stored top row first (else bottom row first)
    bool rightOrigin = false;    // descriptor bit 4: each row stored right pixel first
    bool runLength = false;      // image type 10 or 11 instead of 2 or 3
    std::string id;              // the identification field, up to 255 bytes
};

Bytes WriteTga(const TgaImage& image);

// ---- Archives: Quake II pack files, zip (pk3), gzip ----
struct ArchiveMember {
    std::string name;
    Bytes bytes;
    bool deflate = true; // zip: method 8 (deflate), else 0 (stored)
};

// The header ("PACK", directory offset and length), the members' data, then
// the directory of 64-byte entries (56-byte name, offset, length).
Bytes WritePak(const std::vector<ArchiveMember>& members);

// Each member's local header and data, the central directory, and the end
// record without a comment.
Bytes WriteZip(const std::vector<ArchiveMember>& members);

// Offsets inside zip records, for tests that patch a written archive.
enum ZipOffset : size_t {
    kZipLocalHeaderSize = 30,
    kZipCentralHeaderSize = 46,
    kZipCentralFlags = 8,
    kZipCentralMethod = 10,
    kZipCentralCrc = 16,
    kZipCentralCompressedSize = 20,
    kZipCentralSize = 24,
    kZipCentralNameLength = 28,
    kZipCentralLocalOffset = 42,
    kZipEndSize = 22,
    kZipEndDiskEntries = 8,
    kZipEndEntries = 10,
    kZipEndDirectorySize = 12,
    kZipEndDirectoryOffset = 16,
};

// One gzip member: the header (FNAME when name is not empty), the deflate
// data, the CRC-32 and the size.
Bytes WriteGzip(const Bytes& bytes, const std::string& name);

// Raw deflate data (no zlib or gzip wrapper) of the bytes, by zlib.
Bytes DeflateRaw(const Bytes& bytes);

// Writes bytes to a file; returns false on failure.
bool WriteFileBytes(const std::string& path, const Bytes& bytes);

} // namespace formats
