// Outlining a model: the full load's checks and reasons, the frames' bounds
// from the smallest and largest packed byte on each axis, and the GL command
// list counted, not read.
#include "ondo/md2/MD2Outline.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <stdexcept>
#include <string>

#include "ondo/files/GamePaths.h"
#include "ondo/md2/MD2Blocks.h"
#include "ondo/md2/MD2LoadChecks.h"
#include "ondo/md2/MD2Positions.h"
#include "ondo/md2/MD2Sequences.h"
#include "ondo/md2/MD2Source.h"
#include "ondo/md2/Xyz.h"

namespace ondo {
namespace {

const float kLargestFloat = 3.4028235e38f;

const char kNoModel[] = "no model is loaded";

// The smallest and largest byte of the packed vertices on each file axis.
struct PackedRange {
    BYTE low[3];
    BYTE high[3];
};

#ifdef ONDO_SSE2
PackedRange RangeOfPacked(const BYTE* packed, uint32_t vertexCount)
{
    // Four vertices at a time; the fourth byte of each, its normal index, is not an axis.
    __m128i low = _mm_set1_epi8(-1), high = _mm_setzero_si128();
    uint32_t v = 0;
    for (; v + 4 <= vertexCount; v += 4) {
        const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(packed + v * kPackedVertexSize));
        low = _mm_min_epu8(low, four);
        high = _mm_max_epu8(high, four);
    }
    alignas(16) BYTE lows[16], highs[16];
    _mm_store_si128(reinterpret_cast<__m128i*>(lows), low);
    _mm_store_si128(reinterpret_cast<__m128i*>(highs), high);
    PackedRange range;
    for (int axis = 0; axis < 3; ++axis) {
        range.low[axis] = lows[axis];
        range.high[axis] = highs[axis];
        for (int lane = 1; lane < 4; ++lane) {
            range.low[axis] = std::min(range.low[axis], lows[lane * 4 + axis]);
            range.high[axis] = std::max(range.high[axis], highs[lane * 4 + axis]);
        }
    }
    for (; v < vertexCount; ++v) {
        for (int axis = 0; axis < 3; ++axis) {
            range.low[axis] = std::min(range.low[axis], packed[v * kPackedVertexSize + axis]);
            range.high[axis] = std::max(range.high[axis], packed[v * kPackedVertexSize + axis]);
        }
    }
    return range;
}
#else
PackedRange RangeOfPacked(const BYTE* packed, uint32_t vertexCount)
{
    PackedRange range = {{255, 255, 255}, {0, 0, 0}};
    for (uint32_t v = 0; v < vertexCount; ++v) {
        for (int axis = 0; axis < 3; ++axis) {
            range.low[axis] = std::min(range.low[axis], packed[v * kPackedVertexSize + axis]);
            range.high[axis] = std::max(range.high[axis], packed[v * kPackedVertexSize + axis]);
        }
    }
    return range;
}
#endif

MD2Bounds StartBounds()
{
    return {{kLargestFloat, kLargestFloat, kLargestFloat}, {-kLargestFloat, -kLargestFloat, -kLargestFloat}};
}

// As MD2Model::GetBounds walks a frame's vertices.
MD2Bounds BoundsOf(const MD2Vertex* vertices, uint32_t vertexCount)
{
    MD2Bounds bounds = StartBounds();
    for (uint32_t i = 0; i < vertexCount; ++i) {
        for (int axis = 0; axis < 3; ++axis) {
            const float coordinate = vertices[i].position[axis];
            if (coordinate < bounds.min[axis])
                bounds.min[axis] = coordinate;
            if (coordinate > bounds.max[axis])
                bounds.max[axis] = coordinate;
        }
    }
    return bounds;
}

// Neither infinite, nor not a number, nor a zero, whose sign the order of
// the vertices would decide.
bool FiniteNonZero(const float* position)
{
    for (int axis = 0; axis < 3; ++axis) {
        if (!std::isfinite(position[axis]) || position[axis] == 0.0f)
            return false;
    }
    return true;
}

void CopyScaleAndTranslate(const MD2Frame& from, MD2Frame& to)
{
    std::memcpy(to.scale, from.scale, sizeof from.scale);
    std::memcpy(to.translate, from.translate, sizeof from.translate);
}

} // namespace

