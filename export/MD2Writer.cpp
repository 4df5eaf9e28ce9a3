// Writes the export model's mesh as an MD2 file.
#include "export/MD2Writer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <utility>
#include <vector>

#include "export/FrameRuns.h"
#include "ondo/md2/MD2NormalTable.h"
#include "ondo/md2/MD2Strips.h"

namespace {

const size_t kHeaderSize = 68;
const size_t kSkinNameSize = 64;
const size_t kFrameNameSize = 16;
// Triangles index vertices and texture coordinates with signed 16 bits.
const size_t kMostIndexed = 32768;
const int kDefaultSkinSize = 256;

class Bytes {
public:
    void U8(uint8_t value) { bytes_.push_back(static_cast<char>(value)); }
    void I16(int16_t value) { U32Bytes(static_cast<uint16_t>(value), 2); }
    void I32(int32_t value) { U32Bytes(static_cast<uint32_t>(value), 4); }
    void F32(float value)
    {
        uint32_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        U32Bytes(bits, 4);
    }
    void Text(const std::string& text, size_t size)
    {
        for (size_t i = 0; i < size; ++i)
            U8(i < text.size() ? static_cast<uint8_t>(text[i]) : 0);
    }
    void PatchI32(size_t offset, int32_t value)
    {
        for (int i = 0; i < 4; ++i)
            bytes_[offset + i] = static_cast<char>(static_cast<uint32_t>(value) >> (8 * i));
    }
    // count bytes to fill at the end, the place where they start.
    char* Grow(size_t count)
    {
        const size_t at = bytes_.size();
        bytes_.resize(at + count);
        return &bytes_[at];
    }
    void Reserve(size_t count) { bytes_.reserve(count); }
    int32_t Size() const { return static_cast<int32_t>(bytes_.size()); }
    std::string& Data() { return bytes_; }

private:
    void U32Bytes(uint32_t value, int count)
    {
        for (int i = 0; i < count; ++i)
            bytes_.push_back(static_cast<char>(value >> (8 * i)));
    }
    std::string bytes_;
};

struct SkinSize {
    int width;
    int height;
};

SkinSize SkinSizeOf(const ExportModel& model)
{
    if (model.md2.skinWidth > 0 && model.md2.skinHeight > 0)
        return {model.md2.skinWidth, model.md2.skinHeight};
    if (model.model.skinWidth > 0 && model.model.skinHeight > 0)
        return {model.model.skinWidth, model.model.skinHeight};
    if (model.model.skin)
        return {model.model.skin->width, model.model.skin->height};
    return {kDefaultSkinSize, kDefaultSkinSize};
}

int16_t Texel(float coordinate, int size)
{
    const float texel = std::round(coordinate * static_cast<float>(size));
    if (!std::isfinite(texel))
        return 0; // refused before writing; never a conversion of what a short cannot hold
    return static_cast<int16_t>(std::clamp(texel, -32768.0f, 32767.0f));
}

using TexelPair = std::pair<int16_t, int16_t>;

// Equal texture coordinates share one record.
struct TexCoords {
    std::vector<TexelPair> records;
    std::vector<int32_t> indexOf; // of each corner, three a triangle
};

// Each corner's texel: the file's own where the mesh came from an MD2 file,
// else its texture coordinate over the skin size.
TexelPair CornerTexel(const ExportMesh& mesh, size_t triangle, size_t k, SkinSize size)
{
    const size_t at = 2 * (3 * triangle + k);
    if (mesh.texels.size() == 6 * mesh.triangles.size())
        return {mesh.texels[at], mesh.texels[at + 1]};
    const size_t texCoord = 2 * static_cast<size_t>(mesh.triangles[triangle].corners[k].texCoord);
    return {Texel(mesh.texCoords[texCoord], size.width), Texel(mesh.texCoords[texCoord + 1], size.height)};
}

TexCoords ShareTexCoords(const ExportMesh& mesh, SkinSize size)
{
    TexCoords shared;
    std::map<TexelPair, int32_t> found;
    for (size_t t = 0; t < mesh.triangles.size(); ++t) {
        for (size_t k = 0; k < 3; ++k) {
            const auto inserted =
                found.emplace(CornerTexel(mesh, t, k, size), static_cast<int32_t>(shared.records.size()));
            if (inserted.second)
                shared.records.push_back(inserted.first->first);
            shared.indexOf.push_back(inserted.first->second);
        }
    }
    return shared;
}

// MD2 triangles wind clockwise seen from outside; the export's turn the other way.
std::vector<ondo::MD2StripTriangle> MD2Triangles(const ExportMesh& mesh, const TexCoords& texCoords)
{
    std::vector<ondo::MD2StripTriangle> triangles;
    triangles.reserve(mesh.triangles.size());
    for (size_t t = 0; t < mesh.triangles.size(); ++t) {
        ondo::MD2StripTriangle md2;
        const int order[3] = {0, 2, 1};
        for (int k = 0; k < 3; ++k) {
            const ExportCorner& corner = mesh.triangles[t].corners[order[k]];
            md2.corners[k] = {static_cast<int32_t>(corner.vertex), texCoords.indexOf[3 * t + order[k]]};
        }
        triangles.push_back(md2);
    }
    return triangles;
}

// The file's axes (x front, y left, z up) from glTF's (z front, y up, x
// left), in model units.
void ToFileAxes(const float* gltf, float scale, float* file)
{
    file[0] = gltf[2] / scale;
    file[1] = gltf[0] / scale;
    file[2] = gltf[1] / scale;
}

struct Box {
    float min[3] = {std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
                    std::numeric_limits<float>::max()};
    float max[3] = {-std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(),
                    -std::numeric_limits<float>::max()};

