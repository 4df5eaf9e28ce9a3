// The quantised frames of a morph-target mesh.
#include "export/GltfQuantize.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <sstream>
#include <string>

namespace {

const char* const kMeshQuantization = "KHR_mesh_quantization";

// The largest magnitudes of normalised SHORT and BYTE, which stand for 1.
const int kShortOne = 32767;
const int kByteOne = 127;

// glTF's vertex attributes start every element at a multiple of 4 bytes:
// three SHORTs take 8, three BYTEs 4.
const size_t kPositionStride = 8;
const size_t kNormalStride = 4;
const size_t kFloatNormalStride = 12;

const float* PositionOf(const ExportFrame& frame, uint32_t vertex)
{
    return &frame.positions[3 * static_cast<size_t>(vertex)];
}

int Rounded(double value, int one)
{
    return static_cast<int>(std::clamp(std::round(value), -double(one), double(one)));
}

// A frame's positions as stored, three integers a glTF vertex.
std::vector<int> StoredPositions(const ExportFrame& frame, const UnweldedMesh& mesh, const PositionBox& box)
{
    std::vector<int> stored;
    stored.reserve(3 * mesh.sourceVertex.size());
    for (uint32_t vertex : mesh.sourceVertex) {
        const float* p = PositionOf(frame, vertex);
        for (int axis = 0; axis < 3; ++axis)
            stored.push_back(Rounded((double(p[axis]) - box.translation[axis]) / box.scale * kShortOne, kShortOne));
    }
    return stored;
}

// A frame's unit normals, three floats a glTF vertex.
std::vector<float> UnitNormals(const ExportFrame& frame, const UnweldedMesh& mesh)
{
    std::vector<float> normals(3 * mesh.sourceVertex.size());
    for (size_t v = 0; v < mesh.sourceVertex.size(); ++v)
        UnitNormal(&frame.normals[3 * static_cast<size_t>(mesh.sourceVertex[v])], &normals[3 * v]);
    return normals;
}

std::vector<int> StoredNormals(const std::vector<float>& normals)
{
    std::vector<int> stored;
    stored.reserve(normals.size());
    for (float n : normals)
        stored.push_back(Rounded(double(n) * kByteOne, kByteOne));
    return stored;
}

// A normalised BYTE as glTF readers take it.
float NormalOf(int stored) { return static_cast<float>(std::max(stored / double(kByteOne), -1.0)); }

// Integers in elements of three, each element padded with zeros to stride
// bytes; little-endian, as glTF stores them.
template <typename Component>
void WriteElements(std::ostream& out, const std::vector<int>& values, size_t stride)
{
    std::vector<char> bytes(values.size() / 3 * stride, 0);
    for (size_t i = 0; i < values.size(); ++i) {
        const auto value = static_cast<uint32_t>(static_cast<Component>(values[i]));
        char* at = &bytes[i / 3 * stride + i % 3 * sizeof(Component)];
        for (size_t b = 0; b < sizeof(Component); ++b)
            at[b] = static_cast<char>(value >> (8 * b));
    }
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::vector<int> Difference(const std::vector<int>& values, const std::vector<int>& base)
{
    std::vector<int> difference(values.size());
    for (size_t i = 0; i < values.size(); ++i)
        difference[i] = values[i] - base[i];
    return difference;
}

// The least and the greatest of each of the three components.
struct Bounds {
    int min[3] = {kShortOne, kShortOne, kShortOne};
    int max[3] = {-kShortOne, -kShortOne, -kShortOne};
};

Bounds BoundsOf(const std::vector<int>& values)
{
    Bounds bounds;
    for (size_t i = 0; i < values.size(); ++i) {
        bounds.min[i % 3] = std::min(bounds.min[i % 3], values[i]);
        bounds.max[i % 3] = std::max(bounds.max[i % 3], values[i]);
    }
    return bounds;
}

// A VEC3 accessor of normalised integers; bounds null for none.
int AddAccessor(tinygltf::Model& gltf, int view, size_t byteOffset, size_t count, int componentType,
                const Bounds* bounds)
{
    tinygltf::Accessor accessor;
    accessor.bufferView = view;
    accessor.byteOffset = byteOffset;
    accessor.componentType = componentType;
    accessor.normalized = true;
    accessor.count = count;
    accessor.type = TINYGLTF_TYPE_VEC3;
    if (bounds) {
        accessor.minValues.assign(bounds->min, bounds->min + 3);
        accessor.maxValues.assign(bounds->max, bounds->max + 3);
    }
    gltf.accessors.push_back(std::move(accessor));
    return static_cast<int>(gltf.accessors.size() - 1);
}

// A view of the elements, padded to stride, copied now.
int AddPaddedView(tinygltf::Model& gltf, GltfBuffer& buffer, const std::vector<int>& values, size_t stride, bool bytes)
{
    std::ostringstream out;
    if (bytes)
        WriteElements<int8_t>(out, values, stride);
    else
        WriteElements<int16_t>(out, values, stride);
    const std::string data = out.str();
    const int view = buffer.AddView(data.data(), data.size(), TINYGLTF_TARGET_ARRAY_BUFFER);
    gltf.bufferViews[static_cast<size_t>(view)].byteStride = stride;
    return view;
}

// What frame 0, the base, holds as stored.
struct Base {
    std::vector<int> positions;
    std::vector<int> normals;
};

// The normal differences of a frame fit normalised BYTE when every one of
// its integers' does.
bool NormalsFit(const std::vector<int>& stored, const std::vector<int>& base)
{
    for (size_t i = 0; i < stored.size(); ++i) {
        if (std::abs(stored[i] - base[i]) > kByteOne)
            return false;
    }
    return true;
}

} // namespace

PositionBox QuantisationBox(const ExportMesh& source, const UnweldedMesh& mesh)
{
    double min[3], max[3];
    for (int axis = 0; axis < 3; ++axis) {
        min[axis] = std::numeric_limits<double>::max();
        max[axis] = -std::numeric_limits<double>::max();
    }
    for (const ExportFrame& frame : source.frames) {
        for (uint32_t vertex : mesh.sourceVertex) {
            const float* p = PositionOf(frame, vertex);
            for (int axis = 0; axis < 3; ++axis) {
                min[axis] = std::min(min[axis], double(p[axis]));
                max[axis] = std::max(max[axis], double(p[axis]));
            }
        }
    }
    PositionBox box;
    if (mesh.sourceVertex.empty())
        return box;
    for (int axis = 0; axis < 3; ++axis)
        box.translation[axis] = static_cast<float>((min[axis] + max[axis]) / 2);
    // The scale holds every position about the (rounded) centre, and every
    // move from frame 0 with a step to spare, so that the difference of two
    // rounded integers stays within 32767.
    double reach = 0;
    const ExportFrame& first = source.frames.front();
    for (const ExportFrame& frame : source.frames) {
        for (uint32_t vertex : mesh.sourceVertex) {
            const float* p = PositionOf(frame, vertex);
            const float* p0 = PositionOf(first, vertex);
            for (int axis = 0; axis < 3; ++axis) {
                reach = std::max(reach, std::fabs(double(p[axis]) - box.translation[axis]));
                reach = std::max(reach, std::fabs(double(p[axis]) - p0[axis]) * kShortOne / (kShortOne - 1));
            }
        }
    }
    if (!(reach > 0) || !std::isfinite(reach))
        return box; // every position the same: any scale stores them as 0
    float scale = static_cast<float>(reach);
    if (double(scale) < reach)
        scale = std::nextafter(scale, std::numeric_limits<float>::max());
    box.scale = scale;
    return box;
}

void PlaceQuantised(const PositionBox& box, tinygltf::Node& node)
{
    node.translation.assign(box.translation, box.translation + 3);
    node.scale.assign(3, box.scale);
}

void AddQuantisedFrames(tinygltf::Model& gltf, tinygltf::Primitive& primitive, GltfBuffer& buffer,
                        const ExportMesh& source, const UnweldedMesh& mesh, const PositionBox& box)
{
    const size_t vertexCount = mesh.sourceVertex.size();
    const std::vector<ExportFrame>& frames = source.frames;
    auto base = std::make_shared<Base>();
    base->positions = StoredPositions(frames.front(), mesh, box);
    base->normals = StoredNormals(UnitNormals(frames.front(), mesh));
    const Bounds baseBounds = BoundsOf(base->positions);
    primitive.attributes["POSITION"] =
        AddAccessor(gltf, AddPaddedView(gltf, buffer, base->positions, kPositionStride, false), 0, vertexCount,
                    TINYGLTF_COMPONENT_TYPE_SHORT, &baseBounds);
    primitive.attributes["NORMAL"] = AddAccessor(gltf, AddPaddedView(gltf, buffer, base->normals, kNormalStride, true),
                                                 0, vertexCount, TINYGLTF_COMPONENT_TYPE_BYTE, nullptr);

    // Which frames' normal differences fit, and the bounds of every
    // frame's position differences, which their accessors carry.
    std::vector<bool> fits;
    std::vector<Bounds> bounds;
    size_t fitting = 0;
    for (const ExportFrame& frame : frames) {
        fits.push_back(NormalsFit(StoredNormals(UnitNormals(frame, mesh)), base->normals));
        fitting += fits.back() ? 1 : 0;
        bounds.push_back(BoundsOf(Difference(StoredPositions(frame, mesh, box), base->positions)));
    }

    // The differences of all frames in one view an attribute and kind, a
    // frame after the other, made when the buffer is written.
    const std::vector<ExportFrame>* allFrames = &frames;
    const UnweldedMesh* vertices = &mesh;
    const PositionBox placed = box;
    const auto positionDifferences = [allFrames, vertices, placed, base](std::ostream& out) {
        for (const ExportFrame& frame : *allFrames)
            WriteElements<int16_t>(out, Difference(StoredPositions(frame, *vertices, placed), base->positions),
                                   kPositionStride);
    };
    const auto normalDifferences = [allFrames, vertices, base, fits](bool integers) {
        return [allFrames, vertices, base, fits, integers](std::ostream& out) {
            for (size_t f = 0; f < allFrames->size(); ++f) {
                if (fits[f] != integers)
                    continue;
                const std::vector<float> normals = UnitNormals((*allFrames)[f], *vertices);
                if (integers) {
                    WriteElements<int8_t>(out, Difference(StoredNormals(normals), base->normals), kNormalStride);
                    continue;
                }
                std::vector<float> difference(normals.size());
                for (size_t i = 0; i < normals.size(); ++i)
                    difference[i] = normals[i] - NormalOf(base->normals[i]);
                out.write(reinterpret_cast<const char*>(difference.data()),
                          static_cast<std::streamsize>(difference.size() * sizeof(float)));
            }
        };
    };
    const int positionView =
        buffer.AddGeneratedView(vertexCount * kPositionStride * frames.size(), TINYGLTF_TARGET_ARRAY_BUFFER,
                                positionDifferences, kPositionStride);
    const size_t floating = frames.size() - fitting;
    const int fittingView =
        fitting == 0 ? -1
                     : buffer.AddGeneratedView(vertexCount * kNormalStride * fitting, TINYGLTF_TARGET_ARRAY_BUFFER,
                                               normalDifferences(true), kNormalStride);
    const int floatView = floating == 0 ? -1
                                        : buffer.AddGeneratedView(vertexCount * kFloatNormalStride * floating,
                                                                  TINYGLTF_TARGET_ARRAY_BUFFER,
                                                                  normalDifferences(false), kFloatNormalStride);
    size_t fittingAt = 0, floatAt = 0;
    for (size_t f = 0; f < frames.size(); ++f) {
        std::map<std::string, int> target;
        target["POSITION"] = AddAccessor(gltf, positionView, vertexCount * kPositionStride * f, vertexCount,
                                         TINYGLTF_COMPONENT_TYPE_SHORT, &bounds[f]);
        if (fits[f])
            target["NORMAL"] = AddAccessor(gltf, fittingView, vertexCount * kNormalStride * fittingAt++, vertexCount,
                                           TINYGLTF_COMPONENT_TYPE_BYTE, nullptr);
        else
            target["NORMAL"] = buffer.AddFloatsInView(floatView, vertexCount * kFloatNormalStride * floatAt++,
                                                      vertexCount, 3, nullptr, nullptr);
        primitive.targets.push_back(std::move(target));
    }
}

void RequireMeshQuantization(tinygltf::Model& gltf)
{
    gltf.extensionsUsed.push_back(kMeshQuantization);
    gltf.extensionsRequired.push_back(kMeshQuantization);
}
