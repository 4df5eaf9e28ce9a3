// The GLB container around a glTF asset's JSON and its buffer: the header
// ("glTF", version 2, the whole length), the JSON chunk padded with spaces to
// a multiple of 4 bytes, then the BIN chunk padded with zeros. The buffer's
// bytes are written by the caller between the two calls, straight to the
// output.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

// The header, the JSON chunk and the header of a BIN chunk of binBytes bytes.
void WriteGlbHead(const std::string& json, uint64_t binBytes, std::ostream& out);

// The zeros after binBytes bytes of BIN data that end the chunk.
void WriteGlbTail(uint64_t binBytes, std::ostream& out);