    void Add(const float* p)
    {
        for (int axis = 0; axis < 3; ++axis) {
            min[axis] = std::min(min[axis], p[axis]);
            max[axis] = std::max(max[axis], p[axis]);
        }
    }
};

// The box in glTF's units, then in the file's: a division by a positive
// scale keeps the order of the values it rounds, so the box of the divided
// positions is the divided box, without a division for each vertex.
Box FrameBox(const ExportFrame& frame, uint32_t vertexCount, float scale)
{
    // Each bound in a variable of its own, which the compiler keeps in a register.
    const float most = std::numeric_limits<float>::max();
    float minX = most, minY = most, minZ = most, maxX = -most, maxY = -most, maxZ = -most;
    const float* p = frame.positions.data();
    for (uint32_t v = 0; v < vertexCount; ++v, p += 3) {
        minX = std::min(minX, p[0]);
        minY = std::min(minY, p[1]);
        minZ = std::min(minZ, p[2]);
        maxX = std::max(maxX, p[0]);
        maxY = std::max(maxY, p[1]);
        maxZ = std::max(maxZ, p[2]);
    }
    const float min[3] = {minX, minY, minZ}, max[3] = {maxX, maxY, maxZ};
    Box box;
    ToFileAxes(min, scale, box.min);
    ToFileAxes(max, scale, box.max);
    return box;
}

ExportQuantisation QuantisationOf(const Box& box)
{
    ExportQuantisation quantisation;
    for (int axis = 0; axis < 3; ++axis) {
        quantisation.scale[axis] = (box.max[axis] - box.min[axis]) / 255.0f;
        quantisation.translate[axis] = box.min[axis];
    }
    return quantisation;
}

// The nearest of the 256 steps, halves rounded up. In double the half is
// added exactly, so the truncation rounds as std::round does, without its
// call for each of a model's millions of coordinates.
uint8_t Quantised(float value, float scale, float translate)
{
    if (scale == 0.0f)
        return 0;
    const float step = (value - translate) / scale;
    if (!std::isfinite(step))
        return 0; // refused before writing; never a conversion of what a byte cannot hold
    if (step <= 0.0f)
        return 0;
    if (step >= 255.0f)
        return 255;
    return static_cast<uint8_t>(static_cast<double>(step) + 0.5);
}

uint8_t NormalIndex(const ExportFrame& frame, uint32_t v)
{
    if (frame.normalIndices.size() > v)
        return frame.normalIndices[v];
    if (frame.normals.size() < 3 * (v + 1))
        return ondo::NearestMD2Normal(0, 0, 0);
    const float* n = &frame.normals[3 * v];
    return ondo::NearestMD2Normal(n[2], n[0], n[1]);
}

void PutF32(char* at, float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<char>(bits >> (8 * i));
}

// A frame's record at `at`: scale, translate, name, then its packed vertices.
void PackFrame(char* at, const ExportFrame& frame, uint32_t vertexCount, float scale,
               const ExportQuantisation& quantisation)
{
    for (int axis = 0; axis < 3; ++axis) {
        PutF32(at + 4 * axis, quantisation.scale[axis]);
        PutF32(at + 12 + 4 * axis, quantisation.translate[axis]);
    }
    const size_t nameLength = std::min(frame.name.size(), kMD2FrameNameLength);
    std::memset(at + 24, 0, kFrameNameSize);
    std::memcpy(at + 24, frame.name.data(), nameLength);
    char* packed = at + 24 + kFrameNameSize;
    for (uint32_t v = 0; v < vertexCount; ++v) {
        float file[3];
        ToFileAxes(&frame.positions[3 * v], scale, file);
        for (int axis = 0; axis < 3; ++axis)
            packed[4 * v + axis] =
                static_cast<char>(Quantised(file[axis], quantisation.scale[axis], quantisation.translate[axis]));
        packed[4 * v + 3] = static_cast<char>(NormalIndex(frame, v));
    }
}

// Every frame's record, a frame after the other; those of a model of many
// vertices in runs of neighbouring frames on up to the options' threads.
void WriteFrames(Bytes& out, const ExportMesh& mesh, const MD2WriteOptions& options)
{
    const std::vector<ExportFrame>& frames = mesh.frames;
    const uint32_t frameCount = static_cast<uint32_t>(frames.size());
    const size_t frameSize = 24 + kFrameNameSize + 4 * static_cast<size_t>(mesh.vertexCount);
    Box shared;
    if (options.sharedBounds) {
        for (const ExportFrame& frame : frames) {
            const Box box = FrameBox(frame, mesh.vertexCount, options.scale);
            shared.Add(box.min);
            shared.Add(box.max);
        }
    }
    char* start = out.Grow(frameSize * frameCount);
    ForRunsOfFrames(frameCount, mesh.vertexCount, options.threads, [&](size_t first, size_t end) {
        for (size_t f = first; f < end; ++f) {
            const ExportFrame& frame = frames[f];
            const ExportQuantisation quantisation =
                options.sharedBounds
                    ? QuantisationOf(shared)
                    : frame.quantisation.value_or(QuantisationOf(FrameBox(frame, mesh.vertexCount, options.scale)));
            PackFrame(start + f * frameSize, frame, mesh.vertexCount, options.scale, quantisation);
        }
        return true;
    });
}

void WriteGLCommands(Bytes& out, const std::vector<ondo::MD2StripTriangle>& triangles, const TexCoords& texCoords,
                     SkinSize size)
{
    for (const ondo::MD2Strip& strip : ondo::BuildMD2Strips(triangles)) {
        const int32_t count = static_cast<int32_t>(strip.corners.size());
        out.I32(strip.fan ? -count : count);
        for (const ondo::MD2StripCorner& corner : strip.corners) {
            const TexelPair& texel = texCoords.records[static_cast<size_t>(corner.texCoord)];
            out.F32(static_cast<float>(texel.first) / static_cast<float>(size.width));
            out.F32(static_cast<float>(texel.second) / static_cast<float>(size.height));
            out.I32(corner.vertex);
        }
    }
    out.I32(0);
}

bool IsFinite(const ExportQuantisation& quantisation)
{
    for (int axis = 0; axis < 3; ++axis) {
        if (!std::isfinite(quantisation.scale[axis]) || !std::isfinite(quantisation.translate[axis]))
            return false;
    }
    return true;
}

// Whether the frame's positions, in the file's units, and its box's extent
// are finite: a tiny scale takes large positions past a float's range.
bool FitsFileUnits(const ExportFrame& frame, uint32_t vertexCount, float scale)
{
    const Box box = FrameBox(frame, vertexCount, scale);
    for (int axis = 0; axis < 3; ++axis) {
        if (!std::isfinite(box.min[axis]) || !std::isfinite(box.max[axis]) ||
            !std::isfinite(box.max[axis] - box.min[axis]))
            return false;
    }
    return true;
}

std::string WhyNotWritable(const ExportModel& model)
{
    const ExportMesh& mesh = model.model;
    if (mesh.frames.empty())
        return "no frames to write";
    if (mesh.triangles.empty())
        return "no triangles to write";
    if (mesh.vertexCount > kMostIndexed)
        return std::to_string(mesh.vertexCount) + " vertices, more than MD2's triangles index (32768)";
    if (mesh.texCoords.size() / 2 > kMostIndexed * 64)
        return "too many texture coordinates";
    for (float value : mesh.texCoords) {
        if (!std::isfinite(value))
            return "a texture coordinate is not finite";
    }
    if (!(model.md2.scale > 0.0f))
        return "the scale is not positive";
    for (const ExportFrame& frame : mesh.frames) {
        if (frame.positions.size() != 3 * static_cast<size_t>(mesh.vertexCount))
            return "frame " + frame.name + " does not hold every vertex";
        for (float value : frame.positions) {
            if (!std::isfinite(value))
                return "frame " + frame.name + " has a position that is not finite";
        }
        if (!FitsFileUnits(frame, mesh.vertexCount, model.md2.scale))
            return "frame " + frame.name + " reaches past what the file's units hold at the scale";
        if (frame.quantisation && !IsFinite(*frame.quantisation))
            return "frame " + frame.name + " carries a scale or translate that is not finite";
    }
    for (const ExportTriangle& triangle : mesh.triangles) {
        for (const ExportCorner& corner : triangle.corners) {
            if (corner.vertex >= mesh.vertexCount ||
                2 * static_cast<size_t>(corner.texCoord) + 1 >= mesh.texCoords.size())
                return "a triangle's corner lies outside the vertices or texture coordinates";
        }
    }
    return "";
}

std::string StoredSkinName(const ExportModel& model)
{
    if (!model.md2.skinName.empty())
        return model.md2.skinName;
    return model.model.skin ? model.model.skin->name : "";
}

} // namespace

