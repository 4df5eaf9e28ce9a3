// Loading one frame of a file: the copy of the file that holds that frame
// alone, made in memory and loaded as any file is. What a picture of one
// frame draws, without the others' work. A file on disk is read in its
// blocks, the one frame only; a file through an archive, read whole anyway,
// has its header pointed at the frame.
#include <cstring>
#include <new>
#include <vector>

#include "ondo/files/GamePaths.h"
#include "ondo/md2/MD2Blocks.h"
#include "ondo/md2/MD2LoadChecks.h"
#include "ondo/md2/MD2Model.h"
#include "ondo/md2/MD2Positions.h"
#include "ondo/md2/MD2Source.h"

namespace ondo {
namespace {

// Points the header of the file's bytes at the frame, as one frame; false
// when the file holds no such frame.
bool KeepOneFrame(std::vector<uint8_t>& bytes, uint32_t frame)
{
    MD2Header header;
    if (bytes.size() < sizeof header)
        return true; // the load gives its reason
    std::memcpy(&header, bytes.data(), sizeof header);
    if (header.numFrames <= 0 || frame >= static_cast<uint32_t>(header.numFrames) || header.numVertices < 0 ||
        header.offsetFrames < 0)
        return false;
    const uint64_t frameBytes = kFrameHeaderSize + kPackedVertexSize * static_cast<uint64_t>(header.numVertices);
    const uint64_t offset = static_cast<uint64_t>(header.offsetFrames) + frame * frameBytes;
    if (offset > 0x7FFFFFFFu)
        return false;
    header.numFrames = 1;
    header.offsetFrames = static_cast<int32_t>(offset);
    std::memcpy(bytes.data(), &header, sizeof header);
    return true;
}

const uint32_t kSkinNameBytes = 64;

// One block of the file: where it lies and how long it is.
struct Block {
    int32_t* offset; // in the copy's header, rewritten to where the copy holds it
    uint32_t from;
    uint32_t size;
};

// The header, skins, texture coordinates, triangles, the one frame and the
// rest of the file from the GL commands on, back to back. False when the
// header does not place every block inside the file, which the full load
// then refuses with its reason.
bool CopyOneFrame(MD2Source& source, uint32_t frame, std::vector<uint8_t>& copy)
{
    MD2Header header;
    char unused[MD2Model::kReasonSize];
    if (!ReadCheckedHeader(source, header, unused) || frame >= static_cast<uint32_t>(header.numFrames))
        return false;
    const uint32_t fileSize = source.SourceSize();
    // A list the load reads runs from its offset to the end of the file; the
    // reason a misplaced one gives names the file's size, so such a file is
    // not copied.
    const bool glCommands = header.numGLCommands > 0;
    if (glCommands && (header.offsetGLCommands < 0 || static_cast<uint32_t>(header.offsetGLCommands) > fileSize))
        return false;
    const uint32_t frameBytes = kFrameHeaderSize + kPackedVertexSize * static_cast<uint32_t>(header.numVertices);
    MD2Header copied = header;
    copied.numFrames = 1;
    const Block blocks[] = {
        {&copied.offsetSkins, static_cast<uint32_t>(header.offsetSkins),
         kSkinNameBytes * static_cast<uint32_t>(header.numSkins)},
        {&copied.offsetTexCoords, static_cast<uint32_t>(header.offsetTexCoords),
         static_cast<uint32_t>(sizeof(MD2TexCoord)) * static_cast<uint32_t>(header.numTexCoords)},
        {&copied.offsetTriangles, static_cast<uint32_t>(header.offsetTriangles),
         static_cast<uint32_t>(sizeof(MD2Triangle)) * static_cast<uint32_t>(header.numTriangles)},
        {&copied.offsetFrames, static_cast<uint32_t>(header.offsetFrames) + frame * frameBytes, frameBytes},
        {&copied.offsetGLCommands, glCommands ? static_cast<uint32_t>(header.offsetGLCommands) : 0,
         glCommands ? fileSize - static_cast<uint32_t>(header.offsetGLCommands) : 0},
    };
    size_t total = sizeof header;
    for (const Block& block : blocks)
        total += block.size;
    copy.resize(total);
    size_t at = sizeof header;
    DWORD bytesRead = 0;
    for (const Block& block : blocks) {
        if (block.size == 0)
            continue; // its offset stays as the file gives it
        *block.offset = static_cast<int32_t>(at);
        source.ReadSource(copy.data() + at, block.size, &bytesRead, static_cast<int32_t>(block.from));
        if (bytesRead != block.size)
            return false;
        at += block.size;
    }
    copied.offsetEnd = static_cast<int32_t>(total);
    std::memcpy(copy.data(), &copied, sizeof copied);
    return true;
}

} // namespace

int MD2Model::LoadFrameFromFile(const char* path, float scale, uint32_t frame)
{
    if (!ReadsThroughArchive(path)) {
        HANDLE file =
            CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            WriteOpenFailure(loadFailure, GetLastError());
            return 0;
        }
        MD2Source source(file);
        int loaded = 0;
        if (LoadOneFrameCopy(source, scale, frame, loaded))
            return loaded;
    }
    // Through an archive, or a file whose blocks do not all lie inside it
    // (which the load then refuses for its reason).
    std::vector<uint8_t> bytes;
    if (!ReadWholeModelFile(path, bytes, loadFailure))
        return 0;
    return LoadKeptFrame(bytes, scale, frame);
}

int MD2Model::LoadFrameFromMemory(const void* bytes, uint32_t byteCount, float scale, uint32_t frame)
{
    MD2Source source(static_cast<const BYTE*>(bytes), byteCount);
    int loaded = 0;
    if (LoadOneFrameCopy(source, scale, frame, loaded))
        return loaded;
    try {
        const uint8_t* first = static_cast<const uint8_t*>(bytes);
        std::vector<uint8_t> copy(first, first + byteCount);
        return LoadKeptFrame(copy, scale, frame);
    } catch (const std::bad_alloc&) {
        WriteReason(loadFailure, "the model does not fit in memory");
        return 0;
    }
}

// False, without loading, when the source's blocks do not all lie inside it.
bool MD2Model::LoadOneFrameCopy(MD2Source& source, float scale, uint32_t frame, int& loaded)
{
    std::vector<uint8_t> copy;
    try {
        if (!CopyOneFrame(source, frame, copy))
            return false;
    } catch (const std::bad_alloc&) {
        WriteReason(loadFailure, "the model does not fit in memory");
        loaded = 0;
        return true;
    }
    loaded = LoadFromMemory(copy.data(), static_cast<uint32_t>(copy.size()), scale);
    return true;
}

// The whole file's bytes with the header pointed at the frame, loaded.
int MD2Model::LoadKeptFrame(std::vector<uint8_t>& bytes, float scale, uint32_t frame)
{
    if (!KeepOneFrame(bytes, frame)) {
        WriteReason(loadFailure, "the model has no frame %u", static_cast<unsigned>(frame));
        return 0;
    }
    return LoadFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size()), scale);
}

} // namespace ondo
