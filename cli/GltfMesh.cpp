// Building the morph-target mesh of a model.
#include "cli/GltfMesh.h"
#include "cli/Utf8Text.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace {

const uint32_t kNone = 0xFFFFFFFFu;

// The triangle path's texture coordinate: texels over the skin size; 0 for
// a skin size of 0.
float NormalisedTexCoord(int16_t texel, int32_t skinSize)
{
    if (skinSize == 0)
        return 0.0f;
    return static_cast<float>(texel) / static_cast<float>(skinSize);
}

enum class Attribute { Position, Normal };

// One attribute of a frame at a glTF vertex: a position, or a normal as glTF
// requires it.
template <Attribute attribute>
void Value(const ondo::MD2Vertex& vertex, float out[3])
{
    if (attribute == Attribute::Position) {
        out[0] = vertex.position[0];
        out[1] = vertex.position[1];
        out[2] = vertex.position[2];
    } else {
        UnitNormal(vertex.normal, out);
    }
}

// The attribute of a frame at the mesh's vertices, less base's when given.
template <Attribute attribute>
void Gather(const ondo::MD2Frame& frame, const UnweldedMesh& mesh, const float* base, std::vector<float>& out)
{
    const size_t count = mesh.sourceVertex.size();
    out.resize(count * 3);
    float* to = out.data();
    for (size_t v = 0; v < count; ++v, to += 3) {
        Value<attribute>(frame.vertices[mesh.sourceVertex[v]], to);
        if (base) {
            to[0] -= base[3 * v];
            to[1] -= base[3 * v + 1];
            to[2] -= base[3 * v + 2];
        }
    }
}

// The bounds of a frame's position differences from base, without keeping them.
void DifferenceBounds(const ondo::MD2Frame& frame, const UnweldedMesh& mesh, const float* base, float min[3],
                      float max[3])
{
    for (int axis = 0; axis < 3; ++axis) {
        min[axis] = std::numeric_limits<float>::max();
        max[axis] = -std::numeric_limits<float>::max();
    }
    const size_t count = mesh.sourceVertex.size();
    for (size_t v = 0; v < count; ++v, base += 3) {
        const float* position = frame.vertices[mesh.sourceVertex[v]].position;
        for (int axis = 0; axis < 3; ++axis) {
            const float difference = position[axis] - base[axis];
            min[axis] = std::min(min[axis], difference);
            max[axis] = std::max(max[axis], difference);
        }
    }
}

tinygltf::Value TargetNames(const ondo::MD2Model& model, FrameRange range)
{
    tinygltf::Value::Array names;
    for (uint32_t frame = range.first; frame <= range.last; ++frame) {
        char name[17];
        model.GetFrameName(frame, name);
        names.emplace_back(Utf8Text(name));
    }
    tinygltf::Value::Object extras;
    extras["targetNames"] = tinygltf::Value(names);
    return tinygltf::Value(extras);
}

} // namespace

void UnitNormal(const float in[3], float out[3])
{
    const float squared = in[0] * in[0] + in[1] * in[1] + in[2] * in[2];
    if (std::fabs(squared - 1.0f) <= 1e-5f) {
        out[0] = in[0];
        out[1] = in[1];
        out[2] = in[2];
        return;
    }
    const double x = in[0], y = in[1], z = in[2];
    const double length = std::sqrt(x * x + y * y + z * z);
    if (!(length > 0.0) || !std::isfinite(length)) {
        out[0] = 0.0f;
        out[1] = 1.0f;
        out[2] = 0.0f;
        return;
    }
    out[0] = static_cast<float>(x / length);
    out[1] = static_cast<float>(y / length);
    out[2] = static_cast<float>(z / length);
}

UnweldedMesh Unweld(const ondo::MD2Model& model)
{
    const ondo::MD2Header& header = model.header;
    UnweldedMesh mesh;
    // The glTF vertices of each model vertex, as a list through next.
    std::vector<uint32_t> firstOf(static_cast<size_t>(header.numVertices), kNone);
    std::vector<uint32_t> next;
    std::vector<int16_t> texCoordOf;
    mesh.indices.reserve(static_cast<size_t>(header.numTriangles) * 3);
    // Stored clockwise seen from the side the normals point to.
    const int corners[3] = {0, 2, 1};
    for (int32_t i = 0; i < header.numTriangles; ++i) {
        const ondo::MD2Triangle& triangle = model.GetTriangles()[i];
        for (int k : corners) {
            const int16_t vertex = triangle.vertexIndex[k];
            const int16_t texCoord = triangle.texCoordIndex[k];
            uint32_t index = firstOf[vertex];
            while (index != kNone && texCoordOf[index] != texCoord)
                index = next[index];
            if (index == kNone) {
                index = static_cast<uint32_t>(mesh.sourceVertex.size());
                next.push_back(firstOf[vertex]);
                firstOf[vertex] = index;
                texCoordOf.push_back(texCoord);
                mesh.sourceVertex.push_back(static_cast<uint32_t>(vertex));
                const ondo::MD2TexCoord& st = model.GetTexCoords()[texCoord];
                mesh.texCoords.push_back(NormalisedTexCoord(st.s, header.skinWidth));
                mesh.texCoords.push_back(NormalisedTexCoord(st.t, header.skinHeight));
            }
            mesh.indices.push_back(index);
        }
    }
    return mesh;
}

