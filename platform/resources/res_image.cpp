// Parsing of the .res image embedded in the executable.
#include "res_image.h"

#include "template_reader.h"

// Defined by the object that md2_embed_res generates for an executable; null
// in an executable without resources.
extern "C" const uint8_t md2_embedded_res_begin[] __attribute__((weak));
extern "C" const uint8_t md2_embedded_res_end[] __attribute__((weak));

namespace platform {

namespace {

const size_t kFixedHeaderSize = 8; // DataSize, HeaderSize
const size_t kHeaderTailSize = 16; // DataVersion .. Characteristics

bool ReadKey(TemplateReader& reader, ResourceKey& key)
{
    uint16_t first;
    if (!reader.Word(first))
        return false;
    if (first == 0xFFFF) {
        key.isOrdinal = true;
        return reader.Word(key.ordinal);
    }
    key.isOrdinal = false;
    for (uint16_t unit = first; unit != 0;) {
        key.text += static_cast<char16_t>(unit);
        if (!reader.Word(unit))
            return false;
    }
    return true;
}

bool IsEmptyLeadingRecord(const ResourceRecord& record)
{
    return record.size == 0 && record.type.isOrdinal && record.type.ordinal == 0 && record.name.isOrdinal &&
           record.name.ordinal == 0;
}

} // namespace

std::vector<ResourceRecord> ParseResImage(const uint8_t* data, size_t size)
{
    std::vector<ResourceRecord> records;
    size_t offset = 0;
    while (data && size - offset >= kFixedHeaderSize + kHeaderTailSize) {
        TemplateReader fixed(data + offset, size - offset);
        uint32_t dataSize = 0, headerSize = 0;
        fixed.DWord(dataSize);
        fixed.DWord(headerSize);
        if (headerSize < kFixedHeaderSize + kHeaderTailSize || headerSize > size - offset ||
            dataSize > size - offset - headerSize)
            break;

        TemplateReader header(data + offset, headerSize);
        header.Skip(kFixedHeaderSize);
        ResourceRecord record;
        uint32_t dataVersion;
        uint16_t memoryFlags;
        if (!ReadKey(header, record.type) || !ReadKey(header, record.name))
            break;
        header.Align(4);
        if (!header.DWord(dataVersion) || !header.Word(memoryFlags) || !header.Word(record.language))
            break;
        record.data = data + offset + headerSize;
        record.size = dataSize;
        if (!IsEmptyLeadingRecord(record))
            records.push_back(record);

        size_t next = offset + headerSize + dataSize;
        next = (next + 3) & ~static_cast<size_t>(3);
        if (next <= offset || next > size)
            break;
        offset = next;
    }
    return records;
}

const std::vector<ResourceRecord>& EmbeddedResources()
{
    static const std::vector<ResourceRecord> records = [] {
        const uint8_t* begin = md2_embedded_res_begin;
        const uint8_t* end = md2_embedded_res_end;
        if (!begin || !end || end < begin)
            return std::vector<ResourceRecord>();
        return ParseResImage(begin, static_cast<size_t>(end - begin));
    }();
    return records;
}

} // namespace platform
