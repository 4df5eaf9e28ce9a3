// What Debian's stb_image (2.27) mishandles in PNG and JPEG files, found or
// mended before it reads them, each reading the file as stb_image would.
#pragma once

#include <windows.h>

#include <vector>

namespace ondo {

// False when a JPEG Huffman table definition that stb_image could read holds
// counts of more than 256 codes, which it would write past its arrays.
bool JpegHuffmanTablesFit(const std::vector<BYTE>& file);

// False when a PNG image data chunk (IDAT) runs past the end of the file:
// stb_image allocates what its length says (up to 4 GB) before it reads it.
bool PngImageChunksFit(const std::vector<BYTE>& file);

// Takes the empty image data chunks (IDAT) out of a PNG: stb_image copies
// the 0 bytes of an empty first one to a null buffer.
void DropEmptyPngImageChunks(std::vector<BYTE>& file);

// Fills each palette chunk (PLTE) of fewer than 256 entries up with black
// ones: stb_image looks indices beyond the palette up in memory it never set.
void PadPngPalettes(std::vector<BYTE>& file);

} // namespace ondo
