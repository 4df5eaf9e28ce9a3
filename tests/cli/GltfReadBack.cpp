// Reading exported assets back with tinygltf.
#include "tests/cli/GltfReadBack.h"

#include <algorithm>
#include <cstring>

namespace clitest {
namespace {

bool KeepEncodedImage(tinygltf::Image* image, const int, std::string*, std::string*, int, int,
                      const unsigned char* bytes, int size, void*)
{
    image->image.assign(bytes, bytes + size);
    return true;
}

const unsigned char* AccessorBytes(const tinygltf::Model& model, const tinygltf::Accessor& accessor)
{
    const tinygltf::BufferView& view = model.bufferViews[accessor.bufferView];
    return model.buffers[view.buffer].data.data() + view.byteOffset + accessor.byteOffset;
}

const unsigned char* ViewBytes(const tinygltf::Model& model, int view, size_t byteOffset)
{
    const tinygltf::BufferView& bufferView = model.bufferViews[view];
    return model.buffers[bufferView.buffer].data.data() + bufferView.byteOffset + byteOffset;
}

// A sparse accessor's values over its base: zeros without a view.
void ApplySparse(const tinygltf::Model& model, const tinygltf::Accessor& accessor, size_t components,
                 std::vector<float>& values)
{
    const auto& sparse = accessor.sparse;
    const unsigned char* indices = ViewBytes(model, sparse.indices.bufferView, sparse.indices.byteOffset);
    const unsigned char* replaced = ViewBytes(model, sparse.values.bufferView, sparse.values.byteOffset);
    for (int i = 0; i < sparse.count; ++i) {
        uint32_t index = 0;
        if (sparse.indices.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE)
            index = indices[i];
        else if (sparse.indices.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT)
            index = indices[2 * i] | indices[2 * i + 1] << 8;
        else
            std::memcpy(&index, indices + 4 * i, 4);
        std::memcpy(&values.at(index * components), replaced + 4 * components * i, 4 * components);
    }
}

} // namespace

bool ReadGltf(const std::string& bytes, tinygltf::Model& model, std::string& error)
{
    tinygltf::TinyGLTF reader;
    reader.SetImageLoader(KeepEncodedImage, nullptr);
    std::string warning;
    const unsigned char* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const bool binary = bytes.compare(0, 4, "glTF") == 0;
    if (binary)
        return reader.LoadBinaryFromMemory(&model, &error, &warning, data, static_cast<unsigned int>(bytes.size()));
    return reader.LoadASCIIFromString(&model, &error, &warning, bytes.data(), static_cast<unsigned int>(bytes.size()),
                                      "");
}

// A component as glTF defines it: normalised SHORT and BYTE to [-1, 1].
float Component(const unsigned char* at, int componentType, bool normalized)
{
    if (componentType == TINYGLTF_COMPONENT_TYPE_SHORT) {
        const int16_t value = static_cast<int16_t>(at[0] | at[1] << 8);
        return normalized ? std::max(value / 32767.0f, -1.0f) : value;
    }
    if (componentType == TINYGLTF_COMPONENT_TYPE_BYTE) {
        const int8_t value = static_cast<int8_t>(at[0]);
        return normalized ? std::max(value / 127.0f, -1.0f) : value;
    }
    float value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

std::vector<float> Floats(const tinygltf::Model& model, int index)
{
    const tinygltf::Accessor& accessor = model.accessors[index];
    const size_t components = tinygltf::GetNumComponentsInType(accessor.type);
    std::vector<float> values(accessor.count * components, 0.0f);
    if (accessor.bufferView >= 0 && accessor.componentType == TINYGLTF_COMPONENT_TYPE_FLOAT &&
        model.bufferViews[accessor.bufferView].byteStride <= 4 * components) {
        std::memcpy(values.data(), AccessorBytes(model, accessor), values.size() * sizeof(float));
    } else if (accessor.bufferView >= 0) {
        const size_t size = tinygltf::GetComponentSizeInBytes(accessor.componentType);
        const size_t stride = model.bufferViews[accessor.bufferView].byteStride;
        const unsigned char* bytes = AccessorBytes(model, accessor);
        for (size_t i = 0; i < accessor.count; ++i) {
            for (size_t c = 0; c < components; ++c)
                values[i * components + c] = Component(bytes + i * (stride ? stride : size * components) + c * size,
                                                       accessor.componentType, accessor.normalized);
        }
    }
    if (accessor.sparse.isSparse)
        ApplySparse(model, accessor, tinygltf::GetNumComponentsInType(accessor.type), values);
    return values;
}

std::vector<uint32_t> Indices(const tinygltf::Model& model, int index)
{
    const tinygltf::Accessor& accessor = model.accessors[index];
    const unsigned char* bytes = AccessorBytes(model, accessor);
    std::vector<uint32_t> values(accessor.count);
    for (size_t i = 0; i < accessor.count; ++i) {
        if (accessor.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT) {
            uint16_t value;
            std::memcpy(&value, bytes + 2 * i, 2);
            values[i] = value;
        } else {
            std::memcpy(&values[i], bytes + 4 * i, 4);
        }
    }
    return values;
}

std::vector<float> CornerPositions(const tinygltf::Model& model, const tinygltf::Primitive& primitive,
                                   const std::vector<float>& weights)
{
    const std::vector<float> base = Floats(model, primitive.attributes.at("POSITION"));
    std::vector<float> positions = base;
    for (size_t t = 0; t < weights.size(); ++t) {
        if (weights[t] == 0.0f)
            continue;
        const std::vector<float> delta = Floats(model, primitive.targets[t].at("POSITION"));
        for (size_t i = 0; i < positions.size(); ++i)
            positions[i] += weights[t] * delta[i];
    }
    std::vector<float> corners;
    for (uint32_t index : Indices(model, primitive.indices))
        corners.insert(corners.end(), positions.begin() + 3 * index, positions.begin() + 3 * index + 3);
    return corners;
}

std::vector<float> CornerPositions(const tinygltf::Model& model, const tinygltf::Primitive& primitive, int target)
{
    std::vector<float> weights(primitive.targets.size(), 0.0f);
    if (target >= 0)
        weights[target] = 1.0f;
    return CornerPositions(model, primitive, weights);
}

std::vector<float> PlacedCornerPositions(const tinygltf::Model& model, int node, int target)
{
    const tinygltf::Node& placed = model.nodes.at(node);
    std::vector<float> corners = CornerPositions(model, model.meshes.at(placed.mesh).primitives.at(0), target);
    for (size_t i = 0; i < corners.size(); ++i) {
        const double scale = placed.scale.empty() ? 1.0 : placed.scale[i % 3];
        const double translation = placed.translation.empty() ? 0.0 : placed.translation[i % 3];
        corners[i] = static_cast<float>(translation + scale * corners[i]);
    }
    return corners;
}

std::string ModelName(const tinygltf::Animation& animation)
{
    const tinygltf::Value& name = animation.extras.Get("name");
    return name.IsString() ? name.Get<std::string>() : "";
}

const tinygltf::Animation* AnimationNamed(const tinygltf::Model& model, const std::string& name)
{
    for (const tinygltf::Animation& animation : model.animations) {
        if (ModelName(animation) == name)
            return &animation;
    }
    return nullptr;
}

const tinygltf::AnimationSampler* SamplerOf(const tinygltf::Animation& animation, int node, const std::string& path)
{
    for (const tinygltf::AnimationChannel& channel : animation.channels) {
        if (channel.target_node == node && channel.target_path == path)
            return &animation.samplers[channel.sampler];
    }
    return nullptr;
}

} // namespace clitest
