#include "ondo/md2/MD2Blocks.h"

#include <cstring>
#include <new>
#include <string>

#include "ondo/files/GamePaths.h"
#include "ondo/md2/MD2LoadChecks.h"
#include "ondo/md2/MD2Positions.h"

namespace ondo {
namespace {

const uint32_t kSkinNameSize = 64;
// How much of a file's frames one read fetches, rounded down to whole frames.
const uint32_t kFileReadBytes = 256 * 1024;

} // namespace

bool ReadWholeModelFile(const char* path, std::vector<uint8_t>& bytes, char* reason)
{
    std::string why;
    try {
        if (!ReadGameFile(path, bytes, why)) {
            WriteReason(reason, "%s", why.c_str());
            return false;
        }
    } catch (const std::bad_alloc&) {
        WriteReason(reason, "the model does not fit in memory");
        return false;
    }
    if (bytes.size() > 0xFFFFFFFFu) {
        WriteReason(reason, "the model is larger than 4 GB");
        return false;
    }
    return true;
}

bool ReadCheckedHeader(MD2Source& source, MD2Header& header, char* reason)
{
    DWORD bytesRead = 0;
    source.ReadSource(&header, sizeof header, &bytesRead, -1);
    if (bytesRead != sizeof header) {
        WriteShortHeader(reason, bytesRead);
        return false;
    }
    if (!HeaderFits(header, source.SourceSize(), reason)) {
        PrefixFormatNote(reason, header);
        return false;
    }
    return true;
}

void ReadSkinNames(MD2Source& source, const MD2Header& header, std::unique_ptr<MD2SkinName[]>& skins)
{
    skins.reset();
    if (header.numSkins == 0)
        return;
    skins.reset(new MD2SkinName[header.numSkins]());
    for (int32_t i = 0; i < header.numSkins; ++i) {
        DWORD bytesRead = 0;
        source.ReadSource(skins[i], kSkinNameSize, &bytesRead, i == 0 ? header.offsetSkins : -1);
        skins[i][bytesRead] = '\0';
    }
}

FrameRuns::FrameRuns(MD2Source& source, const MD2Header& header, std::vector<BYTE>& buffer)
    : fileSource(source),
      runBuffer(buffer),
      memoryFrames(nullptr),
      frameCount(static_cast<uint32_t>(header.numFrames)),
      frameBytes(kFrameHeaderSize + kPackedVertexSize * static_cast<uint32_t>(header.numVertices)),
      framesPerRead(1),
      offsetFrames(header.offsetFrames)
{
    if (const BYTE* memoryBlock = source.GetMemoryBlock()) {
        memoryFrames = memoryBlock + static_cast<uint32_t>(header.offsetFrames);
        return;
    }
    framesPerRead = kFileReadBytes / frameBytes;
    if (framesPerRead == 0)
        framesPerRead = 1;
    if (framesPerRead > frameCount)
        framesPerRead = frameCount;
    buffer.resize(static_cast<size_t>(framesPerRead) * frameBytes);
}

const BYTE* FrameRuns::Frame(uint32_t index)
{
    if (memoryFrames)
        return memoryFrames + static_cast<size_t>(index) * frameBytes;
    const uint32_t slot = index % framesPerRead;
    if (slot == 0) {
        const uint32_t run = frameCount - index < framesPerRead ? frameCount - index : framesPerRead;
        DWORD bytesRead = 0;
        fileSource.ReadSource(runBuffer.data(), run * frameBytes, &bytesRead, index == 0 ? offsetFrames : -1);
        // What a file that shrank since its size was taken did not give reads as zeros.
        std::memset(runBuffer.data() + bytesRead, 0, run * frameBytes - bytesRead);
    }
    return runBuffer.data() + static_cast<size_t>(slot) * frameBytes;
}

void CopyFrameRecord(const BYTE* stored, MD2Frame& frame)
{
    std::memcpy(frame.scale, stored, sizeof frame.scale);
    std::memcpy(frame.translate, stored + 12, sizeof frame.translate);
    std::memcpy(frame.name, stored + 24, sizeof frame.name);
}

const BYTE* ReadGLCommandBytes(MD2Source& source, const GLCommandListPlace& place, std::vector<BYTE>& scratch,
                               uint32_t& size)
{
    if (const BYTE* memoryBlock = source.GetMemoryBlock()) {
        size = place.size;
        return memoryBlock + place.offset;
    }
    scratch.resize(place.size);
    DWORD bytesRead = 0;
    source.ReadSource(scratch.data(), place.size, &bytesRead, static_cast<int32_t>(place.offset));
    size = bytesRead;
    return scratch.data();
}

} // namespace ondo
