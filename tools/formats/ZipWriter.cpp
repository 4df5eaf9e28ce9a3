// Zip archives of stored and deflated members, as a pk3 is written.
#include <zlib.h>

#include "tools/formats/ByteWriter.h"
#include "tools/formats/Formats.h"

namespace formats {
namespace {

const uint32_t kVersionNeeded = 20;
const uint32_t kDosTime = 0;
const uint32_t kDosDate = (2000 - 1980) << 9 | 1 << 5 | 1;

struct Written {
    uint32_t crc;
    uint32_t compressedSize;
    uint32_t localOffset;
    uint16_t method;
};

// The fields local headers and central directory entries share, from the version needed on.
void CommonFields(ByteWriter& writer, const ArchiveMember& member, const Written& written)
{
    writer.U16(kVersionNeeded);
    writer.U16(0); // flags
    writer.U16(written.method);
    writer.U16(kDosTime);
    writer.U16(kDosDate);
    writer.U32(written.crc);
    writer.U32(written.compressedSize);
    writer.U32(static_cast<uint32_t>(member.bytes.size()));
    writer.U16(static_cast<uint32_t>(member.name.size()));
    writer.U16(0); // extra field length
}

} // namespace

Bytes WriteZip(const std::vector<ArchiveMember>& members)
{
    Bytes out;
    ByteWriter writer(out);
    std::vector<Written> written;
    for (const ArchiveMember& member : members) {
        const Bytes data = member.deflate ? DeflateRaw(member.bytes) : member.bytes;
        const uint32_t crc = static_cast<uint32_t>(
            crc32(crc32(0L, Z_NULL, 0), member.bytes.data(), static_cast<uInt>(member.bytes.size())));
        written.push_back({crc, static_cast<uint32_t>(data.size()), static_cast<uint32_t>(writer.Size()),
                           static_cast<uint16_t>(member.deflate ? 8 : 0)});
        writer.U32(0x04034b50);
        CommonFields(writer, member, written.back());
        writer.FixedText(member.name, member.name.size());
        out.insert(out.end(), data.begin(), data.end());
    }
    const uint32_t directoryOffset = static_cast<uint32_t>(writer.Size());
    for (size_t i = 0; i < members.size(); ++i) {
        writer.U32(0x02014b50);
        writer.U16(kVersionNeeded); // version made by
        CommonFields(writer, members[i], written[i]);
        writer.U16(0); // comment length
        writer.U16(0); // disk
        writer.U16(0); // internal attributes
        writer.U32(0); // external attributes
        writer.U32(written[i].localOffset);
        writer.FixedText(members[i].name, members[i].name.size());
    }
    const uint32_t directorySize = static_cast<uint32_t>(writer.Size()) - directoryOffset;
    writer.U32(0x06054b50);
    writer.U16(0); // this disk
    writer.U16(0); // the directory's disk
    writer.U16(static_cast<uint32_t>(members.size()));
    writer.U16(static_cast<uint32_t>(members.size()));
    writer.U32(directorySize);
    writer.U32(directoryOffset);
    writer.U16(0); // comment length
    return out;
}

} // namespace formats