bool WriteMD2(const ExportModel& model, std::ostream& out, std::string& error)
{
    error = WhyNotWritable(model);
    if (!error.empty())
        return false;
    const ExportMesh& mesh = model.model;
    const std::string skinName = StoredSkinName(model);
    if (skinName.size() > kMD2SkinNameLength) {
        error = "the skin name \"" + skinName + "\" is longer than the 63 characters MD2 stores";
        return false;
    }
    const SkinSize size = SkinSizeOf(model);
    const TexCoords texCoords = ShareTexCoords(mesh, size);
    if (texCoords.records.size() > kMostIndexed) {
        error = std::to_string(texCoords.records.size()) + " texture coordinates, more than MD2's triangles index";
        return false;
    }
    const std::vector<ondo::MD2StripTriangle> triangles = MD2Triangles(mesh, texCoords);

    Bytes bytes;
    // The blocks before the GL commands, and as many again for them as the triangle list takes.
    bytes.Reserve(kHeaderSize + kSkinNameSize + 4 * texCoords.records.size() + 24 * triangles.size() +
                  mesh.frames.size() * (40 + 4 * static_cast<size_t>(mesh.vertexCount)) + 40 * triangles.size());
    bytes.Text("", kHeaderSize);
    const int32_t offsetSkins = bytes.Size();
    if (!skinName.empty())
        bytes.Text(skinName, kSkinNameSize);
    const int32_t offsetTexCoords = bytes.Size();
    for (const TexelPair& texel : texCoords.records) {
        bytes.I16(texel.first);
        bytes.I16(texel.second);
    }
    const int32_t offsetTriangles = bytes.Size();
    for (const ondo::MD2StripTriangle& triangle : triangles) {
        for (const ondo::MD2StripCorner& corner : triangle.corners)
            bytes.I16(static_cast<int16_t>(corner.vertex));
        for (const ondo::MD2StripCorner& corner : triangle.corners)
            bytes.I16(static_cast<int16_t>(corner.texCoord));
    }
    const int32_t offsetFrames = bytes.Size();
    WriteFrames(bytes, mesh, model.md2);
    const int32_t offsetGLCommands = bytes.Size();
    if (model.md2.glCommands)
        WriteGLCommands(bytes, triangles, texCoords, size);
    const int32_t offsetEnd = bytes.Size();

    const int32_t header[17] = {0,
                                8,
                                size.width,
                                size.height,
                                40 + 4 * static_cast<int32_t>(mesh.vertexCount),
                                skinName.empty() ? 0 : 1,
                                static_cast<int32_t>(mesh.vertexCount),
                                static_cast<int32_t>(texCoords.records.size()),
                                static_cast<int32_t>(triangles.size()),
                                (offsetEnd - offsetGLCommands) / 4,
                                static_cast<int32_t>(mesh.frames.size()),
                                offsetSkins,
                                offsetTexCoords,
                                offsetTriangles,
                                offsetFrames,
                                offsetGLCommands,
                                offsetEnd};
    for (int i = 1; i < 17; ++i)
        bytes.PatchI32(4 * static_cast<size_t>(i), header[i]);
    std::string& data = bytes.Data();
    std::memcpy(&data[0], "IDP2", 4);
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
    if (!out) {
        error = "the file could not be written";
        return false;
    }
    return true;
}
