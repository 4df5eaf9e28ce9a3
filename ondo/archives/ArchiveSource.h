// Reading ranges of an archive's stream: every range is checked against the
// stream's size, without overflow, before it is read.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ondo/streams/Stream.h"

namespace ondo {

// True when offset + count lies within the stream's size.
bool RangeInside(const Stream& stream, uint64_t offset, uint64_t count);

// Reads count bytes at offset; false with the reason when the range passes
// the end or the stream delivers fewer. what names the range in the reason.
bool ReadRange(Stream& stream, uint64_t offset, uint64_t count, std::vector<uint8_t>& bytes, const char* what,
               std::string& reason);

// Little-endian fields of a record read into memory.
uint16_t ReadU16(const uint8_t* at);
uint32_t ReadU32(const uint8_t* at);

} // namespace ondo
