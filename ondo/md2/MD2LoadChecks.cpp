// The loader's checks of a file's header and triangles, and the reasons in
// words that it gives when a file is refused.
#include "ondo/md2/MD2LoadChecks.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "ondo/streams/OpenFailure.h"

namespace ondo {
namespace {

const uint64_t kSkinNameSize = 64;
const uint64_t kFrameHeaderSize = 40;
const uint64_t kPackedVertexSize = 4;

unsigned long long Wide(uint64_t value) { return static_cast<unsigned long long>(value); }

// A block of count records lies inside a source of sourceSize bytes. An empty
// block is legal wherever its offset points.
bool BlockFits(const char* name, int32_t offset, int32_t count, uint64_t recordSize, uint32_t sourceSize, char* reason)
{
    if (count == 0)
        return true;
    if (offset < 0) {
        WriteReason(reason, "%s at offset %d start before the file", name, static_cast<int>(offset));
        return false;
    }
    const uint64_t size = static_cast<uint64_t>(count) * recordSize;
    if (static_cast<uint64_t>(offset) + size <= sourceSize)
        return true;
    WriteReason(reason, "%s at offset %d need %llu bytes, the file has %u", name, static_cast<int>(offset), Wide(size),
                static_cast<unsigned>(sourceSize));
    return false;
}

bool IndexInside(int32_t index, int32_t count) { return index >= 0 && index < count; }

} // namespace

void WriteReason(char* reason, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(reason, MD2Model::kReasonSize, format, arguments);
    va_end(arguments);
}

bool HeaderFits(const MD2Header& header, uint32_t sourceSize, char* reason)
{
    const struct {
        const char* name;
        int32_t count;
    } counts[] = {{"skin", header.numSkins},
                  {"vertex", header.numVertices},
                  {"texture coordinate", header.numTexCoords},
                  {"triangle", header.numTriangles},
                  {"frame", header.numFrames}};
    for (const auto& count : counts) {
        if (count.count < 0) {
            WriteReason(reason, "%s count %d is negative", count.name, static_cast<int>(count.count));
            return false;
        }
    }
    const uint64_t frameSize = kFrameHeaderSize + kPackedVertexSize * static_cast<uint64_t>(header.numVertices);
    if (frameSize > sourceSize) {
        WriteReason(reason, "a frame of %d vertices needs %llu bytes, the file has %u",
                    static_cast<int>(header.numVertices), Wide(frameSize), static_cast<unsigned>(sourceSize));
        return false;
    }
    return BlockFits("skins", header.offsetSkins, header.numSkins, kSkinNameSize, sourceSize, reason) &&
           BlockFits("texture coordinates", header.offsetTexCoords, header.numTexCoords, sizeof(MD2TexCoord),
                     sourceSize, reason) &&
           BlockFits("triangles", header.offsetTriangles, header.numTriangles, sizeof(MD2Triangle), sourceSize,
                     reason) &&
           BlockFits("frames", header.offsetFrames, header.numFrames, frameSize, sourceSize, reason);
}

bool TrianglesInside(const MD2Triangle* triangles, const MD2Header& header, char* reason)
{
    for (int32_t i = 0; i < header.numTriangles; ++i) {
        for (int k = 0; k < 3; ++k) {
            const int32_t vertex = triangles[i].vertexIndex[k];
            if (!IndexInside(vertex, header.numVertices)) {
                WriteReason(reason, "triangle %d names vertex %d of %d", static_cast<int>(i), static_cast<int>(vertex),
                            static_cast<int>(header.numVertices));
                return false;
            }
            const int32_t texCoord = triangles[i].texCoordIndex[k];
            if (!IndexInside(texCoord, header.numTexCoords)) {
                WriteReason(reason, "triangle %d names texture coordinate %d of %d", static_cast<int>(i),
                            static_cast<int>(texCoord), static_cast<int>(header.numTexCoords));
                return false;
            }
        }
    }
    return true;
}

void WriteShortHeader(char* reason, uint32_t bytesRead)
{
    WriteReason(reason, "the file has %u bytes, too few for the %u-byte header", static_cast<unsigned>(bytesRead),
                static_cast<unsigned>(sizeof(MD2Header)));
}

void WriteNonFinitePosition(char* reason, uint32_t frame, uint32_t vertex)
{
    WriteReason(reason, "frame %u puts vertex %u at a position that is not a finite number",
                static_cast<unsigned>(frame), static_cast<unsigned>(vertex));
}

void WriteOpenFailure(char* reason, DWORD error)
{
    WriteReason(reason, "the file does not open: %s", OpenFailureReason(error).c_str());
}

std::string EscapedIdent(const char (&ident)[4])
{
    std::string escaped;
    for (char c : ident) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F && byte != '"' && byte != '\\') {
            escaped += c;
        } else {
            char code[8];
            std::snprintf(code, sizeof code, "\\x%02X", byte);
            escaped += code;
        }
    }
    return escaped;
}

std::string FormatCaveat(const MD2Header& header)
{
    if (std::memcmp(header.ident, "IDP2", 4) != 0)
        return "ident \"" + EscapedIdent(header.ident) + "\" is not IDP2: read as an MD2 model";
    if (header.version != 8)
        return "version " + std::to_string(header.version) + ", not 8: read as version 8";
    return "";
}

void PrefixFormatNote(char* reason, const MD2Header& header)
{
    char note[64];
    if (std::memcmp(header.ident, "IDP2", 4) != 0) {
        std::snprintf(note, sizeof note, "ident \"%s\" is not IDP2", EscapedIdent(header.ident).c_str());
    } else if (header.version != 8) {
        std::snprintf(note, sizeof note, "version %d, not 8", static_cast<int>(header.version));
    } else {
        return;
    }
    char rest[MD2Model::kReasonSize];
    std::memcpy(rest, reason, sizeof rest);
    WriteReason(reason, "%s, and %s", note, rest);
}

} // namespace ondo
