// platform::ParseAcceleratorTable: the ACCELERATORS binary resource, entries of
// four words (flags, key, command, padding), the last flagged 0x80.
#include "templates.h"

#include "template_reader.h"

namespace platform {

namespace {

const WORD kLastEntry = 0x80;
const size_t kEntrySize = 8;

} // namespace

bool ParseAcceleratorTable(const uint8_t* data, size_t size, std::vector<AcceleratorEntry>& entries)
{
    TemplateReader reader(data, size);
    std::vector<AcceleratorEntry> parsed;
    // A table without the end flag ends with its last complete entry.
    while (reader.Remaining() >= kEntrySize) {
        WORD flags = 0, key = 0, command = 0, padding = 0;
        reader.Word(flags);
        reader.Word(key);
        reader.Word(command);
        reader.Word(padding);
        AcceleratorEntry entry;
        entry.flags = static_cast<BYTE>(flags & ~kLastEntry);
        entry.key = key;
        entry.command = command;
        parsed.push_back(entry);
        if (flags & kLastEntry)
            break;
    }
    if (parsed.empty())
        return false;
    entries = std::move(parsed);
    return true;
}

} // namespace platform
