// StbImageChecks: the JPEG Huffman tables stb_image would overflow, the
// JPEG scans it would decode, and the PNG chunks it mishandles, read as
// stb_image reads them. Each runs in one pass over the file.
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

    bool Is(const char* name) const { return std::strcmp(type, name) == 0; }
    uint64_t DataEnd() const { return start + 8 + length; }
};

// Calls visit with each chunk stb_image reads in turn, up to the end of the
// file or the image end chunk (IEND), after which it reads nothing, or until
// visit returns false. Only the chunk's own header is read before it is visited.
template <typename Visit>
void ForEachPngChunk(const std::vector<BYTE>& file, Visit visit)
{
    for (uint64_t start = kPngSignatureSize; start + 8 <= file.size();) {
        PngChunk chunk = {start, BigEndian32(file, start), {}};
        std::memcpy(chunk.type, file.data() + start + 4, 4);
        if (!visit(chunk) || chunk.Is("IEND"))
            break;
        start += kPngChunkFrame + chunk.length;
    }
}

// The chunks stb_image reads rather than skips.
bool IsKnownToStb(const PngChunk& chunk)
{
    return chunk.Is("IHDR") || chunk.Is("PLTE") || chunk.Is("IDAT") || chunk.Is("IEND") || chunk.Is("CgBI");
}

// A chunk whose type's first letter is lower case (bit 5 set) is ancillary:
// a decoder that does not know it skips it; it must fail on any other.
bool MaySkip(const PngChunk& chunk) { return (chunk.type[0] & 0x20) != 0; }

// The type as its four letters, or as hexadecimal bytes when they are not all letters.
std::string TypeText(const PngChunk& chunk)
{
    const bool letters = std::all_of(chunk.type, chunk.type + 4,
                                     [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); });
    if (letters)
        return std::string("\"") + chunk.type + "\"";
    static const char kDigits[] = "0123456789ABCDEF";
    std::string text;
    for (int i = 0; i < 4; ++i) {
        const BYTE b = static_cast<BYTE>(chunk.type[i]);
        text += std::string(i ? " " : "") + kDigits[b >> 4] + kDigits[b & 15];
    }
    return text;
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
// A table that fits takes at most 1 + 16 + 256 bytes, so only the places
// that many bytes ahead are needed, kept in a ring.
bool JpegHuffmanTablesFit(const std::vector<BYTE>& file)
{
    const uint64_t kMostCodes = 256;
    const uint64_t kCountBytes = 16;
    const uint32_t kBeyondAnyLength = 65536;
    const size_t kRing = 512; // more than the longest table that fits
    const size_t size = file.size();
    std::vector<uint32_t> bytesBeforeOverflow(kRing, kBeyondAnyLength);
    uint64_t codes = 0; // the counts after the class byte at c: bytes c + 1 to c + 16
    for (size_t c = size; c-- > 0;) {
        codes += ByteAt(file, c + 1);
        codes -= ByteAt(file, c + 1 + kCountBytes);
        uint32_t& before = bytesBeforeOverflow[c % kRing];
        before = kBeyondAnyLength;
        const BYTE classByte = file[c];
        if (classByte >> 4 <= 1 && (classByte & 15) <= 3) {
            const uint64_t tableBytes = 1 + kCountBytes + codes;
            const uint64_t next = c + tableBytes;
            if (codes > kMostCodes)
                before = 0;
            else if (next < size)
                before = static_cast<uint32_t>(
                    std::min<uint64_t>(kBeyondAnyLength, tableBytes + bytesBeforeOverflow[next % kRing]));
        }
        // A definition whose tables start at c: FF C4 and the length before it.
        if (c >= 4 && file[c - 4] == 0xFF && file[c - 3] == 0xC4) {
            const int64_t length = static_cast<int64_t>(file[c - 2] << 8 | file[c - 1]) - 2;
            if (before < length)
                return false;
        }
    }
    return true;
}

uint64_t JpegScanCount(const std::vector<BYTE>& file)
{
    uint64_t scans = 0;
    for (size_t i = 0; i + 1 < file.size(); ++i)
        scans += file[i] == 0xFF && file[i + 1] == 0xDA;
    return scans;
}

std::string PngChunkRefusal(const std::vector<BYTE>& file)
{
    std::string refusal;
    bool ended = false;
    ForEachPngChunk(file, [&](const PngChunk& chunk) {
        if (chunk.Is("IDAT") && chunk.DataEnd() > file.size())
            refusal = "a PNG image data chunk runs past the end of the file";
        else if (!MaySkip(chunk) && !IsKnownToStb(chunk))
            refusal = "a PNG chunk of the unknown type " + TypeText(chunk) + ", which a decoder may not skip";
        ended = chunk.Is("IEND");
        return refusal.empty();
    });
    if (refusal.empty() && !ended)
        refusal = "the PNG ends before its end chunk (IEND)";
    return refusal;
}

// Taking out an empty chunk leaves the image data, all image data chunks
// one after the other, as it was. A last chunk may lack its CRC. The bytes
// kept move forward within the file in one pass: each move ends before the
// chunk being read.
void DropEmptyPngImageChunks(std::vector<BYTE>& file)
{
    size_t kept = 0;   // bytes of the mended file written so far
    size_t copied = 0; // bytes of the file read into them so far
    ForEachPngChunk(file, [&](const PngChunk& chunk) {
        if (!chunk.Is("IDAT") || chunk.length != 0)
            return true;
        const size_t start = static_cast<size_t>(chunk.start);
        std::copy(file.begin() + static_cast<ptrdiff_t>(copied), file.begin() + static_cast<ptrdiff_t>(start),
                  file.begin() + static_cast<ptrdiff_t>(kept));
        kept += start - copied;
        copied = static_cast<size_t>(std::min<uint64_t>(chunk.start + kPngChunkFrame, file.size()));
        return true;
    });
    std::copy(file.begin() + static_cast<ptrdiff_t>(copied), file.end(), file.begin() + static_cast<ptrdiff_t>(kept));
    file.resize(kept + (file.size() - copied));
}

// The palette's length field is rewritten and its CRC left as it was:
// stb_image does not check CRCs. A palette chunk sets the entries it holds
// and leaves the others as the chunks before set them, so filling up the
// last sets every entry.
void PadPngPalettes(std::vector<BYTE>& file)
{
    bool found = false;
    PngChunk last = {};
    ForEachPngChunk(file, [&](const PngChunk& chunk) {
        if (chunk.Is("PLTE")) {
            last = chunk;
            found = true;
        }
        return true;
    });
    if (!found || last.length >= kLargestPalette || last.length % 3 != 0 || last.DataEnd() > file.size())
        return;
    const size_t blackEntryBytes = static_cast<size_t>(kLargestPalette - last.length);
    file.insert(file.begin() + static_cast<ptrdiff_t>(last.DataEnd()), blackEntryBytes, 0);
    for (int i = 0; i < 4; ++i)
        file[last.start + i] = static_cast<BYTE>(kLargestPalette >> (24 - 8 * i));
}

} // namespace ondo
