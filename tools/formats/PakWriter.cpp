// Quake II pack files: header, data, directory.
#include "tools/formats/ByteWriter.h"
#include "tools/formats/Formats.h"

namespace formats {

Bytes WritePak(const std::vector<ArchiveMember>& members)
{
    Bytes out;
    ByteWriter writer(out);
    writer.FixedText("PACK", 4);
    writer.U32(0); // directory offset, patched below
    writer.U32(static_cast<uint32_t>(members.size() * 64));
    std::vector<uint32_t> offsets;
    for (const ArchiveMember& member : members) {
        offsets.push_back(static_cast<uint32_t>(writer.Size()));
        out.insert(out.end(), member.bytes.begin(), member.bytes.end());
    }
    writer.PatchU32(4, static_cast<uint32_t>(writer.Size()));
    for (size_t i = 0; i < members.size(); ++i) {
        writer.FixedText(members[i].name, 56);
        writer.U32(offsets[i]);
        writer.U32(static_cast<uint32_t>(members[i].bytes.size()));
    }
    return out;
}

} // namespace formats
