// Archive: the entries of a pack file, a zip (pk3) or a gzip file, listed by
// name as stored and read whole into memory. Every refusal gives a reason.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ondo/streams/Stream.h"

namespace ondo {

struct ArchiveEntry {
    std::string name;  // as stored in the archive
    uint64_t size = 0; // bytes once read (decompressed)
};

class Archive {
public:
    virtual ~Archive() = default;

    const std::vector<ArchiveEntry>& GetEntries() const { return entries; }

    // Why entries of the directory were left out of GetEntries: names that
    // could lead out of the archive (absolute, a drive letter, a ".." part),
    // or empty. Every other entry is read as usual.
    const std::vector<std::string>& GetLeftOut() const { return leftOut; }

    // The index of the first entry of that name, compared as the games compare
    // names: without regard to case, '\' and '/' alike; -1 when there is none.
    int FindEntry(const std::string& name) const;

    // Reads the entry whole; false with the reason when it is refused.
    virtual bool ReadEntry(size_t index, std::vector<uint8_t>& bytes, std::string& reason) = 0;

    // The stream the archive reads, when the archive owns it (OpenArchiveFile).
    std::unique_ptr<Stream> ownedStream;

protected:
    // No entries and nothing left out, as before an archive is opened.
    void ClearEntries()
    {
        entries.clear();
        leftOut.clear();
    }

    std::vector<ArchiveEntry> entries;
    std::vector<std::string> leftOut;
};

// The name in the form the lookup compares: lower case, '/' separators.
std::string ArchiveLookupName(const std::string& name);

} // namespace ondo
