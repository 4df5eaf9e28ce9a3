// Writers of the file formats md2stage reads (MD2, PCX, BMP, ICO), shared by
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
struct Md2Triangle {
    int16_t vertexIndex[3];
    int16_t texCoordIndex[3];
};

struct Md2Frame {
    float scale[3];
    float translate[3];
    std::string name;                             // up to 16 characters; 16 leaves no NUL
    std::vector<std::array<uint8_t, 4>> vertices; // x, y, z, normal index
};

struct Md2GLVertex {
    float s;
    float t;
    int32_t vertexIndex;
};

struct Md2GLCommand {
    bool fan; // false: triangle strip (positive count), true: fan (negative count)
    std::vector<Md2GLVertex> vertices;
};

struct Md2Model {
    int32_t skinWidth = 256;
    int32_t skinHeight = 256;
    int32_t numVertices = 0; // vertices per frame; every frame holds this many
    std::vector<std::string> skins;
    std::vector<std::array<int16_t, 2>> texCoords; // s, t in texels
    std::vector<Md2Triangle> triangles;
    std::vector<Md2Frame> frames;
    std::vector<Md2GLCommand> glCommands;
    bool terminateGLCommands = true; // write the closing count of 0
    bool glVertexIndexFirst = false; // write GL records as (vertex index, s, t), as some exporters do
};

// Header field offsets, for tests that patch a written file.
enum Md2HeaderOffset : size_t {
    kMd2Ident = 0,
    kMd2Version = 4,
    kMd2SkinWidth = 8,
    kMd2SkinHeight = 12,
    kMd2FrameSize = 16,
    kMd2NumSkins = 20,
    kMd2NumVertices = 24,
    kMd2NumTexCoords = 28,
    kMd2NumTriangles = 32,
    kMd2NumGLCommands = 36,
    kMd2NumFrames = 40,
    kMd2OffsetSkins = 44,
    kMd2OffsetTexCoords = 48,
    kMd2OffsetTriangles = 52,
    kMd2OffsetFrames = 56,
    kMd2OffsetGLCommands = 60,
    kMd2OffsetEnd = 64,
    kMd2HeaderSize = 68,
};

// Blocks in the order header, skins, texture coordinates, triangles, frames,
// GL commands; numGLCommands counts the list's 32-bit words.
Bytes WriteMd2(const Md2Model& model);

// ---- PCX (manufacturer 10, run-length encoded) ----
struct PcxImage {
    int width = 0;
    int height = 0;
    int planes = 1;        // 1: 8-bit indices, 3: red, green, blue planes
    int version = 5;
    int bytesPerLine = 0;  // per plane; 0 means the width rounded up to even
    std::vector<uint8_t> pixels;  // top row first; planes == 3: r, g, b per pixel
    std::vector<uint8_t> palette; // 768 bytes r, g, b; written (after marker 12) when not empty
    bool runLength = true; // false writes every byte as a literal where it can (bytes < 192)
};

Bytes WritePcx(const PcxImage& image);

// ---- BMP (uncompressed or bit fields, BITMAPFILEHEADER + BITMAPINFOHEADER or a later version) ----
struct BmpImage {
    int width = 0;
    int height = 0;                // rows are written bottom row first
    int bitCount = 24;             // 8, 24 or 32 (others allowed for tests)
    std::vector<uint8_t> palette;  // 4 bytes per entry: blue, green, red, reserved
    std::vector<uint8_t> pixels;   // top row first, rows of bitCount * width / 8 bytes
    bool padRows = true;           // pad each stored row to a multiple of 4 bytes
    bool fileHeader = true;        // false: start with the info header, as a bitmap resource does
    int infoHeaderSize = 40;       // 40, or a later version's 52, 56, 108 or 124 (its extra fields 0)
    int gapBeforePixels = 0;       // bytes between the palette and the rows, which the pixel offset skips
    int coloursUsed = -1;          // the colours-used field; -1: the palette's entry count
    // Non-empty: compression BI_BITFIELDS with these masks (red, green, blue,
    // alpha), after a 40-byte header or in a later version's mask fields.
    std::vector<uint32_t> bitMasks;
};

Bytes WriteBmp(const BmpImage& image);

// ---- ICO (256-colour images, for the icon group) ----
struct IconImage {
    int width = 0;                // 16 or 32
    int height = 0;
    std::vector<uint8_t> palette; // 256 entries of blue, green, red, reserved
    std::vector<uint8_t> pixels;  // width * height indices, top row first
    std::vector<uint8_t> mask;    // width * height: 1 = transparent; empty = opaque
};

Bytes WriteIco(const std::vector<IconImage>& images);

// Writes bytes to a file; returns false on failure.
bool WriteFileBytes(const std::string& path, const Bytes& bytes);

} // namespace formats
