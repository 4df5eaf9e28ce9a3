// Building the morph-target mesh of an exported mesh.
#include "export/GltfMesh.h"
#include "export/ExportNames.h"
#include "export/GltfQuantize.h"
#include "export/Utf8Text.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace {

const uint32_t kNone = 0xFFFFFFFFu;

enum class Attribute { Position, Normal };

// One attribute of a frame at a vertex: a position, or a normal as glTF
// requires it.
template <Attribute attribute>
void Value(const ExportFrame& frame, uint32_t vertex, float out[3])
{
    if (attribute == Attribute::Position) {
        const float* position = &frame.positions[3 * static_cast<size_t>(vertex)];
        out[0] = position[0];
        out[1] = position[1];
        out[2] = position[2];
    } else {
        UnitNormal(&frame.normals[3 * static_cast<size_t>(vertex)], out);
    }
}

// The attribute of a frame at the glTF vertices, less base's when given.
template <Attribute attribute>
void Gather(const ExportFrame& frame, const UnweldedMesh& mesh, const float* base, std::vector<float>& out)
{
    const size_t count = mesh.sourceVertex.size();
    out.resize(count * 3);
    float* to = out.data();
    for (size_t v = 0; v < count; ++v, to += 3) {
        Value<attribute>(frame, mesh.sourceVertex[v], to);
        if (base) {
            to[0] -= base[3 * v];
            to[1] -= base[3 * v + 1];
            to[2] -= base[3 * v + 2];
        }
    }
}

// The bounds of a frame's position differences from base, without keeping them.
void DifferenceBounds(const ExportFrame& frame, const UnweldedMesh& mesh, const float* base, float min[3], float max[3])
{
    for (int axis = 0; axis < 3; ++axis) {
        min[axis] = std::numeric_limits<float>::max();
        max[axis] = -std::numeric_limits<float>::max();
    }
    const size_t count = mesh.sourceVertex.size();
    for (size_t v = 0; v < count; ++v, base += 3) {
        const float* position = &frame.positions[3 * static_cast<size_t>(mesh.sourceVertex[v])];
        for (int axis = 0; axis < 3; ++axis) {
            const float difference = position[axis] - base[axis];
            min[axis] = std::min(min[axis], difference);
            max[axis] = std::max(max[axis], difference);
        }
    }
}

// The frames' names, unique: an empty one is "frame" and its index, one that
// comes again gets -2, -3, ...
tinygltf::Value TargetNames(const std::vector<ExportFrame>& frames)
{
    std::vector<std::string> given;
    for (const ExportFrame& frame : frames)
        given.push_back(Utf8Text(frame.name));
    tinygltf::Value::Array names;
    for (const std::string& name : UniqueNames(given, "frame"))
        names.emplace_back(name);
    tinygltf::Value::Object extras;
    extras["targetNames"] = tinygltf::Value(names);
    return tinygltf::Value(extras);
}

// The frames' own names, where the target names, made unique, differ from them.
bool NamesChanged(const std::vector<ExportFrame>& frames, const tinygltf::Value& targetNames)
{
    for (size_t f = 0; f < frames.size(); ++f) {
        if (Utf8Text(frames[f].name) != targetNames.Get(static_cast<int>(f)).Get<std::string>())
            return true;
    }
    return false;
}

// Each frame's normal indices, of the MD2's vertices, a byte each and a
// frame after the other, in a view of the buffer: -1 when the frames do not
// all carry as many.
int AddNormalIndices(const std::vector<ExportFrame>& frames, GltfBuffer& buffer)
{
    const size_t perFrame = frames.front().normalIndices.size();
    if (perFrame == 0)
        return -1;
    for (const ExportFrame& frame : frames) {
        if (frame.normalIndices.size() != perFrame)
            return -1;
    }
    const std::vector<ExportFrame>* allFrames = &frames;
    return buffer.AddGeneratedView(perFrame * frames.size(), 0, [allFrames](std::ostream& out) {
        for (const ExportFrame& frame : *allFrames)
            out.write(reinterpret_cast<const char*>(frame.normalIndices.data()),
                      static_cast<std::streamsize>(frame.normalIndices.size()));
    });
}

