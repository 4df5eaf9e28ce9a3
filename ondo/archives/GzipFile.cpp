/*
 * Presents a gzip file as an archive with a single entry. Open reads the whole file, walks its
 * header to find where the deflate data starts, and takes the CRC and the unpacked size from the
 * trailer. ReadEntry depends on that state: it reads the file again, inflates from the stored
 * offset and compares the result with the stored CRC. The stream is kept as a pointer, so it must
 * outlive its use here and keep the same contents between the two calls.
 */
#include "ondo/archives/GzipFile.h"

#include <zlib.h>

#include "ondo/archives/ArchiveLimits.h"
#include "ondo/archives/ArchiveNames.h"
#include "ondo/archives/ArchiveSource.h"
#include "ondo/archives/Inflate.h"

namespace ondo {
namespace {

const size_t kHeaderSize = 10;
const size_t kTrailerSize = 8;
const uint8_t kMethodDeflate = 8;
const uint8_t kFlagHeaderCrc = 0x02;
const uint8_t kFlagExtra = 0x04;
const uint8_t kFlagName = 0x08;
const uint8_t kFlagComment = 0x10;
const uint8_t kFlagsReserved = 0xE0;

// Moves at past a NUL-terminated field of at most maxLength bytes that ends
// before end (the trailer); false if the field has no NUL in time.
bool SkipTerminated(const std::vector<uint8_t>& file, size_t end, size_t& at, size_t maxLength, std::string* field)
{
    // The <= leaves room for the NUL after a field of exactly maxLength bytes.
    for (size_t i = at; i < end && i - at <= maxLength; ++i) {
        if (file[i] == 0) {
            if (field)
                field->assign(reinterpret_cast<const char*>(&file[at]), i - at);
            at = i + 1;
            return true;
        }
    }
    return false;
}

} // namespace

// The optional fields have no directory: each starts where the one before it ends, so they must be
// taken in the format's order of extra, name, comment and header CRC. name is left alone when the
// header carries none.
bool GzipFile::ReadHeader(const std::vector<uint8_t>& file, std::string& name, std::string& reason)
{
    if (file.size() < kHeaderSize + kTrailerSize || file[0] != 0x1f || file[1] != 0x8b) {
        reason = "not a gzip file (no 1f 8b at its start, or shorter than 18 bytes)";
        return false;
    }
    if (file[2] != kMethodDeflate) {
        reason = "gzip compression method " + std::to_string(file[2]) + " (only 8, deflate, is defined)";
        return false;
    }
    const uint8_t flags = file[3];
    // A reserved bit could announce a field of unknown length, after which the start of the data
    // could not be found.
    if (flags & kFlagsReserved) {
        reason = "gzip header sets reserved flags (" + std::to_string(flags) + ")";
        return false;
    }
    size_t at = kHeaderSize;
    // The size check above guarantees at <= end, and each later step keeps it so, which lets end -
    // at be computed unsigned. A 100-byte file starts with at = 10 and end = 92.
    const size_t end = file.size() - kTrailerSize;
    if (flags & kFlagExtra) {
        // The two length bytes must be there before they are read. A stated length of 5 moves at
        // from 10 to 17.
        if (end - at < 2 || end - at - 2 < ReadU16(&file[at])) {
            reason = "the gzip extra field passes the end of the file";
            return false;
        }
        at += 2 + ReadU16(&file[at]);
    }
    if ((flags & kFlagName) && !SkipTerminated(file, end, at, ArchiveLimits::kMaxZipName, &name)) {
        reason = "the gzip file name has no NUL within " + std::to_string(ArchiveLimits::kMaxZipName) +
                 " bytes before the trailer";
        return false;
    }
    // Passing end as the longest length leaves the trailer as the comment's only bound.
    if ((flags & kFlagComment) && !SkipTerminated(file, end, at, end, nullptr)) {
        reason = "the gzip comment has no NUL before the end of the file";
        return false;
    }
    if (flags & kFlagHeaderCrc) {
        if (end - at < 2) {
            reason = "the gzip header CRC passes the end of the file";
            return false;
        }
        // Covers every header byte before the CRC field itself; the header stores just the low 16
        // bits of the CRC-32.
        const uint32_t crc = static_cast<uint32_t>(crc32(crc32(0L, Z_NULL, 0), file.data(), static_cast<uInt>(at)));
        if ((crc & 0xFFFF) != ReadU16(&file[at])) {
            reason = "the gzip header CRC " + std::to_string(ReadU16(&file[at])) + " is not the header's (" +
                     std::to_string(crc & 0xFFFF) + ")";
            return false;
        }
        at += 2;
    }
    if (at > end) {
        reason = "the gzip header passes the end of the file";
        return false;
    }
    dataOffset_ = at;
    return true;
}

bool GzipFile::Open(Stream& stream, const std::string& fallbackName, std::string& reason)
{
    // Forgets the previous file first, so a failed Open leaves no entry and ReadEntry refuses.
    ClearEntries();
    stream_ = nullptr;
    // Checked before ReadRange allocates a buffer of the stream's size.
    if (stream.size > ArchiveLimits::kMaxEntrySize) {
        reason = "a gzip file of " + std::to_string(stream.size) + " bytes is past the limit of " +
                 std::to_string(ArchiveLimits::kMaxEntrySize);
        return false;
    }
    std::vector<uint8_t> file;
    std::string name;
    if (!ReadRange(stream, 0, stream.size, file, "the gzip file", reason) || !ReadHeader(file, name, reason))
        return false;
    if (name.empty())
        name = fallbackName;
    // The fallback name is held to the same rules, and a refused name fails the whole Open, as
    // there is no other entry to offer.
    if (!CheckArchiveEntryName(name, reason))
        return false;
    // The trailer is the last eight bytes, the CRC-32 and then the unpacked size. In a 100-byte
    // file with a plain 10-byte header they sit at 92 and 96, leaving 82 bytes of deflate data.
    crc_ = ReadU32(&file[file.size() - 8]);
    const uint32_t size = ReadU32(&file[file.size() - 4]);
    const uint64_t compressedSize = file.size() - kTrailerSize - dataOffset_;
    if (!CheckClaimedSize(size, compressedSize, reason))
        return false;
    entries.push_back({name, size});
    // Set last, since a non-null stream_ is what tells ReadEntry that Open succeeded.
    stream_ = &stream;
    return true;
}

bool GzipFile::ReadEntry(size_t index, std::vector<uint8_t>& bytes, std::string& reason)
{
    if (!stream_ || index != 0) {
        reason = "no entry " + std::to_string(index) + " in the gzip file";
        return false;
    }
    std::vector<uint8_t> file;
    if (!ReadRange(*stream_, 0, stream_->size, file, "the gzip file", reason))
        return false;
    const size_t dataSize = file.size() - kTrailerSize - dataOffset_;
    std::vector<uint8_t> contents;
    size_t consumed = 0;
    if (!InflateRaw(&file[dataOffset_], dataSize, entries[0].size, contents, consumed, reason))
        return false;
    // Open took the trailer from the end of the file, so the deflate data must run right up to it;
    // a second member or padding would make that trailer belong to something else.
    if (consumed != dataSize) {
        reason = std::to_string(dataSize - consumed) +
                 " bytes follow the first member's deflate data (one member only is read)";
        return false;
    }
    const uint32_t crc = Crc32Of(contents);
    if (crc != crc_) {
        reason = "the gzip data has CRC-32 " + std::to_string(crc) + ", not the stored " + std::to_string(crc_);
        return false;
    }
    // The caller's buffer changes only after the length and CRC checks have passed.
    bytes.swap(contents);
    return true;
}

} // namespace ondo