MD2Outline::MD2Outline() : header(), glCommandCounts(), loadFailure(), glCommandFallback()
{
    std::strcpy(glCommandFallback, kNoModel);
}

int MD2Outline::LoadFromFile(const char* path, float scale)
{
    if (ReadsThroughArchive(path)) {
        std::vector<uint8_t> bytes;
        if (!ReadWholeModelFile(path, bytes, loadFailure)) {
            ResetKeepingFailure();
            return 0;
        }
        return LoadFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size()), scale);
    }
    HANDLE file =
        CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        Reset();
        WriteOpenFailure(loadFailure, GetLastError());
        return 0;
    }
    MD2Source source(file);
    return Load(source, scale);
}

int MD2Outline::LoadFromMemory(const void* bytes, uint32_t byteCount, float scale)
{
    MD2Source source(static_cast<const BYTE*>(bytes), byteCount);
    return Load(source, scale);
}

void MD2Outline::Reset()
{
    header = MD2Header();
    skins.reset();
    frames.clear();
    bounds.clear();
    sequences.clear();
    glCommandCounts = GLCommandCounts();
    loadFailure[0] = '\0';
    std::strcpy(glCommandFallback, kNoModel);
}

// What a refused file leaves: nothing but the reason.
void MD2Outline::ResetKeepingFailure()
{
    char reason[MD2Model::kReasonSize];
    std::memcpy(reason, loadFailure, sizeof reason);
    Reset();
    std::memcpy(loadFailure, reason, sizeof reason);
}

int MD2Outline::Load(MD2Source& source, float scale)
{
    Reset();
    try {
        if (ReadBlocks(source, scale))
            return 1;
    } catch (const std::bad_alloc&) {
        WriteReason(loadFailure, "the model does not fit in memory");
    } catch (const std::length_error&) {
        WriteReason(loadFailure, "the model does not fit in memory");
    }
    ResetKeepingFailure();
    return 0;
}

// In the full load's order: header, skins, triangles, frames, GL commands.
int MD2Outline::ReadBlocks(MD2Source& source, float scale)
{
    if (!ReadCheckedHeader(source, header, loadFailure))
        return 0;
    ReadSkinNames(source, header, skins);

    DWORD bytesRead = 0;
    triangleScratch.assign(static_cast<size_t>(header.numTriangles), MD2Triangle());
    source.ReadSource(triangleScratch.data(), sizeof(MD2Triangle) * header.numTriangles, &bytesRead,
                      header.offsetTriangles);
    if (!TrianglesInside(triangleScratch.data(), header, loadFailure) || !ReadFrames(source, scale)) {
        PrefixFormatNote(loadFailure, header);
        return 0;
    }
    sequences.resize(CountSequences(frames.data(), GetFrameCount()));
    FillSequences(frames.data(), GetFrameCount(), sequences.data());

    CountGLCommands(source);
    return 1;
}

// HeaderFits has checked that every frame lies inside the source.
int MD2Outline::ReadFrames(MD2Source& source, float scale)
{
    const uint32_t frameCount = static_cast<uint32_t>(header.numFrames);
    frames.resize(frameCount);
    bounds.resize(frameCount);
    FrameRuns runs(source, header, fileBytes);
    for (uint32_t i = 0; i < frameCount; ++i) {
        const BYTE* stored = runs.Frame(i);
        if (!OutlineFrame(stored, i, scale))
            return 0;
    }
    return 1;
}

