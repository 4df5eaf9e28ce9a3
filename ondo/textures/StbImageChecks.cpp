// StbImageChecks: the JPEG Huffman tables stb_image would overflow, and the
// PNG chunks it mishandles, read as stb_image reads them.
#include "ondo/textures/StbImageChecks.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace ondo {
namespace {

uint64_t ByteAt(const std::vector<BYTE>& file, uint64_t at) { return at < file.size() ? file[at] : 0; }

uint64_t BigEndian32(const std::vector<BYTE>& file, uint64_t at)
{
    return ByteAt(file, at) << 24 | ByteAt(file, at + 1) << 16 | ByteAt(file, at + 2) << 8 | ByteAt(file, at + 3);
}

const size_t kPngSignatureSize = 8;
const uint64_t kPngChunkFrame = 12; // length, type and CRC around the data
const uint64_t kLargestPalette = 256 * 3;

struct PngChunk {
    uint64_t start;  // of its length field
    uint64_t length; // of its data
    char type[5];
};

// The chunks stb_image reads in turn, up to the end of the file or the
// image end chunk (IEND), after which it reads nothing.
std::vector<PngChunk> PngChunks(const std::vector<BYTE>& file)
{
    std::vector<PngChunk> chunks;
    for (uint64_t start = kPngSignatureSize; start + 8 <= file.size();) {
        PngChunk chunk = {start, BigEndian32(file, start), {}};
        std::memcpy(chunk.type, file.data() + start + 4, 4);
        chunks.push_back(chunk);
        if (std::strcmp(chunk.type, "IEND") == 0)
            break;
        start += kPngChunkFrame + chunk.length;
    }
    return chunks;
}

} // namespace

// stb_image builds a JPEG Huffman table from the 16 code counts of a table
// definition without checking that they sum to at most the 256 codes its
// arrays hold. It may read a definition after any FF C4 pair: a length,
// then tables of a class byte, 16 counts and as many values as they sum
// to, while the length lasts, stopping at a class byte it does not know;
// bytes past the end read as 0. Whether any definition reaches a table of
// more than 256 codes is found in one pass from the end: for each place a
// table could start, how many bytes of tables come before such a table.
bool JpegHuffmanTablesFit(const std::vector<BYTE>& file)
{
    const uint64_t kMostCodes = 256;
    const uint64_t kCountBytes = 16;
    const uint32_t kBeyondAnyLength = 65536;
    const size_t size = file.size();
    std::vector<uint32_t> bytesBeforeOverflow(size, kBeyondAnyLength);
    uint64_t codes = 0; // the counts after the class byte at c: bytes c + 1 to c + 16
    for (size_t c = size; c-- > 0;) {
        codes += ByteAt(file, c + 1);
        codes -= ByteAt(file, c + 1 + kCountBytes);
        const BYTE classByte = file[c];
        if (classByte >> 4 > 1 || (classByte & 15) > 3)
            continue;
        if (codes > kMostCodes) {
            bytesBeforeOverflow[c] = 0;
            continue;
        }
        const uint64_t tableBytes = 1 + kCountBytes + codes;
        const uint64_t next = c + tableBytes;
        if (next < size)
            bytesBeforeOverflow[c] =
                static_cast<uint32_t>(std::min<uint64_t>(kBeyondAnyLength, tableBytes + bytesBeforeOverflow[next]));
    }
    for (size_t marker = 0; marker + 4 < size; ++marker) {
        if (file[marker] != 0xFF || file[marker + 1] != 0xC4)
            continue;
        const int64_t length = static_cast<int64_t>(file[marker + 2] << 8 | file[marker + 3]) - 2;
        if (bytesBeforeOverflow[marker + 4] < length)
            return false;
    }
    return true;
}

bool PngImageChunksFit(const std::vector<BYTE>& file)
{
    for (const PngChunk& chunk : PngChunks(file)) {
        if (std::strcmp(chunk.type, "IDAT") == 0 && chunk.start + 8 + chunk.length > file.size())
            return false;
    }
    return true;
}

// Taking out an empty chunk leaves the image data, all image data chunks
// one after the other, as it was. A last chunk may lack its CRC.
void DropEmptyPngImageChunks(std::vector<BYTE>& file)
{
    const std::vector<PngChunk> chunks = PngChunks(file);
    for (auto chunk = chunks.rbegin(); chunk != chunks.rend(); ++chunk) {
        if (std::strcmp(chunk->type, "IDAT") != 0 || chunk->length != 0)
            continue;
        const uint64_t end = std::min<uint64_t>(chunk->start + kPngChunkFrame, file.size());
        file.erase(file.begin() + static_cast<ptrdiff_t>(chunk->start), file.begin() + static_cast<ptrdiff_t>(end));
    }
}

// The palette's length field is rewritten and its CRC left as it was:
// stb_image does not check CRCs.
void PadPngPalettes(std::vector<BYTE>& file)
{
    const std::vector<PngChunk> chunks = PngChunks(file);
    for (auto chunk = chunks.rbegin(); chunk != chunks.rend(); ++chunk) {
        if (std::strcmp(chunk->type, "PLTE") != 0 || chunk->length >= kLargestPalette || chunk->length % 3 != 0)
            continue;
        const uint64_t end = chunk->start + 8 + chunk->length;
        if (end > file.size())
            continue;
        const size_t blackEntryBytes = static_cast<size_t>(kLargestPalette - chunk->length);
        file.insert(file.begin() + static_cast<ptrdiff_t>(end), blackEntryBytes, 0);
        for (int i = 0; i < 4; ++i)
            file[chunk->start + i] = static_cast<BYTE>(kLargestPalette >> (24 - 8 * i));
    }
}

} // namespace ondo