// What an MD2 held that glTF does not, so that glTF to MD2 gives it back:
// each frame's scale and translate, the MD2 vertex of each glTF vertex,
// the file's texels of each corner and the frames' own names.
void AddMD2Extras(const ExportMesh& source, const UnweldedMesh& mesh, GltfBuffer& buffer, tinygltf::Value& extras)
{
    const std::vector<ExportFrame>& frames = source.frames;
    tinygltf::Value::Array quantisation;
    quantisation.reserve(frames.size());
    for (const ExportFrame& frame : frames) {
        if (!frame.quantisation)
            return;
        tinygltf::Value::Array values;
        for (float v : frame.quantisation->scale)
            values.emplace_back(static_cast<double>(v));
        for (float v : frame.quantisation->translate)
            values.emplace_back(static_cast<double>(v));
        quantisation.emplace_back(std::move(values));
    }
    tinygltf::Value::Array vertices;
    vertices.reserve(mesh.sourceVertex.size());
    for (uint32_t v : mesh.sourceVertex)
        vertices.emplace_back(static_cast<int>(v));
    tinygltf::Value::Object md2;
    md2["quantisation"] = tinygltf::Value(std::move(quantisation));
    // How the positions face, which a reader needs to take the frames back:
    // glTF's own axes, the model facing +Z.
    md2["axes"] = tinygltf::Value(std::string("z front, y up"));
    md2["vertices"] = tinygltf::Value(std::move(vertices));
    md2["skinSize"] =
        tinygltf::Value(tinygltf::Value::Array{tinygltf::Value(source.skinWidth), tinygltf::Value(source.skinHeight)});
    const int normalIndices = AddNormalIndices(frames, buffer);
    if (normalIndices >= 0) {
        tinygltf::Value::Object view;
        view["bufferView"] = tinygltf::Value(normalIndices);
        md2["normalIndices"] = tinygltf::Value(std::move(view));
    }
    // The texels the file stores, s and t of each corner in the indices'
    // order: the texture coordinates are those the viewer draws with.
    if (source.texels.size() == 6 * source.triangles.size()) {
        tinygltf::Value::Array texels;
        texels.reserve(source.texels.size());
        for (int16_t texel : source.texels)
            texels.emplace_back(static_cast<int>(texel));
        md2["texels"] = tinygltf::Value(std::move(texels));
    }
    const tinygltf::Value& targetNames = extras.Get("targetNames");
    if (targetNames.IsArray() && targetNames.ArrayLen() == frames.size() && NamesChanged(frames, targetNames)) {
        tinygltf::Value::Array names;
        for (const ExportFrame& frame : frames)
            names.emplace_back(Utf8Text(frame.name));
        md2["frameNames"] = tinygltf::Value(std::move(names));
    }
    extras.Get<tinygltf::Value::Object>()["md2"] = tinygltf::Value(std::move(md2));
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

UnweldedMesh Unweld(const ExportMesh& source)
{
    UnweldedMesh mesh;
    // The glTF vertices of each mesh vertex, as a list through next.
    std::vector<uint32_t> firstOf(source.vertexCount, kNone);
    std::vector<uint32_t> next;
    std::vector<uint32_t> texCoordOf;
    mesh.indices.reserve(source.triangles.size() * 3);
    for (const ExportTriangle& triangle : source.triangles) {
        for (const ExportCorner& corner : triangle.corners) {
            uint32_t index = firstOf[corner.vertex];
            while (index != kNone && texCoordOf[index] != corner.texCoord)
                index = next[index];
            if (index == kNone) {
                index = static_cast<uint32_t>(mesh.sourceVertex.size());
                next.push_back(firstOf[corner.vertex]);
                firstOf[corner.vertex] = index;
                texCoordOf.push_back(corner.texCoord);
                mesh.sourceVertex.push_back(corner.vertex);
                mesh.texCoords.push_back(source.texCoords[2 * static_cast<size_t>(corner.texCoord)]);
                mesh.texCoords.push_back(source.texCoords[2 * static_cast<size_t>(corner.texCoord) + 1]);
            }
            mesh.indices.push_back(index);
        }
    }
    return mesh;
}

namespace {

// The frames as floats: the base's POSITION and NORMAL, the texture
// coordinates and indices, and a morph target a frame.
void AddFloatFrames(tinygltf::Primitive& primitive, GltfBuffer& buffer, const ExportMesh& source,
                    const UnweldedMesh& mesh)
{
    const size_t vertexCount = mesh.sourceVertex.size();
    auto positions = std::make_shared<std::vector<float>>();
    auto normals = std::make_shared<std::vector<float>>();
    const std::vector<ExportFrame>& frames = source.frames;
    Gather<Attribute::Position>(frames.front(), mesh, nullptr, *positions);
    Gather<Attribute::Normal>(frames.front(), mesh, nullptr, *normals);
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
    const std::vector<ExportFrame>* allFrames = &frames;
    const UnweldedMesh* vertices = &mesh;
    const auto differences = [allFrames, vertices](Attribute attribute,
                                                   std::shared_ptr<const std::vector<float>> base) {
        return [allFrames, vertices, attribute, base](std::ostream& out) {
            std::vector<float> values;
            for (const ExportFrame& frame : *allFrames) {
                if (attribute == Attribute::Position)
                    Gather<Attribute::Position>(frame, *vertices, base->data(), values);
                else
                    Gather<Attribute::Normal>(frame, *vertices, base->data(), values);
                out.write(reinterpret_cast<const char*>(values.data()),
                          static_cast<std::streamsize>(values.size() * sizeof(float)));
            }
        };
    };
    const size_t frameBytes = vertexCount * 3 * sizeof(float);
    const size_t bytes = frameBytes * frames.size();
    const int positionView = buffer.AddGeneratedView(bytes, TINYGLTF_TARGET_ARRAY_BUFFER,
                                                     differences(Attribute::Position, positions), 3 * sizeof(float));
    const int normalView = buffer.AddGeneratedView(bytes, TINYGLTF_TARGET_ARRAY_BUFFER,
                                                   differences(Attribute::Normal, normals), 3 * sizeof(float));
    for (size_t frame = 0; frame < frames.size(); ++frame) {
        float min[3], max[3];
        DifferenceBounds(frames[frame], mesh, positions->data(), min, max);
        const size_t offset = frameBytes * frame;
        std::map<std::string, int> target;
        target["POSITION"] = buffer.AddFloatsInView(positionView, offset, vertexCount, 3, min, max);
        target["NORMAL"] = buffer.AddFloatsInView(normalView, offset, vertexCount, 3, nullptr, nullptr);
        primitive.targets.push_back(std::move(target));
    }
}

} // namespace

int AddMorphMesh(tinygltf::Model& gltf, GltfBuffer& buffer, const ExportMesh& source, const UnweldedMesh& mesh,
                 int material, const PositionBox* box)
{
    tinygltf::Primitive primitive;
    primitive.mode = TINYGLTF_MODE_TRIANGLES;
    primitive.material = material;
    if (box) {
        AddQuantisedFrames(gltf, primitive, buffer, source, mesh, *box);
        primitive.attributes["TEXCOORD_0"] =
            buffer.AddFloats(mesh.texCoords.data(), mesh.sourceVertex.size(), 2, TINYGLTF_TARGET_ARRAY_BUFFER, false);
        primitive.indices = buffer.AddIndices(mesh.indices, static_cast<uint32_t>(mesh.sourceVertex.size()));
    } else {
        AddFloatFrames(primitive, buffer, source, mesh);
    }

    tinygltf::Mesh gltfMesh;
    gltfMesh.name = Utf8Text(source.name);
    gltfMesh.primitives.push_back(std::move(primitive));
    gltfMesh.extras = TargetNames(source.frames);
    AddMD2Extras(source, mesh, buffer, gltfMesh.extras);
    gltf.meshes.push_back(std::move(gltfMesh));
    return static_cast<int>(gltf.meshes.size() - 1);
}
