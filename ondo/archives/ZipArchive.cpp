#include "ondo/archives/ZipArchive.h"

#include <algorithm>

#include "ondo/archives/ArchiveLimits.h"
#include "ondo/archives/ArchiveNames.h"
#include "ondo/archives/ArchiveSource.h"
#include "ondo/archives/Inflate.h"

namespace ondo {
namespace {

const uint32_t kEndSignature = 0x06054b50;
const uint32_t kZip64LocatorSignature = 0x07064b50;
const uint32_t kCentralSignature = 0x02014b50;
const uint32_t kLocalSignature = 0x04034b50;
const uint32_t kEndSize = 22;
const uint32_t kZip64LocatorSize = 20;
const uint32_t kCentralSize = 46;
const uint32_t kLocalSize = 30;
const uint32_t kMaxCommentSize = 65535;

const uint16_t kFlagEncrypted = 0x0001;
const uint16_t kFlagStrongEncryption = 0x0040;
const uint16_t kMethodStored = 0;
const uint16_t kMethodDeflated = 8;

// The offset of the end record inside tail (the file's last bytes), searching
// back from the end for the signature of a record whose comment fits; -1 if none.
long FindEndRecord(const std::vector<uint8_t>& tail)
{
    if (tail.size() < kEndSize)
        return -1;
    for (size_t at = tail.size() - kEndSize + 1; at-- > 0;) {
        if (ReadU32(&tail[at]) == kEndSignature && at + kEndSize + ReadU16(&tail[at + 20]) <= tail.size())
            return static_cast<long>(at);
    }
    return -1;
}

} // namespace

void ZipArchive::Forget()
{
    ClearEntries();
    places_.clear();
    stream_ = nullptr;
}

bool ZipArchive::Open(Stream& stream, std::string& reason)
{
    Forget();
    const uint64_t tailSize = std::min<uint64_t>(stream.size, kEndSize + kMaxCommentSize);
    std::vector<uint8_t> tail;
    if (!ReadRange(stream, stream.size - tailSize, tailSize, tail, "the end of the zip file", reason))
        return false;
    const long end = FindEndRecord(tail);
    if (end < 0) {
        reason = "no end-of-central-directory record in the last " + std::to_string(tailSize) + " bytes";
        return false;
    }
    const uint8_t* record = &tail[static_cast<size_t>(end)];
    const uint16_t disk = ReadU16(record + 4);
    const uint16_t directoryDisk = ReadU16(record + 6);
    const uint16_t entriesOnDisk = ReadU16(record + 8);
    const uint16_t count = ReadU16(record + 10);
    const uint32_t directorySize = ReadU32(record + 12);
    const uint32_t directoryOffset = ReadU32(record + 16);
    const bool zip64Locator = end >= static_cast<long>(kZip64LocatorSize) &&
                              ReadU32(&tail[static_cast<size_t>(end) - kZip64LocatorSize]) == kZip64LocatorSignature;
    if (zip64Locator || count == 0xFFFF || directorySize == 0xFFFFFFFF || directoryOffset == 0xFFFFFFFF) {
        reason = "a zip64 archive (not supported)";
        return false;
    }
    if (disk != 0 || directoryDisk != 0 || entriesOnDisk != count) {
        reason = "a zip archive split over disks (disk " + std::to_string(disk) + ", directory on disk " +
                 std::to_string(directoryDisk) + ")";
        return false;
    }
    fileSize_ = stream.size;
    std::vector<uint8_t> directory;
    if (!ReadRange(stream, directoryOffset, directorySize, directory, "the central directory", reason) ||
        !ReadCentralDirectory(directory, count, reason)) {
        Forget();
        return false;
    }
    stream_ = &stream;
    return true;
}

bool ZipArchive::ReadCentralDirectory(const std::vector<uint8_t>& directory, uint32_t count, std::string& reason)
{
    if (count > ArchiveLimits::kMaxEntries) {
        reason = "the central directory holds " + std::to_string(count) + " entries, past the limit of " +
                 std::to_string(ArchiveLimits::kMaxEntries);
        return false;
    }
    size_t at = 0;
    for (uint32_t i = 0; i < count; ++i) {
        if (!ReadCentralEntry(directory, at, reason))
            return false;
    }
    return true;
}

bool ZipArchive::ReadCentralEntry(const std::vector<uint8_t>& directory, size_t& at, std::string& reason)
{
    if (directory.size() - at < kCentralSize || ReadU32(&directory[at]) != kCentralSignature) {
        reason = "the central directory ends or breaks off at byte " + std::to_string(at) + " of " +
                 std::to_string(directory.size());
        return false;
    }
    const uint8_t* record = &directory[at];
    const uint16_t flags = ReadU16(record + 8);
    const uint16_t method = ReadU16(record + 10);
    const uint32_t crc = ReadU32(record + 16);
    const uint32_t compressedSize = ReadU32(record + 20);
    const uint32_t size = ReadU32(record + 24);
    const uint16_t nameLength = ReadU16(record + 28);
    const uint16_t extraLength = ReadU16(record + 30);
    const uint16_t commentLength = ReadU16(record + 32);
    const uint32_t localHeaderOffset = ReadU32(record + 42);
    const size_t recordSize = size_t(kCentralSize) + nameLength + extraLength + commentLength;
    if (directory.size() - at < recordSize) {
        reason = "a central directory entry of " + std::to_string(recordSize) + " bytes at byte " + std::to_string(at) +
                 " passes the directory's end (" + std::to_string(directory.size()) + " bytes)";
        return false;
    }
    if (nameLength > ArchiveLimits::kMaxZipName) {
        reason = "a name of " + std::to_string(nameLength) + " bytes is past the limit of " +
                 std::to_string(ArchiveLimits::kMaxZipName);
        return false;
    }
    const std::string name(reinterpret_cast<const char*>(record + kCentralSize), nameLength);
    at += recordSize;
    if (compressedSize == 0xFFFFFFFF || size == 0xFFFFFFFF || localHeaderOffset == 0xFFFFFFFF) {
        reason = "entry \"" + name + "\" needs zip64 (not supported)";
        return false;
    }
    if (!name.empty() && (name.back() == '/' || name.back() == '\\') && size == 0)
        return true; // a folder: nothing to read
    std::string nameReason;
    if (!CheckArchiveEntryName(name, nameReason)) {
        leftOut.push_back(nameReason);
        return true;
    }
    if (flags & (kFlagEncrypted | kFlagStrongEncryption)) {
        reason = "entry \"" + name + "\" is encrypted (not supported)";
        return false;
    }
    if (method != kMethodStored && method != kMethodDeflated) {
        reason = "entry \"" + name + "\" uses compression method " + std::to_string(method) +
                 " (only 0, stored, and 8, deflate, are supported)";
        return false;
    }
    if (method == kMethodStored && compressedSize != size) {
        reason = "stored entry \"" + name + "\" claims " + std::to_string(size) + " bytes from " +
                 std::to_string(compressedSize) + " stored";
        return false;
    }
    std::string sizeReason;
    if (!CheckClaimedSize(size, compressedSize, sizeReason)) {
        reason = "entry \"" + name + "\": " + sizeReason;
        return false;
    }
    if (uint64_t(localHeaderOffset) + kLocalSize + compressedSize > fileSize_) {
        reason = "entry \"" + name + "\" (" + std::to_string(compressedSize) + " bytes after a local header at " +
                 std::to_string(localHeaderOffset) + ") lies outside the file (" + std::to_string(fileSize_) +
                 " bytes)";
        return false;
    }
    places_.push_back({method, crc, compressedSize, localHeaderOffset});
    entries.push_back({name, size});
    return true;
}

bool ZipArchive::LocateData(const Place& place, uint64_t& dataOffset, std::string& reason)
{
    std::vector<uint8_t> header;
    if (!ReadRange(*stream_, place.localHeaderOffset, kLocalSize, header, "the local header", reason))
        return false;
    if (ReadU32(header.data()) != kLocalSignature) {
        reason = "no local header at " + std::to_string(place.localHeaderOffset);
        return false;
    }
    dataOffset = uint64_t(place.localHeaderOffset) + kLocalSize + ReadU16(&header[26]) + ReadU16(&header[28]);
    return true;
}

bool ZipArchive::ReadEntry(size_t index, std::vector<uint8_t>& bytes, std::string& reason)
{
    if (!stream_ || index >= places_.size()) {
        reason = "no entry " + std::to_string(index) + " in the zip file";
        return false;
    }
    const Place& place = places_[index];
    const std::string& name = entries[index].name;
    uint64_t dataOffset = 0;
    std::vector<uint8_t> stored;
    if (!LocateData(place, dataOffset, reason) ||
        !ReadRange(*stream_, dataOffset, place.compressedSize, stored, "the entry's data", reason)) {
        reason = "entry \"" + name + "\": " + reason;
        return false;
    }
    std::vector<uint8_t> contents;
    if (place.method == kMethodStored) {
        contents.swap(stored);
    } else {
        size_t consumed = 0;
        std::string inflateReason;
        if (!InflateRaw(stored.data(), stored.size(), entries[index].size, contents, consumed, inflateReason)) {
            reason = "entry \"" + name + "\": " + inflateReason;
            return false;
        }
    }
    const uint32_t crc = Crc32Of(contents);
    if (crc != place.crc) {
        reason = "entry \"" + name + "\" has CRC-32 " + std::to_string(crc) + ", not the stored " +
                 std::to_string(place.crc);
        return false;
    }
    bytes.swap(contents);
    return true;
}

} // namespace ondo
