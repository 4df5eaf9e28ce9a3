// Gzip files of one member, written around raw deflate data.
#include <zlib.h>

#include "tools/formats/ByteWriter.h"
#include "tools/formats/Formats.h"

namespace formats {

Bytes WriteGzip(const Bytes& bytes, const std::string& name)
{
    Bytes out;
    ByteWriter writer(out);
    writer.U8(0x1f);
    writer.U8(0x8b);
    writer.U8(8);                    // deflate
    writer.U8(name.empty() ? 0 : 8); // FNAME
    writer.U32(0);                   // no modification time
    writer.U8(2);                    // best compression
    writer.U8(3);                    // Unix
    if (!name.empty()) {
        writer.FixedText(name, name.size());
        writer.U8(0);
    }
    const Bytes data = DeflateRaw(bytes);
    out.insert(out.end(), data.begin(), data.end());
    writer.U32(static_cast<uint32_t>(crc32(crc32(0L, Z_NULL, 0), bytes.data(), static_cast<uInt>(bytes.size()))));
    writer.U32(static_cast<uint32_t>(bytes.size()));
    return out;
}

} // namespace formats
