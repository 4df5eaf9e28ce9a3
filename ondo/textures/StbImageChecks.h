// What Debian's stb_image (2.27) mishandles in PNG and JPEG files, found or
// mended before it reads them, each reading the file as stb_image would.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace ondo {

// False when a JPEG Huffman table definition that stb_image could read holds
// counts of more than 256 codes, which it would write past its arrays.
bool JpegHuffmanTablesFit(const std::vector<BYTE>& file);

// The scans stb_image could decode in a JPEG, at most: the pairs FF DA, the
// marker every scan starts with (the pair may also stand in the data of
// other segments, so the count may be more, never fewer).
uint64_t JpegScanCount(const std::vector<BYTE>& file);

// Why stb_image would fail on a PNG's chunks, in words ("" when it would
// not): an image data chunk (IDAT) that runs past the end of the file, for
// which it would first allocate what the length says (up to 4 GB); a chunk
// of an unknown type that a decoder may not skip, or no end chunk (IEND),
// for which its own reason may be empty.
std::string PngChunkRefusal(const std::vector<BYTE>& file);

// Takes the empty image data chunks (IDAT) out of a PNG: stb_image copies
// the 0 bytes of an empty first one to a null buffer.
void DropEmptyPngImageChunks(std::vector<BYTE>& file);

// Fills the last palette chunk (PLTE), the palette stb_image uses, up to 256
// entries with black ones: stb_image looks indices beyond the palette up in
// memory it never set.
void PadPngPalettes(std::vector<BYTE>& file);

} // namespace ondo