// The decoding of a byte is monotonic on each axis, so a frame's bounds are
// the positions of its smallest and largest bytes; only where those are not
// finite, or are zeros, is the frame decoded whole, for the vertex that the
// load refuses it for or for the bounds the order of its vertices gives.
int MD2Outline::OutlineFrame(const BYTE* stored, uint32_t index, double scale)
{
    MD2Frame& frame = frames[index];
    CopyFrameRecord(stored, frame);
    const uint32_t vertexCount = static_cast<uint32_t>(header.numVertices);
    const BYTE* packed = stored + kFrameHeaderSize;
    if (vertexCount == 0) {
        bounds[index] = StartBounds();
        return 1;
    }

    const PackedRange range = RangeOfPacked(packed, vertexCount);
    const BYTE ends[2 * kPackedVertexSize] = {range.low[0],  range.low[1],  range.low[2],  0,
                                              range.high[0], range.high[1], range.high[2], 0};
    if (!endsFrame.vertices)
        endsFrame.vertices.reset(new MD2Vertex[2]);
    CopyScaleAndTranslate(frame, endsFrame);
    const MD2Vertex* end = endsFrame.vertices.get();
    if (DecodePositions(ends, endsFrame, 2, scale) == 2 && FiniteNonZero(end[0].position) &&
        FiniteNonZero(end[1].position)) {
        MD2Bounds& frameBounds = bounds[index];
        for (int axis = 0; axis < 3; ++axis) {
            frameBounds.min[axis] = std::min(end[0].position[axis], end[1].position[axis]);
            frameBounds.max[axis] = std::max(end[0].position[axis], end[1].position[axis]);
        }
        return 1;
    }

    MD2Frame whole;
    CopyScaleAndTranslate(frame, whole);
    whole.vertices.reset(new MD2Vertex[vertexCount]);
    const uint32_t nonFinite = DecodePositions(packed, whole, vertexCount, scale);
    if (nonFinite != vertexCount) {
        WriteNonFinitePosition(loadFailure, index, nonFinite);
        return 0;
    }
    bounds[index] = BoundsOf(whole.vertices.get(), vertexCount);
    return 1;
}

void MD2Outline::CountGLCommands(MD2Source& source)
{
    GLCommandListPlace place;
    if (!PlaceGLCommandList(header, source.SourceSize(), place, glCommandFallback))
        return;
    uint32_t size = 0;
    const BYTE* list = ReadGLCommandBytes(source, place, fileBytes, size);
    const bool counted = CountGLCommandList(list, size, header.numVertices, glCommandCounts, glCommandFallback);
    if (counted)
        glCommandFallback[0] = '\0';
}

const char* MD2Outline::GetLoadFailure() const { return loadFailure; }

const char* MD2Outline::GetGLCommandFallback() const { return glCommandFallback; }

bool MD2Outline::DrawsGLCommands() const { return glCommandFallback[0] == '\0'; }

const MD2Header& MD2Outline::GetHeader() const { return header; }

uint32_t MD2Outline::GetFrameCount() const { return static_cast<uint32_t>(frames.size()); }

const MD2Frame* MD2Outline::GetFrames() const { return frames.empty() ? nullptr : frames.data(); }

uint32_t MD2Outline::GetSequenceCount() const { return static_cast<uint32_t>(sequences.size()); }

const MD2Sequence* MD2Outline::GetSequences() const { return sequences.empty() ? nullptr : sequences.data(); }

void MD2Outline::GetSequence(uint32_t index, MD2Sequence& out) const { out = sequences[index]; }

const MD2SkinName* MD2Outline::GetSkins() const { return skins.get(); }

void MD2Outline::GetBounds(uint32_t frameIndex, float min[3], float max[3]) const
{
    if (frameIndex >= GetFrameCount())
        return;
    for (int axis = 0; axis < 3; ++axis) {
        min[axis] = bounds[frameIndex].min[axis];
        max[axis] = bounds[frameIndex].max[axis];
    }
}

const GLCommandCounts& MD2Outline::GetGLCommandCounts() const { return glCommandCounts; }

} // namespace ondo
