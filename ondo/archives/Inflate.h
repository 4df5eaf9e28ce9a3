// Inflating raw deflate data with zlib into a buffer of the size its
// container claims, never past it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ondo {

// Inflates one deflate stream of data into out, which must come to exactly
// claimedSize bytes; false with the reason otherwise (bad data, a stream that
// ends short of the claim or goes on past it). consumed is the count of input
// bytes the stream took.
bool InflateRaw(const uint8_t* data, size_t size, uint64_t claimedSize, std::vector<uint8_t>& out, size_t& consumed,
                std::string& reason);

// The CRC-32 of the bytes (zlib's, as zip and gzip store it).
uint32_t Crc32Of(const std::vector<uint8_t>& bytes);

// Refuses a claimed size past the entry limit, or more than deflate's best
// ratio over the compressed size.
bool CheckClaimedSize(uint64_t claimedSize, uint64_t compressedSize, std::string& reason);

} // namespace ondo
