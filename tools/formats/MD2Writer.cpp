// MD2 writer: header, skins, texture coordinates, triangles, frames and the
// GL command list, in that order, each block at the offset its header names.
#include "tools/formats/ByteWriter.h"
#include "tools/formats/Formats.h"

namespace formats {
namespace {

// Builds the file in one growing buffer: a zeroed header is reserved, the blocks are appended, and
// the header is then patched with offsets noted on the way. The writer appends to the same buffer
// that is returned, so its size is the current file offset. The sizes and counts put in the header
// are computed apart from the block writers and must be kept in step with them.
const size_t kSkinNameSize = 64;
const size_t kFrameNameSize = 16;

// Must match what WriteGLCommands emits: one word for each count and three per vertex. A closed
// list with one strip of 4 vertices gives 1 + 1 + 12 = 14.
uint32_t GLCommandWords(const MD2File& model)
{
    uint32_t words = model.terminateGLCommands ? 1 : 0;
    for (const MD2FileGLCommand& command : model.glCommands)
        words += 1 + 3 * static_cast<uint32_t>(command.vertices.size());
    return words;
}

void WriteFrame(ByteWriter& out, const MD2FileFrame& frame, int32_t numVertices)
{
    for (float scale : frame.scale)
        out.F32(scale);
    for (float translate : frame.translate)
        out.F32(translate);
    out.FixedText(frame.name, kFrameNameSize);
    // Every frame holds exactly numVertices packed vertices; missing ones are zero.
    for (int32_t i = 0; i < numVertices; ++i) {
        // Vertices beyond numVertices are dropped, so each frame has the size the header states.
        if (static_cast<size_t>(i) < frame.vertices.size()) {
            for (uint8_t byte : frame.vertices[i])
                out.U8(byte);
        } else {
            out.Zeros(4);
        }
    }
}

void WriteGLCommands(ByteWriter& out, const MD2File& model)
{
    for (const MD2FileGLCommand& command : model.glCommands) {
        int32_t count = static_cast<int32_t>(command.vertices.size());
        // The sign tells a fan from a strip, so a command needs at least one vertex to differ from
        // the closing 0.
        out.I32(command.fan ? -count : count);
        for (const MD2FileGLVertex& vertex : command.vertices) {
            if (model.glVertexIndexFirst)
                out.I32(vertex.vertexIndex);
            out.F32(vertex.s);
            out.F32(vertex.t);
            if (!model.glVertexIndexFirst)
                out.I32(vertex.vertexIndex);
        }
    }
    if (model.terminateGLCommands)
        out.I32(0);
}

} // namespace

Bytes WriteMD2(const MD2File& model)
{
    Bytes bytes;
    ByteWriter out(bytes);
    // The clamped count goes into both the frames and the header, which keeps the two consistent.
    const int32_t numVertices = model.numVertices < 0 ? 0 : model.numVertices;

    out.Zeros(kMD2HeaderSize); // filled in once the offsets are known

    // Taken before its block is written; an empty block gets the same offset as the next one.
    const size_t offsetSkins = out.Size();
    for (const std::string& skin : model.skins)
        out.FixedText(skin, kSkinNameSize);

    const size_t offsetTexCoords = out.Size();
    for (const auto& texCoord : model.texCoords) {
        out.I16(texCoord[0]);
        out.I16(texCoord[1]);
    }

    const size_t offsetTriangles = out.Size();
    for (const MD2FileTriangle& triangle : model.triangles) {
        for (int16_t index : triangle.vertexIndex)
            out.I16(index);
        for (int16_t index : triangle.texCoordIndex)
            out.I16(index);
    }

    const size_t offsetFrames = out.Size();
    for (const MD2FileFrame& frame : model.frames)
        WriteFrame(out, frame, numVertices);

    const size_t offsetGLCommands = out.Size();
    WriteGLCommands(out, model);

    bytes[0] = 'I';
    bytes[1] = 'D';
    bytes[2] = 'P';
    bytes[3] = '2';
    out.PatchU32(kMD2Version, 8);
    out.PatchU32(kMD2SkinWidth, static_cast<uint32_t>(model.skinWidth));
    out.PatchU32(kMD2SkinHeight, static_cast<uint32_t>(model.skinHeight));
    // Six floats and the 16-byte name make 40, then 4 per vertex: 10 vertices give 80.
    out.PatchU32(kMD2FrameSize, 40 + 4 * static_cast<uint32_t>(numVertices));
    out.PatchU32(kMD2NumSkins, static_cast<uint32_t>(model.skins.size()));
    out.PatchU32(kMD2NumVertices, static_cast<uint32_t>(numVertices));
    out.PatchU32(kMD2NumTexCoords, static_cast<uint32_t>(model.texCoords.size()));
    out.PatchU32(kMD2NumTriangles, static_cast<uint32_t>(model.triangles.size()));
    out.PatchU32(kMD2NumGLCommands, GLCommandWords(model));
    out.PatchU32(kMD2NumFrames, static_cast<uint32_t>(model.frames.size()));
    out.PatchU32(kMD2OffsetSkins, static_cast<uint32_t>(offsetSkins));
    out.PatchU32(kMD2OffsetTexCoords, static_cast<uint32_t>(offsetTexCoords));
    out.PatchU32(kMD2OffsetTriangles, static_cast<uint32_t>(offsetTriangles));
    out.PatchU32(kMD2OffsetFrames, static_cast<uint32_t>(offsetFrames));
    out.PatchU32(kMD2OffsetGLCommands, static_cast<uint32_t>(offsetGLCommands));
    // Read after the last block, so this is the file's length.
    out.PatchU32(kMD2OffsetEnd, static_cast<uint32_t>(bytes.size()));
    return bytes;
}

} // namespace formats
