// Writing the GLB container's header and chunks.
#include "export/GlbChunks.h"

namespace {

uint64_t PaddedToFour(uint64_t bytes) { return (bytes + 3) / 4 * 4; }

void WriteUint32(std::ostream& out, uint32_t value)
{
    const char bytes[4] = {static_cast<char>(value), static_cast<char>(value >> 8), static_cast<char>(value >> 16),
                           static_cast<char>(value >> 24)};
    out.write(bytes, 4);
}

} // namespace

void WriteGlbHead(const std::string& json, uint64_t binBytes, std::ostream& out)
{
    const uint64_t jsonChunk = PaddedToFour(json.size());
    const uint64_t binChunk = PaddedToFour(binBytes);
    out.write("glTF", 4);
    WriteUint32(out, 2);
    WriteUint32(out, static_cast<uint32_t>(12 + 8 + jsonChunk + 8 + binChunk));
    WriteUint32(out, static_cast<uint32_t>(jsonChunk));
    out.write("JSON", 4);
    out.write(json.data(), static_cast<std::streamsize>(json.size()));
    out.write("   ", static_cast<std::streamsize>(jsonChunk - json.size()));
    WriteUint32(out, static_cast<uint32_t>(binChunk));
    out.write("BIN\0", 4);
}

void WriteGlbTail(uint64_t binBytes, std::ostream& out)
{
    out.write("\0\0\0", static_cast<std::streamsize>(PaddedToFour(binBytes) - binBytes));
}
