// Loading a model from a file, a resource or memory. The file is read into a
// staging model and checked before anything of it is used: counts not
// negative, every block inside the source, every index inside its array. Only
// a model that passes replaces the current content, so a rejected file leaves
// the previous model in place, as a file that cannot be opened does.
#include <cmath>
#include <cstring>
#include <new>
#include <utility>

#include "md2/MD2Model.h"

namespace ondo {
namespace {

static_assert(sizeof(MD2Header) == 68, "MD2Header is the 68-byte file header");
static_assert(sizeof(MD2Triangle) == 12, "MD2Triangle is the 12-byte file record");
static_assert(sizeof(MD2TexCoord) == 4, "MD2TexCoord is the 4-byte file record");

const uint32_t kSkinNameSize = 64;
const uint32_t kFrameHeaderSize = 40;
const uint32_t kPackedVertexSize = 4;
const uint32_t kGLVertexSize = 12;

// A block of count records lies inside a source of sourceSize bytes. An empty
// block is legal wherever its offset points.
bool BlockFits(int32_t offset, int32_t count, uint64_t recordSize, uint32_t sourceSize)
{
    if (count == 0)
        return true;
    if (offset < 0)
        return false;
    return static_cast<uint64_t>(offset) + static_cast<uint64_t>(count) * recordSize <= sourceSize;
}

bool HeaderFits(const MD2Header& header, uint32_t sourceSize)
{
    const int32_t counts[] = {header.numSkins,     header.numVertices,   header.numTexCoords,
                              header.numTriangles, header.numGLCommands, header.numFrames};
    for (int32_t count : counts) {
        if (count < 0)
            return false;
    }
    const uint64_t frameSize = kFrameHeaderSize + kPackedVertexSize * static_cast<uint64_t>(header.numVertices);
    if (frameSize > sourceSize)
        return false; // not even one frame of this many vertices fits
    if (header.numGLCommands > 0 &&
        (header.offsetGLCommands < 0 || static_cast<uint32_t>(header.offsetGLCommands) > sourceSize))
        return false;
    return BlockFits(header.offsetSkins, header.numSkins, kSkinNameSize, sourceSize) &&
           BlockFits(header.offsetTexCoords, header.numTexCoords, sizeof(MD2TexCoord), sourceSize) &&
           BlockFits(header.offsetTriangles, header.numTriangles, sizeof(MD2Triangle), sourceSize) &&
           BlockFits(header.offsetFrames, header.numFrames, frameSize, sourceSize);
}

bool IndexInside(int32_t index, int32_t count) { return index >= 0 && index < count; }

bool TrianglesInside(const MD2Triangle* triangles, const MD2Header& header)
{
    for (int32_t i = 0; i < header.numTriangles; ++i) {
        for (int k = 0; k < 3; ++k) {
            if (!IndexInside(triangles[i].vertexIndex[k], header.numVertices) ||
                !IndexInside(triangles[i].texCoordIndex[k], header.numTexCoords))
                return false;
        }
    }
    return true;
}

// Position of packed vertex bytes in the scene: the file's Z is the scene's
// Y and the file's Y its negative Z, rounded to single precision once.
void DecodeVertex(const BYTE* packed, const MD2Frame& frame, double scale, MD2Vertex& vertex)
{
    const double x = packed[0] * static_cast<double>(frame.scale[0]) + frame.translate[0];
    const double y = packed[1] * static_cast<double>(frame.scale[1]) + frame.translate[1];
    const double z = packed[2] * static_cast<double>(frame.scale[2]) + frame.translate[2];
    vertex.position[0] = static_cast<float>(scale * x);
    vertex.position[1] = static_cast<float>(scale * z);
    vertex.position[2] = static_cast<float>(-scale * y);
}

bool PositionFinite(const MD2Vertex& vertex)
{
    return std::isfinite(vertex.position[0]) && std::isfinite(vertex.position[1]) &&
           std::isfinite(vertex.position[2]);
}

int32_t ReadInt32(const BYTE* at)
{
    uint32_t value = static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 |
                     static_cast<uint32_t>(at[2]) << 16 | static_cast<uint32_t>(at[3]) << 24;
    return static_cast<int32_t>(value);
}

float ReadFloat(const BYTE* at)
{
    float value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

} // namespace

int MD2Model::LoadFromFile(const char* path, float scale)
{
    OFSTRUCT info;
    HFILE file = OpenFile(path, &info, OF_READ);
    if (file == HFILE_ERROR)
        return 0;
    fileHandle = reinterpret_cast<HANDLE>(static_cast<INT_PTR>(file));
    int result = Load(scale);
    _lclose(file);
    fileHandle = nullptr;
    return result;
}

int MD2Model::LoadFromResource(LPCSTR name, LPCSTR type, HMODULE module, float scale)
{
    if (!module)
        module = GetModuleHandleA(nullptr);
    HRSRC found = FindResourceA(module, name, type);
    if (!found)
        return 0;
    HGLOBAL loaded = LoadResource(module, found);
    if (!loaded)
        return 0;
    const void* locked = LockResource(loaded);
    if (!locked)
        return 0;
    return LoadFromMemory(locked, SizeofResource(module, found), scale);
}

int MD2Model::LoadFromMemory(const void* bytes, uint32_t byteCount, float scale)
{
    memoryBlock = static_cast<const BYTE*>(bytes);
    memorySize = byteCount;
    memoryPosition = 0;
    int result = Load(scale);
    memoryBlock = nullptr;
    memoryPosition = 0;
    memorySize = 0;
    return result;
}

int MD2Model::Load(float scale)
{
    try {
        MD2Model staged;
        staged.fileHandle = fileHandle;
        staged.memoryBlock = memoryBlock;
        staged.memoryPosition = memoryPosition;
        staged.memorySize = memorySize;
        const int result = staged.ReadBlocks(scale);
        staged.fileHandle = nullptr;
        staged.memoryBlock = nullptr;
        if (!result)
            return 0;
        Clear();
        TakeContentOf(staged);
        return 1;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

int MD2Model::ReadSource(void* buffer, DWORD count, DWORD* bytesRead, int32_t offset)
{
    if (memoryBlock) {
        if (offset >= 0)
            memoryPosition = static_cast<uint32_t>(offset);
        const uint32_t available = memoryPosition < memorySize ? memorySize - memoryPosition : 0;
        const uint32_t copied = count < available ? count : available;
        if (copied > 0)
            std::memcpy(buffer, memoryBlock + memoryPosition, copied);
        memoryPosition += copied;
        *bytesRead = copied;
        return 1;
    }
    if (offset >= 0)
        SetFilePointer(fileHandle, offset, nullptr, FILE_BEGIN);
    return ReadFile(fileHandle, buffer, count, bytesRead, nullptr);
}

uint32_t MD2Model::SourceSize() const
{
    if (memoryBlock)
        return memorySize;
    const DWORD size = GetFileSize(fileHandle, nullptr);
    return size == INVALID_FILE_SIZE ? 0 : size;
}

int MD2Model::ReadBlocks(float scale)
{
    DWORD bytesRead = 0;
    ReadSource(&header, sizeof header, &bytesRead, -1);
    if (bytesRead != sizeof header || !HeaderFits(header, SourceSize()))
        return 0;

    if (header.numSkins != 0) {
        skins = new char[header.numSkins][65]();
        for (int32_t i = 0; i < header.numSkins; ++i) {
            ReadSource(skins[i], kSkinNameSize, &bytesRead, i == 0 ? header.offsetSkins : -1);
            skins[i][bytesRead] = '\0';
        }
    }

    if (!ReadFrames(scale))
        return 0;
    BuildSequences();

    triangles = new MD2Triangle[header.numTriangles]();
    ReadSource(triangles, sizeof(MD2Triangle) * header.numTriangles, &bytesRead, header.offsetTriangles);
    texCoords = new MD2TexCoord[header.numTexCoords]();
    ReadSource(texCoords, sizeof(MD2TexCoord) * header.numTexCoords, &bytesRead, header.offsetTexCoords);
    if (!TrianglesInside(triangles, header))
        return 0;

    if (header.numGLCommands != 0 && !ReadGLCommands())
        return 0;

    for (int32_t i = 0; i < header.numFrames; ++i)
        ComputeNormals(frames[i]);
    return 1;
}

int MD2Model::ReadFrames(float scale)
{
    const uint32_t vertexCount = static_cast<uint32_t>(header.numVertices);
    frames = new MD2Frame[header.numFrames]();
    std::vector<BYTE> packed(static_cast<size_t>(kPackedVertexSize) * vertexCount);

    DWORD bytesRead = 0;
    for (int32_t i = 0; i < header.numFrames; ++i) {
        MD2Frame& frame = frames[i];
        BYTE frameHeader[kFrameHeaderSize];
        ReadSource(frameHeader, kFrameHeaderSize, &bytesRead, i == 0 ? header.offsetFrames : -1);
        ReadSource(packed.data(), static_cast<DWORD>(packed.size()), &bytesRead, -1);
        std::memcpy(frame.scale, frameHeader, sizeof frame.scale);
        std::memcpy(frame.translate, frameHeader + 12, sizeof frame.translate);
        std::memcpy(frame.name, frameHeader + 24, sizeof frame.name);

        frame.vertices = new MD2Vertex[vertexCount]();
        for (uint32_t v = 0; v < vertexCount; ++v) {
            DecodeVertex(&packed[kPackedVertexSize * v], frame, scale, frame.vertices[v]);
            if (!PositionFinite(frame.vertices[v]))
                return 0;
        }
    }
    return 1;
}

// Reads strips and fans up to a count of 0, a count that cannot be read in
// full, or a command whose vertex records run past the end of the source.
// A vertex index outside the frame's vertices rejects the file.
int MD2Model::ReadGLCommands()
{
    const uint64_t sourceSize = SourceSize();
    uint64_t position = static_cast<uint32_t>(header.offsetGLCommands);
    std::vector<BYTE> records;

    BYTE countBytes[4];
    DWORD bytesRead = 0;
    ReadSource(countBytes, sizeof countBytes, &bytesRead, header.offsetGLCommands);
    position += bytesRead;
    while (bytesRead == sizeof countBytes) {
        const int32_t count = ReadInt32(countBytes);
        if (count == 0)
            break;
        const uint64_t vertexCount = count < 0 ? -static_cast<int64_t>(count) : count;
        const uint64_t recordBytes = vertexCount * kGLVertexSize;
        if (recordBytes > sourceSize - position)
            break;
        records.resize(static_cast<size_t>(recordBytes));
        ReadSource(records.data(), static_cast<DWORD>(recordBytes), &bytesRead, -1);
        position += bytesRead;
        if (bytesRead != recordBytes)
            break;

        MD2GLCommand command;
        command.primitive = count > 0 ? GL_TRIANGLE_STRIP : GL_TRIANGLE_FAN;
        command.texCoords.resize(static_cast<size_t>(vertexCount));
        command.vertexIndices.resize(static_cast<size_t>(vertexCount));
        for (size_t j = 0; j < vertexCount; ++j) {
            const BYTE* record = &records[kGLVertexSize * j];
            command.texCoords[j] = {ReadFloat(record), ReadFloat(record + 4)};
            command.vertexIndices[j] = ReadInt32(record + 8);
            if (!IndexInside(command.vertexIndices[j], header.numVertices))
                return 0;
        }
        glCommands.push_back(std::move(command));

        ReadSource(countBytes, sizeof countBytes, &bytesRead, -1);
        position += bytesRead;
    }
    return 1;
}

void MD2Model::TakeContentOf(MD2Model& other)
{
    std::swap(header, other.header);
    std::swap(triangles, other.triangles);
    std::swap(frames, other.frames);
    std::swap(texCoords, other.texCoords);
    std::swap(skins, other.skins);
    glCommands.swap(other.glCommands);
    std::swap(sequences, other.sequences);
    std::swap(sequenceCount, other.sequenceCount);
}

} // namespace ondo
