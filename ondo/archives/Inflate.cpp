#include "ondo/archives/Inflate.h"

#include <zlib.h>

#include "ondo/archives/ArchiveLimits.h"

namespace ondo {
namespace {

// zlib counts in uInt; the entry limit keeps every size below it.
uInt Count(uint64_t count) { return static_cast<uInt>(count); }

} // namespace

bool CheckClaimedSize(uint64_t claimedSize, uint64_t compressedSize, std::string& reason)
{
    if (claimedSize > ArchiveLimits::kMaxEntrySize) {
        reason = "an entry of " + std::to_string(claimedSize) + " bytes is past the limit of " +
                 std::to_string(ArchiveLimits::kMaxEntrySize);
        return false;
    }
    if (compressedSize > ArchiveLimits::kMaxEntrySize) {
        reason = std::to_string(compressedSize) + " compressed bytes are past the limit of " +
                 std::to_string(ArchiveLimits::kMaxEntrySize);
        return false;
    }
    if (claimedSize > compressedSize * ArchiveLimits::kMaxDeflateRatio) {
        reason = "an entry claims " + std::to_string(claimedSize) + " bytes from " + std::to_string(compressedSize) +
                 " compressed, more than " + std::to_string(ArchiveLimits::kMaxDeflateRatio) +
                 " times (deflate's limit)";
        return false;
    }
    return true;
}

bool InflateRaw(const uint8_t* data, size_t size, uint64_t claimedSize, std::vector<uint8_t>& out, size_t& consumed,
                std::string& reason)
{
    if (size > ArchiveLimits::kMaxEntrySize || claimedSize > ArchiveLimits::kMaxEntrySize) {
        reason = "deflate data past the entry limit";
        return false;
    }
    std::vector<uint8_t> inflated(static_cast<size_t>(claimedSize) + 1); // one byte more shows an overrun
    z_stream stream = {};
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) {
        reason = "zlib cannot start inflating";
        return false;
    }
    stream.next_in = const_cast<Bytef*>(data);
    stream.avail_in = Count(size);
    stream.next_out = inflated.data();
    stream.avail_out = Count(inflated.size());
    const int result = inflate(&stream, Z_FINISH);
    const uint64_t produced = stream.total_out;
    consumed = stream.total_in;
    const std::string message = stream.msg ? stream.msg : "";
    inflateEnd(&stream);
    if (produced > claimedSize) {
        reason = "deflate data inflates past the claimed " + std::to_string(claimedSize) + " bytes";
        return false;
    }
    if (result == Z_DATA_ERROR) {
        reason = "bad deflate data: " + message;
        return false;
    }
    if (result != Z_STREAM_END) {
        reason = "deflate data ends after " + std::to_string(produced) + " of the claimed " +
                 std::to_string(claimedSize) + " bytes";
        return false;
    }
    if (produced != claimedSize) {
        reason = "deflate data inflates to " + std::to_string(produced) + " bytes, not the claimed " +
                 std::to_string(claimedSize);
        return false;
    }
    inflated.resize(static_cast<size_t>(produced));
    out.swap(inflated);
    return true;
}

uint32_t Crc32Of(const std::vector<uint8_t>& bytes)
{
    return static_cast<uint32_t>(crc32(crc32(0L, Z_NULL, 0), bytes.data(), Count(bytes.size())));
}

} // namespace ondo