int AddMorphMesh(tinygltf::Model& gltf, GltfBuffer& buffer, const ondo::MD2Model& model, const UnweldedMesh& mesh,
                 FrameRange range, int material, const std::string& name)
{
    const size_t vertexCount = mesh.sourceVertex.size();
    tinygltf::Primitive primitive;
    primitive.mode = TINYGLTF_MODE_TRIANGLES;
    primitive.material = material;

    auto positions = std::make_shared<std::vector<float>>();
    auto normals = std::make_shared<std::vector<float>>();
    const ondo::MD2Frame* frames = model.GetFrames();
    Gather<Attribute::Position>(frames[range.first], mesh, nullptr, *positions);
    Gather<Attribute::Normal>(frames[range.first], mesh, nullptr, *normals);
    primitive.attributes["POSITION"] =
        buffer.AddFloats(positions->data(), vertexCount, 3, TINYGLTF_TARGET_ARRAY_BUFFER, true);
    primitive.attributes["NORMAL"] =
        buffer.AddFloats(normals->data(), vertexCount, 3, TINYGLTF_TARGET_ARRAY_BUFFER, false);
    primitive.attributes["TEXCOORD_0"] =
        buffer.AddFloats(mesh.texCoords.data(), vertexCount, 2, TINYGLTF_TARGET_ARRAY_BUFFER, false);
    primitive.indices = buffer.AddIndices(mesh.indices, static_cast<uint32_t>(vertexCount));

    // Each attribute's differences of all frames lie in one view, a frame
    // after the other, worked out when the buffer is written; the position
    // differences also here, for the bounds their accessors carry.
    const UnweldedMesh* vertices = &mesh;
    const auto differences = [frames, vertices, range](Attribute attribute,
                                                       std::shared_ptr<const std::vector<float>> base) {
        return [frames, vertices, range, attribute, base](std::ostream& out) {
            std::vector<float> values;
            for (uint32_t frame = range.first; frame <= range.last; ++frame) {
                if (attribute == Attribute::Position)
                    Gather<Attribute::Position>(frames[frame], *vertices, base->data(), values);
                else
                    Gather<Attribute::Normal>(frames[frame], *vertices, base->data(), values);
                out.write(reinterpret_cast<const char*>(values.data()),
                          static_cast<std::streamsize>(values.size() * sizeof(float)));
            }
        };
    };
    const size_t frameBytes = vertexCount * 3 * sizeof(float);
    const size_t bytes = frameBytes * range.Count();
    const int positionView = buffer.AddGeneratedView(bytes, TINYGLTF_TARGET_ARRAY_BUFFER,
                                                     differences(Attribute::Position, positions), 3 * sizeof(float));
    const int normalView = buffer.AddGeneratedView(bytes, TINYGLTF_TARGET_ARRAY_BUFFER,
                                                   differences(Attribute::Normal, normals), 3 * sizeof(float));
    for (uint32_t frame = range.first; frame <= range.last; ++frame) {
        float min[3], max[3];
        DifferenceBounds(frames[frame], mesh, positions->data(), min, max);
        const size_t offset = frameBytes * (frame - range.first);
        std::map<std::string, int> target;
        target["POSITION"] = buffer.AddFloatsInView(positionView, offset, vertexCount, 3, min, max);
        target["NORMAL"] = buffer.AddFloatsInView(normalView, offset, vertexCount, 3, nullptr, nullptr);
        primitive.targets.push_back(std::move(target));
    }

    tinygltf::Mesh gltfMesh;
    gltfMesh.name = Utf8Text(name);
    gltfMesh.primitives.push_back(std::move(primitive));
    gltfMesh.extras = TargetNames(model, range);
    gltf.meshes.push_back(std::move(gltfMesh));
    return static_cast<int>(gltf.meshes.size() - 1);
}
