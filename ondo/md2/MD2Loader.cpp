// Loading a model from a file, a resource or memory. The file is read into a
// staging model and checked before anything of it is used: counts not
// negative, every block inside the source, every triangle index inside its
// array. Only a model that passes replaces the current content, so a rejected
// file leaves the previous model in place, as a file that cannot be opened
// does. A GL command list that cannot be drawn rejects nothing: the model is
// then drawn through its triangles, as a file without the list is.
#include <cmath>
#include <cstring>
#include <new>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "ondo/files/GamePaths.h"
#include "ondo/md2/MD2Blocks.h"
#include "ondo/md2/MD2GLCommandList.h"
#include "ondo/md2/MD2LoadChecks.h"
#include "ondo/md2/MD2Model.h"
#include "ondo/md2/MD2Normals.h"
#include "ondo/md2/MD2Positions.h"
#include "ondo/md2/MD2Source.h"
#include "ondo/streams/ModuleResource.h"

namespace ondo {
namespace {

static_assert(sizeof(MD2Header) == 68, "MD2Header is the 68-byte file header");
static_assert(sizeof(MD2Triangle) == 12, "MD2Triangle is the 12-byte file record");
static_assert(sizeof(MD2TexCoord) == 4, "MD2TexCoord is the 4-byte file record");

} // namespace

// The path is opened as given: a bare name names a file of the current
// folder, and a path may be as long as CreateFileA takes. A path through an
// archive, or a .gz file, is read whole and loaded from memory.
int MD2Model::LoadFromFile(const char* path, float scale)
{
    if (ReadsThroughArchive(path))
        return LoadThroughArchive(path, scale);
    HANDLE file =
        CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        WriteOpenFailure(loadFailure, GetLastError());
        return 0;
    }
    MD2Source source(file);
    return Load(source, scale);
}

int MD2Model::LoadThroughArchive(const char* path, float scale)
{
    std::vector<uint8_t> bytes;
    if (!ReadWholeModelFile(path, bytes, loadFailure))
        return 0;
    return LoadFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size()), scale);
}

int MD2Model::LoadFromResource(LPCSTR name, LPCSTR type, HMODULE module, float scale)
{
    DWORD size = 0;
    const BYTE* locked = LockModuleResource(module, name, type, size);
    if (!locked) {
        WriteReason(loadFailure, "the resource cannot be found, loaded or locked");
        return 0;
    }
    return LoadFromMemory(locked, size, scale);
}

int MD2Model::LoadFromMemory(const void* bytes, uint32_t byteCount, float scale)
{
    MD2Source source(static_cast<const BYTE*>(bytes), byteCount);
    return Load(source, scale);
}

int MD2Model::Load(MD2Source& source, float scale)
{
    try {
        MD2Model staged;
        if (!staged.ReadBlocks(source, scale)) {
            std::memcpy(loadFailure, staged.loadFailure, sizeof loadFailure);
            return 0;
        }
        Clear();
        TakeContentOf(staged);
        loadFailure[0] = '\0';
        return 1;
    } catch (const std::bad_alloc&) {
        WriteReason(loadFailure, "the model does not fit in memory");
        return 0;
    } catch (const std::length_error&) {
        // More than a vector can hold, as a huge file may ask of a 32-bit process.
        WriteReason(loadFailure, "the model does not fit in memory");
        return 0;
    }
}

// Refuses the file for the reason in loadFailure, naming first an ident or
// version that is not MD2's, the likelier cause.
int MD2Model::Refuse()
{
    PrefixFormatNote(loadFailure, header);
    return 0;
}

int MD2Model::ReadBlocks(MD2Source& source, float scale)
{
    if (!ReadCheckedHeader(source, header, loadFailure))
        return 0;
    ReadSkinNames(source, header, skins);

    // The triangles come before the frames so that each frame's normals are
    // computed right after its positions, while they are still in the cache.
    DWORD bytesRead = 0;
    triangles.resize(static_cast<size_t>(header.numTriangles));
    source.ReadSource(triangles.data(), sizeof(MD2Triangle) * header.numTriangles, &bytesRead, header.offsetTriangles);
    texCoords.resize(static_cast<size_t>(header.numTexCoords));
    source.ReadSource(texCoords.data(), sizeof(MD2TexCoord) * header.numTexCoords, &bytesRead, header.offsetTexCoords);
    if (!TrianglesInside(triangles.data(), header, loadFailure))
        return Refuse();

    if (!ReadFrames(source, scale))
        return Refuse();
    BuildSequences();

    ReadGLCommands(source);
    return 1;
}

// A memory source is decoded where it lies; a file is read a run of whole
// frames at a time. HeaderFits has checked that every frame lies inside the
// source.
int MD2Model::ReadFrames(MD2Source& source, float scale)
{
    const uint32_t frameCount = static_cast<uint32_t>(header.numFrames);
    const uint32_t vertexCount = static_cast<uint32_t>(header.numVertices);
    frames.resize(frameCount);
    FrameNormals normals(triangles.data(), static_cast<uint32_t>(header.numTriangles), vertexCount);
    std::vector<BYTE> buffer;
    FrameRuns runs(source, header, buffer);

    for (uint32_t i = 0; i < frameCount; ++i) {
        const BYTE* stored = runs.Frame(i);
        MD2Frame& frame = frames[i];
        CopyFrameRecord(stored, frame);
        // Every field is written below: the positions here, the normals next.
        frame.vertices.reset(new MD2Vertex[vertexCount]);
        const uint32_t nonFinite = DecodePositions(stored + kFrameHeaderSize, frame, vertexCount, scale);
        if (nonFinite != vertexCount) {
            WriteNonFinitePosition(loadFailure, i, nonFinite);
            return 0;
        }
        normals.Compute(frame.vertices.get());
    }
    return 1;
}

// A list that cannot be drawn leaves no commands and names why in
// glCommandFallback. The list is read where a memory source holds it; a
// file's rest is read in one go.
void MD2Model::ReadGLCommands(MD2Source& source)
{
    GLCommandListPlace place;
    if (!PlaceGLCommandList(header, source.SourceSize(), place, glCommandFallback))
        return;
    std::vector<BYTE> scratch;
    uint32_t size = 0;
    const BYTE* list = ReadGLCommandBytes(source, place, scratch, size);
    const bool read = ReadGLCommandList(list, size, header.numVertices, glCommands, glCommandFallback);
    if (read)
        glCommandFallback[0] = '\0';
}

void MD2Model::TakeContentOf(MD2Model& other)
{
    std::swap(header, other.header);
    triangles.swap(other.triangles);
    frames.swap(other.frames);
    texCoords.swap(other.texCoords);
    skins.swap(other.skins);
    glCommands.swap(other.glCommands);
    sequences.swap(other.sequences);
    std::swap(glCommandFallback, other.glCommandFallback);
}

} // namespace ondo
