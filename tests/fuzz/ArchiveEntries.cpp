// Fuzzing the archive readers: the input is read as a pack file, a zip or a
// gzip file from memory. Refused, it lists nothing and says why; opened, every
// entry keeps within the limits with a name that stays inside the archive,
// is found by its own name, and reads whole to its listed size or is
// refused with a reason, leaving the caller's bytes as they were.
#include <string>
#include <vector>

#include "ondo/archives/ArchiveLimits.h"
#include "ondo/archives/ArchiveNames.h"
#include "ondo/archives/GzipFile.h"
#include "ondo/archives/PackArchive.h"
#include "ondo/archives/ZipArchive.h"
#include "tests/fuzz/FuzzCheck.h"
#include "tests/fuzz/FuzzEntries.h"
#include "tests/support/MemoryStream.h"

namespace fuzz {
namespace {

// Reading every entry of a large directory would take the fuzzer's time; the
// first ones show the same rules.
const size_t kEntriesRead = 64;

void CheckEntries(ondo::Archive& archive)
{
    const std::vector<ondo::ArchiveEntry>& entries = archive.GetEntries();
    FUZZ_CHECK(entries.size() + archive.GetLeftOut().size() <= ondo::ArchiveLimits::kMaxEntries);
    for (const std::string& leftOut : archive.GetLeftOut())
        FUZZ_CHECK(!leftOut.empty());
    for (size_t i = 0; i < entries.size(); ++i) {
        std::string reason;
        FUZZ_CHECK(ondo::CheckArchiveEntryName(entries[i].name, reason));
        FUZZ_CHECK(entries[i].size <= ondo::ArchiveLimits::kMaxEntrySize);
        const int found = archive.FindEntry(entries[i].name);
        FUZZ_CHECK(found >= 0 && static_cast<size_t>(found) <= i);
        FUZZ_CHECK(ondo::ArchiveLookupName(entries[static_cast<size_t>(found)].name) ==
                   ondo::ArchiveLookupName(entries[i].name));
    }
    for (size_t i = 0; i < entries.size() && i < kEntriesRead; ++i) {
        std::vector<uint8_t> bytes = {0x5A};
        std::string reason;
        if (archive.ReadEntry(i, bytes, reason)) {
            FUZZ_CHECK(bytes.size() == entries[i].size);
        } else {
            FUZZ_CHECK(!reason.empty());
            FUZZ_CHECK(bytes.size() == 1 && bytes[0] == 0x5A);
        }
    }
    std::vector<uint8_t> bytes;
    std::string reason;
    FUZZ_CHECK(!archive.ReadEntry(entries.size(), bytes, reason) && !reason.empty());
}

template <typename Kind, typename... Names>
void ReadAs(const uint8_t* data, size_t size, const Names&... names)
{
    testsupport::MemoryStream stream(std::vector<BYTE>(data, data + size));
    Kind archive;
    std::string reason;
    if (!archive.Open(stream, names..., reason)) {
        FUZZ_CHECK(!reason.empty());
        FUZZ_CHECK(archive.GetEntries().empty() && archive.GetLeftOut().empty());
        return;
    }
    CheckEntries(archive);
}

} // namespace

void ReadPack(const uint8_t* data, size_t size) { ReadAs<ondo::PackArchive>(data, size); }

void ReadZip(const uint8_t* data, size_t size) { ReadAs<ondo::ZipArchive>(data, size); }

void ReadGzip(const uint8_t* data, size_t size) { ReadAs<ondo::GzipFile>(data, size, std::string("tris.md2")); }

} // namespace fuzz
