// Loading a model from a file, a resource or memory. The file is read into a
// staging model and checked before anything of it is used: counts not
// negative, every block inside the source, every index inside its array. Only
// a model that passes replaces the current content, so a rejected file leaves
// the previous model in place, as a file that cannot be opened does.
#include <cmath>
#include <cstring>
#include <new>
#include <stdexcept>
#include <utility>

#include "md2/MD2Model.h"
#include "md2/MD2Normals.h"
#include "md2/Xyz.h"
#include "streams/ModuleResource.h"

namespace ondo {
namespace {

static_assert(sizeof(MD2Header) == 68, "MD2Header is the 68-byte file header");
static_assert(sizeof(MD2Triangle) == 12, "MD2Triangle is the 12-byte file record");
static_assert(sizeof(MD2TexCoord) == 4, "MD2TexCoord is the 4-byte file record");

const uint32_t kSkinNameSize = 64;
const uint32_t kFrameHeaderSize = 40;
const uint32_t kPackedVertexSize = 4;
const uint32_t kGLVertexSize = 12;
// How much of a file's frames one read fetches, rounded down to whole frames.
const uint32_t kFileReadBytes = 256 * 1024;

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

// Scene coordinates of the 256 values of one packed byte on one file axis:
// byte x fileScale + fileTranslate, times scale, rounded to single precision
// once. The scene's Y is the file's Z and its Z the file's negative Y.
struct AxisTable {
    float coordinate[256];
    bool allFinite;
};

#ifdef ONDO_SSE2
// Two byte values at a time, with the same double-precision steps.
void FillAxisTable(AxisTable& table, double fileScale, double fileTranslate, double scale)
{
    const __m128d fileScales = _mm_set1_pd(fileScale);
    const __m128d fileTranslates = _mm_set1_pd(fileTranslate);
    const __m128d scales = _mm_set1_pd(scale);
    const __m128d two = _mm_set1_pd(2.0);
    __m128d bytes = _mm_set_pd(1.0, 0.0);
    for (int byte = 0; byte < 256; byte += 2, bytes = _mm_add_pd(bytes, two)) {
        const __m128d file = _mm_add_pd(_mm_mul_pd(bytes, fileScales), fileTranslates);
        _mm_storel_pi(reinterpret_cast<__m64*>(&table.coordinate[byte]), _mm_cvtpd_ps(_mm_mul_pd(scales, file)));
    }
    // x - x is 0 exactly when x is finite.
    __m128 finite = _mm_castsi128_ps(_mm_set1_epi32(-1));
    for (int byte = 0; byte < 256; byte += 4) {
        const __m128 coordinates = _mm_loadu_ps(&table.coordinate[byte]);
        finite = _mm_and_ps(finite, _mm_cmpeq_ps(_mm_sub_ps(coordinates, coordinates), _mm_setzero_ps()));
    }
    table.allFinite = _mm_movemask_ps(finite) == 15;
}
#else
void FillAxisTable(AxisTable& table, double fileScale, double fileTranslate, double scale)
{
    table.allFinite = true;
    for (int byte = 0; byte < 256; ++byte) {
        table.coordinate[byte] = static_cast<float>(scale * (byte * fileScale + fileTranslate));
        table.allFinite &= static_cast<bool>(std::isfinite(table.coordinate[byte]));
    }
}
#endif

bool PositionFinite(const float* position)
{
    return std::isfinite(position[0]) && std::isfinite(position[1]) && std::isfinite(position[2]);
}

// Below this many vertices a frame is decoded vertex by vertex; from it on,
// one table per axis of the 256 byte values costs less.
const uint32_t kTableDecodeVertices = 256;

// Positions of a frame's packed vertices in the scene. False when one of
// them is not finite.
bool DecodePositions(const BYTE* packed, const MD2Frame& frame, uint32_t vertexCount, double scale)
{
    MD2Vertex* vertices = frame.vertices;
    if (vertexCount < kTableDecodeVertices) {
        const double fileScale[3] = {frame.scale[0], frame.scale[1], frame.scale[2]};
        const double fileTranslate[3] = {frame.translate[0], frame.translate[1], frame.translate[2]};
        for (uint32_t v = 0; v < vertexCount; ++v, packed += kPackedVertexSize) {
            const double x = packed[0] * fileScale[0] + fileTranslate[0];
            const double y = packed[1] * fileScale[1] + fileTranslate[1];
            const double z = packed[2] * fileScale[2] + fileTranslate[2];
            float* position = vertices[v].position;
            position[0] = static_cast<float>(scale * x);
            position[1] = static_cast<float>(scale * z);
            position[2] = static_cast<float>(-scale * y);
            if (!PositionFinite(position))
                return false;
        }
        return true;
    }

    AxisTable sceneX, sceneY, sceneZ;
    FillAxisTable(sceneX, frame.scale[0], frame.translate[0], scale);
    FillAxisTable(sceneY, frame.scale[2], frame.translate[2], scale);
    FillAxisTable(sceneZ, frame.scale[1], frame.translate[1], -scale);
    for (uint32_t v = 0; v < vertexCount; ++v, packed += kPackedVertexSize) {
        float* position = vertices[v].position;
        position[0] = sceneX.coordinate[packed[0]];
        position[1] = sceneY.coordinate[packed[2]];
        position[2] = sceneZ.coordinate[packed[1]];
    }
    if (sceneX.allFinite && sceneY.allFinite && sceneZ.allFinite)
        return true;
    // A value that is not finite rejects the frame only where a vertex uses it.
    for (uint32_t v = 0; v < vertexCount; ++v) {
        if (!PositionFinite(vertices[v].position))
            return false;
    }
    return true;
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
    DWORD size = 0;
    const BYTE* locked = LockModuleResource(module, name, type, size);
    if (!locked)
        return 0;
    return LoadFromMemory(locked, size, scale);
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
    } catch (const std::length_error&) {
        // More than a vector can hold, as a huge file may ask of a 32-bit process.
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

    // The triangles come before the frames so that each frame's normals are
    // computed right after its positions, while they are still in the cache.
    triangles = new MD2Triangle[header.numTriangles]();
    ReadSource(triangles, sizeof(MD2Triangle) * header.numTriangles, &bytesRead, header.offsetTriangles);
    texCoords = new MD2TexCoord[header.numTexCoords]();
    ReadSource(texCoords, sizeof(MD2TexCoord) * header.numTexCoords, &bytesRead, header.offsetTexCoords);
    if (!TrianglesInside(triangles, header))
        return 0;

    if (!ReadFrames(scale))
        return 0;
    BuildSequences();

    if (header.numGLCommands != 0 && !ReadGLCommands())
        return 0;
    return 1;
}

// A memory source is decoded where it lies; a file is read a run of whole
// frames at a time into one buffer. HeaderFits has checked that every frame
// lies inside the source.
int MD2Model::ReadFrames(float scale)
{
    const uint32_t frameCount = static_cast<uint32_t>(header.numFrames);
    const uint32_t vertexCount = static_cast<uint32_t>(header.numVertices);
    const uint32_t frameBytes = kFrameHeaderSize + kPackedVertexSize * vertexCount;
    frames = new MD2Frame[frameCount]();
    FrameNormals normals(triangles, static_cast<uint32_t>(header.numTriangles), vertexCount);

    uint32_t framesPerRead = kFileReadBytes / frameBytes;
    if (framesPerRead == 0)
        framesPerRead = 1;
    if (framesPerRead > frameCount)
        framesPerRead = frameCount;
    std::vector<BYTE> buffer(memoryBlock ? 0 : static_cast<size_t>(framesPerRead) * frameBytes);

    for (uint32_t i = 0; i < frameCount; ++i) {
        const BYTE* stored;
        if (memoryBlock) {
            stored = memoryBlock + static_cast<uint32_t>(header.offsetFrames) + static_cast<size_t>(i) * frameBytes;
        } else {
            const uint32_t slot = i % framesPerRead;
            if (slot == 0) {
                const uint32_t run = frameCount - i < framesPerRead ? frameCount - i : framesPerRead;
                DWORD bytesRead = 0;
                ReadSource(buffer.data(), run * frameBytes, &bytesRead, i == 0 ? header.offsetFrames : -1);
            }
            stored = buffer.data() + static_cast<size_t>(slot) * frameBytes;
        }

        MD2Frame& frame = frames[i];
        std::memcpy(frame.scale, stored, sizeof frame.scale);
        std::memcpy(frame.translate, stored + 12, sizeof frame.translate);
        std::memcpy(frame.name, stored + 24, sizeof frame.name);
        // Every field is written below: the positions here, the normals next.
        frame.vertices = new MD2Vertex[vertexCount];
        if (!DecodePositions(stored + kFrameHeaderSize, frame, vertexCount, scale))
            return 0;
        normals.Compute(frame.vertices);
    }
    return 1;
}

// Reads strips and fans up to a count of 0, a count that cannot be read in
// full, or a command whose vertex records run past the end of the source.
// A vertex index outside the frame's vertices rejects the file. The list is
// parsed where a memory source holds it; a file's rest is read in one go.
int MD2Model::ReadGLCommands()
{
    const uint32_t offset = static_cast<uint32_t>(header.offsetGLCommands);
    const uint32_t sourceSize = SourceSize();
    if (memoryBlock)
        return ParseGLCommands(memoryBlock + offset, sourceSize - offset);
    std::vector<BYTE> rest(sourceSize - offset);
    DWORD bytesRead = 0;
    ReadSource(rest.data(), static_cast<DWORD>(rest.size()), &bytesRead, header.offsetGLCommands);
    return ParseGLCommands(rest.data(), bytesRead);
}

int MD2Model::ParseGLCommands(const BYTE* list, uint32_t size)
{
    // The bytes of each command's count and records, up to the end of the list.
    auto next = [list, size](uint32_t at, int32_t& count, uint32_t& vertexCount) {
        if (size - at < sizeof(int32_t))
            return false;
        count = ReadInt32(list + at);
        if (count == 0)
            return false;
        const uint64_t vertices = count < 0 ? -static_cast<int64_t>(count) : count;
        if (vertices * kGLVertexSize > size - at - sizeof(int32_t))
            return false;
        vertexCount = static_cast<uint32_t>(vertices);
        return true;
    };

    // Counted first, so that the list is allocated once.
    int32_t count = 0;
    uint32_t vertexCount = 0;
    size_t commandCount = 0;
    for (uint32_t at = 0; next(at, count, vertexCount); at += sizeof(int32_t) + vertexCount * kGLVertexSize)
        ++commandCount;
    glCommands.reserve(commandCount);

    for (uint32_t at = 0; next(at, count, vertexCount); at += sizeof(int32_t) + vertexCount * kGLVertexSize) {
        MD2GLCommand command;
        command.primitive = count > 0 ? GL_TRIANGLE_STRIP : GL_TRIANGLE_FAN;
        command.texCoords.resize(vertexCount);
        command.vertexIndices.resize(vertexCount);
        const BYTE* record = list + at + sizeof(int32_t);
        for (uint32_t j = 0; j < vertexCount; ++j, record += kGLVertexSize) {
            command.texCoords[j] = {ReadFloat(record), ReadFloat(record + 4)};
            command.vertexIndices[j] = ReadInt32(record + 8);
            if (!IndexInside(command.vertexIndices[j], header.numVertices))
                return 0;
        }
        glCommands.push_back(std::move(command));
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
