#include "ondo/archives/PackArchive.h"

#include <cstring>

#include "ondo/archives/ArchiveLimits.h"
#include "ondo/archives/ArchiveNames.h"
#include "ondo/archives/ArchiveSource.h"

namespace ondo {
namespace {

const uint32_t kHeaderSize = 12;
const uint32_t kEntrySize = 64;

} // namespace

void PackArchive::Forget()
{
    ClearEntries();
    places_.clear();
    stream_ = nullptr;
}

bool PackArchive::Open(Stream& stream, std::string& reason)
{
    Forget();
    std::vector<uint8_t> header;
    if (!ReadRange(stream, 0, kHeaderSize, header, "the pack header", reason))
        return false;
    if (std::memcmp(header.data(), "PACK", 4) != 0) {
        reason = "not a pack file (no \"PACK\" at its start)";
        return false;
    }
    const int32_t offset = static_cast<int32_t>(ReadU32(&header[4]));
    const int32_t length = static_cast<int32_t>(ReadU32(&header[8]));
    if (offset < 0 || length < 0) {
        reason = "the pack directory has a negative offset or length (" + std::to_string(offset) + ", " +
                 std::to_string(length) + ")";
        return false;
    }
    if (length % kEntrySize != 0) {
        reason = "the pack directory's length " + std::to_string(length) + " is not a multiple of 64";
        return false;
    }
    if (static_cast<uint32_t>(length) / kEntrySize > ArchiveLimits::kMaxEntries) {
        reason = "the pack directory holds " + std::to_string(length / kEntrySize) + " entries, past the limit of " +
                 std::to_string(ArchiveLimits::kMaxEntries);
        return false;
    }
    std::vector<uint8_t> directory;
    if (!ReadRange(stream, static_cast<uint32_t>(offset), static_cast<uint32_t>(length), directory,
                   "the pack directory", reason) ||
        !ReadDirectory(directory, stream.size, reason)) {
        Forget();
        return false;
    }
    stream_ = &stream;
    return true;
}

bool PackArchive::ReadEntry(size_t index, std::vector<uint8_t>& bytes, std::string& reason)
{
    if (!stream_ || index >= places_.size()) {
        reason = "no entry " + std::to_string(index) + " in the pack file";
        return false;
    }
    return ReadRange(*stream_, places_[index].offset, places_[index].length, bytes, "the pack entry", reason);
}

bool PackArchive::ReadDirectory(const std::vector<uint8_t>& directory, uint64_t fileSize, std::string& reason)
{
    const size_t count = directory.size() / kEntrySize;
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* record = &directory[i * kEntrySize];
        const void* end = std::memchr(record, '\0', ArchiveLimits::kPackNameSize);
        if (!end) {
            reason = "pack entry " + std::to_string(i) + " has a name of 56 bytes with no NUL";
            return false;
        }
        const std::string name(reinterpret_cast<const char*>(record), static_cast<const uint8_t*>(end) - record);
        std::string nameReason;
        if (!CheckArchiveEntryName(name, nameReason)) {
            leftOut.push_back(nameReason);
            continue;
        }
        const int32_t offset = static_cast<int32_t>(ReadU32(record + 56));
        const int32_t length = static_cast<int32_t>(ReadU32(record + 60));
        if (offset < 0 || length < 0 || static_cast<uint64_t>(offset) + static_cast<uint64_t>(length) > fileSize) {
            reason = "pack entry \"" + name + "\" (" + std::to_string(length) + " bytes at " + std::to_string(offset) +
                     ") lies outside the file (" + std::to_string(fileSize) + " bytes)";
            return false;
        }
        if (static_cast<uint64_t>(length) > ArchiveLimits::kMaxEntrySize) {
            reason = "pack entry \"" + name + "\" of " + std::to_string(length) + " bytes is past the limit of " +
                     std::to_string(ArchiveLimits::kMaxEntrySize);
            return false;
        }
        places_.push_back({static_cast<uint32_t>(offset), static_cast<uint32_t>(length)});
        entries.push_back({name, static_cast<uint64_t>(length)});
    }
    return true;
}

} // namespace ondo
