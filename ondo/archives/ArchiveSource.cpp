/*
 * Turns an offset and a count into bytes in memory for the archive readers. A range is checked
 * against the stream's size first, so a field from a damaged file cannot cause an allocation
 * larger than the file itself. The bytes are then read in one call, and the little-endian helpers
 * pick fields out of them.
 */
#include "ondo/archives/ArchiveSource.h"

#include <climits>

namespace ondo {
namespace {

// Seeks to an absolute position of up to 4 GB, which one LONG offset cannot name.
bool SeekTo(Stream& stream, uint64_t offset)
{
    const uint64_t step = LONG_MAX;
    if (offset <= step)
        return stream.Seek(static_cast<LONG>(offset), 1) != 0;
    // With a 32-bit LONG, offset 3000000000 becomes an absolute seek to 2147483647 and a relative
    // one of 852516353.
    return stream.Seek(static_cast<LONG>(step), 1) != 0 && stream.Seek(static_cast<LONG>(offset - step), 0) != 0;
}

} // namespace

bool RangeInside(const Stream& stream, uint64_t offset, uint64_t count)
{
    // Subtracting avoids the wrap that offset + count could suffer; the first test keeps the
    // subtraction from going below zero.
    return offset <= stream.size && count <= stream.size - offset;
}

bool ReadRange(Stream& stream, uint64_t offset, uint64_t count, std::vector<uint8_t>& bytes, const char* what,
               std::string& reason)
{
    if (!RangeInside(stream, offset, count)) {
        reason = std::string(what) + " (" + std::to_string(count) + " bytes at " + std::to_string(offset) +
                 ") passes the end of the file (" + std::to_string(stream.size) + " bytes)";
        return false;
    }
    std::vector<uint8_t> read(static_cast<size_t>(count));
    DWORD delivered = 0;
    if (!SeekTo(stream, offset) ||
        (count > 0 && (!stream.Read(read.data(), static_cast<DWORD>(count), &delivered) || delivered != count))) {
        reason = std::string("cannot read ") + what + " (" + std::to_string(count) + " bytes at " +
                 std::to_string(offset) + ")";
        return false;
    }
    // Swapped in after a full read, so the caller's bytes are unchanged on failure.
    bytes.swap(read);
    return true;
}

uint16_t ReadU16(const uint8_t* at) { return static_cast<uint16_t>(at[0] | at[1] << 8); }

// Each byte is widened before its shift, as a top byte of 0x80 or more shifted by 24 would not fit
// a signed int. The caller guarantees four readable bytes.
uint32_t ReadU32(const uint8_t* at)
{
    return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 | static_cast<uint32_t>(at[2]) << 16 |
           static_cast<uint32_t>(at[3]) << 24;
}

} // namespace ondo
