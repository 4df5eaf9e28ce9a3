// The compiled resources (.res) of the executable: a sequence of DWORD-aligned
// records, each a header (DataSize, HeaderSize, TYPE, NAME, DataVersion,
// MemoryFlags, LanguageId, Version, Characteristics) followed by the data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// A resource type or name: an ordinal, or a string (as stored, UTF-16).
struct ResourceKey {
    bool isOrdinal = false;
    uint16_t ordinal = 0;
    std::u16string text;
};

struct ResourceRecord {
    ResourceKey type;
    ResourceKey name;
    uint16_t language = 0;
    const uint8_t* data = nullptr;
    uint32_t size = 0;
};

// Parses the records of a .res image. Stops at the first malformed record
// and keeps the ones before it; the empty leading record is skipped.
std::vector<ResourceRecord> ParseResImage(const uint8_t* data, size_t size);

// The records embedded in the executable, parsed on first use; empty when it
// has no resources.
const std::vector<ResourceRecord>& EmbeddedResources();

} // namespace platform
