// GltfBuffer: views and accessors over one buffer.
#include "cli/GltfBuffer.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

int AccessorType(int components)
{
    switch (components) {
    case 1:
        return TINYGLTF_TYPE_SCALAR;
    case 2:
        return TINYGLTF_TYPE_VEC2;
    default:
        return TINYGLTF_TYPE_VEC3;
    }
}

// glTF readers compare the bounds with the data as stored: the exact float
// values, widened to double.
void SetBounds(const float* values, size_t count, int components, tinygltf::Accessor& accessor)
{
    std::vector<float> low(components, std::numeric_limits<float>::max());
    std::vector<float> high(components, -std::numeric_limits<float>::max());
    for (size_t i = 0; i < count; ++i) {
        for (int c = 0; c < components; ++c) {
            const float value = values[i * components + c];
            low[c] = std::min(low[c], value);
            high[c] = std::max(high[c], value);
        }
    }
    accessor.minValues.assign(low.begin(), low.end());
    accessor.maxValues.assign(high.begin(), high.end());
}

std::vector<unsigned char>& AddBuffer(tinygltf::Model& model)
{
    model.buffers.emplace_back();
    return model.buffers.back().data;
}

} // namespace

GltfBuffer::GltfBuffer(tinygltf::Model& model) : model_(model), data_(AddBuffer(model)) {}

void GltfBuffer::Reserve(size_t bytes) { data_.reserve(bytes); }

int GltfBuffer::AddView(const void* bytes, size_t size, int target)
{
    data_.resize((data_.size() + 3) / 4 * 4, 0);
    tinygltf::BufferView view;
    view.buffer = 0;
    view.byteOffset = data_.size();
    view.byteLength = size;
    view.target = target;
    const unsigned char* from = static_cast<const unsigned char*>(bytes);
    data_.insert(data_.end(), from, from + size);
    model_.bufferViews.push_back(view);
    return static_cast<int>(model_.bufferViews.size() - 1);
}

int GltfBuffer::AddFloats(const float* values, size_t count, int components, int target, bool bounded)
{
    tinygltf::Accessor accessor;
    accessor.bufferView = AddView(values, count * components * sizeof(float), target);
    accessor.componentType = TINYGLTF_COMPONENT_TYPE_FLOAT;
    accessor.count = count;
    accessor.type = AccessorType(components);
    if (bounded)
        SetBounds(values, count, components, accessor);
    model_.accessors.push_back(accessor);
    return static_cast<int>(model_.accessors.size() - 1);
}

int GltfBuffer::AddIndices(const std::vector<uint32_t>& indices, uint32_t vertexCount)
{
    tinygltf::Accessor accessor;
    accessor.count = indices.size();
    accessor.type = TINYGLTF_TYPE_SCALAR;
    if (vertexCount <= 0xFFFF) {
        const std::vector<uint16_t> narrow(indices.begin(), indices.end());
        accessor.componentType = TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT;
        accessor.bufferView = AddView(narrow.data(), narrow.size() * sizeof narrow[0],
                                      TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER);
    } else {
        accessor.componentType = TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT;
        accessor.bufferView = AddView(indices.data(), indices.size() * sizeof indices[0],
                                      TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER);
    }
    model_.accessors.push_back(accessor);
    return static_cast<int>(model_.accessors.size() - 1);
}
