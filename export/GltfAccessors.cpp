// glTF accessors read with their bounds checked.
#include "export/GltfAccessors.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include <tiny_gltf.h>

namespace {

size_t ComponentSize(int componentType)
{
    switch (componentType) {
    case TINYGLTF_COMPONENT_TYPE_BYTE:
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
        return 1;
    case TINYGLTF_COMPONENT_TYPE_SHORT:
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
        return 2;
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
    case TINYGLTF_COMPONENT_TYPE_FLOAT:
        return 4;
    default:
        return 0;
    }
}

double Component(const unsigned char* at, int componentType, bool normalised)
{
    switch (componentType) {
    case TINYGLTF_COMPONENT_TYPE_BYTE: {
        const int8_t v = static_cast<int8_t>(at[0]);
        return normalised ? std::max(v / 127.0, -1.0) : v;
    }
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
        return normalised ? at[0] / 255.0 : at[0];
    case TINYGLTF_COMPONENT_TYPE_SHORT: {
        const int16_t v = static_cast<int16_t>(at[0] | at[1] << 8);
        return normalised ? std::max(v / 32767.0, -1.0) : v;
    }
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
        const uint16_t v = static_cast<uint16_t>(at[0] | at[1] << 8);
        return normalised ? v / 65535.0 : v;
    }
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
        const uint32_t v = static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 |
                           static_cast<uint32_t>(at[2]) << 16 | static_cast<uint32_t>(at[3]) << 24;
        return v;
    }
    default: {
        float v;
        std::memcpy(&v, at, sizeof v);
        return v;
    }
    }
}

// The bytes of count elements of elementSize at offset of a buffer view,
// each stride apart; null with the reason when they do not lie inside.
const unsigned char* ViewBytes(const tinygltf::Model& model, int view, size_t offset, size_t count, size_t elementSize,
                               size_t& stride, std::string& error)
{
    if (view < 0 || static_cast<size_t>(view) >= model.bufferViews.size()) {
        error = "an accessor names a buffer view that is not there";
        return nullptr;
    }
    const tinygltf::BufferView& bufferView = model.bufferViews[static_cast<size_t>(view)];
    if (bufferView.buffer < 0 || static_cast<size_t>(bufferView.buffer) >= model.buffers.size()) {
        error = "a buffer view names a buffer that is not there";
        return nullptr;
    }
    const std::vector<unsigned char>& data = model.buffers[static_cast<size_t>(bufferView.buffer)].data;
    stride = bufferView.byteStride ? bufferView.byteStride : elementSize;
    if (bufferView.byteOffset > data.size() || bufferView.byteLength > data.size() - bufferView.byteOffset) {
        error = "a buffer view reaches past its buffer";
        return nullptr;
    }
    const size_t need = count == 0 ? 0 : offset + stride * (count - 1) + elementSize;
    if (stride < elementSize || offset > bufferView.byteLength || need > bufferView.byteLength) {
        error = "an accessor reaches past its buffer view";
        return nullptr;
    }
    return data.data() + bufferView.byteOffset + offset;
}

const tinygltf::Accessor* AccessorAt(const tinygltf::Model& model, int index, std::string& error)
{
    if (index < 0 || static_cast<size_t>(index) >= model.accessors.size()) {
        error = "an accessor that is not there";
        return nullptr;
    }
    const tinygltf::Accessor& accessor = model.accessors[static_cast<size_t>(index)];
    if (accessor.count > kMostAccessorElements) {
        error = "an accessor of " + std::to_string(accessor.count) + " elements, more than a model can hold";
        return nullptr;
    }
    return &accessor;
}

bool ApplySparse(const tinygltf::Model& model, const tinygltf::Accessor& accessor, size_t components,
                 size_t componentSize, std::vector<float>& values, std::string& error)
{
    const auto& sparse = accessor.sparse;
    const size_t count = static_cast<size_t>(sparse.count);
    if (sparse.count < 0 || count > accessor.count) {
        error = "a sparse accessor of more substitutions than elements";
        return false;
    }
    const size_t indexSize = ComponentSize(sparse.indices.componentType);
    size_t indexStride = 0, valueStride = 0;
    const unsigned char* indices =
        ViewBytes(model, sparse.indices.bufferView, static_cast<size_t>(sparse.indices.byteOffset), count, indexSize,
                  indexStride, error);
    const unsigned char* substitutes =
        indices ? ViewBytes(model, sparse.values.bufferView, static_cast<size_t>(sparse.values.byteOffset), count,
                            components * componentSize, valueStride, error)
                : nullptr;
    if (!indices || !substitutes || indexSize == 0)
        return false;
    for (size_t i = 0; i < count; ++i) {
        const double at = Component(indices + i * indexSize, sparse.indices.componentType, false);
        if (at < 0 || at >= static_cast<double>(accessor.count)) {
            error = "a sparse accessor substitutes an element that is not there";
            return false;
        }
        for (size_t c = 0; c < components; ++c)
            values[static_cast<size_t>(at) * components + c] =
                static_cast<float>(Component(substitutes + i * components * componentSize + c * componentSize,
                                             accessor.componentType, accessor.normalized));
    }
    return true;
}

} // namespace

const float* FloatsInPlace(const tinygltf::Model& model, int index, int components, size_t& count)
{
    std::string unused;
    const tinygltf::Accessor* accessor = AccessorAt(model, index, unused);
    if (!accessor || accessor->componentType != TINYGLTF_COMPONENT_TYPE_FLOAT || accessor->sparse.isSparse ||
        accessor->bufferView < 0 ||
        tinygltf::GetNumComponentsInType(static_cast<uint32_t>(accessor->type)) != components)
        return nullptr;
    size_t stride = 0;
    const size_t elementSize = static_cast<size_t>(components) * sizeof(float);
    const unsigned char* bytes =
        ViewBytes(model, accessor->bufferView, accessor->byteOffset, accessor->count, elementSize, stride, unused);
    if (!bytes || stride != elementSize || reinterpret_cast<uintptr_t>(bytes) % alignof(float) != 0)
        return nullptr;
    count = accessor->count;
    return reinterpret_cast<const float*>(bytes);
}

double AccessorStep(const tinygltf::Model& model, int index)
{
    if (index < 0 || static_cast<size_t>(index) >= model.accessors.size())
        return 0;
    const tinygltf::Accessor& accessor = model.accessors[static_cast<size_t>(index)];
    if (!accessor.normalized)
        return accessor.componentType == TINYGLTF_COMPONENT_TYPE_FLOAT ? 0 : 1;
    switch (accessor.componentType) {
    case TINYGLTF_COMPONENT_TYPE_BYTE:
        return 1 / 127.0;
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
        return 1 / 255.0;
    case TINYGLTF_COMPONENT_TYPE_SHORT:
        return 1 / 32767.0;
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
        return 1 / 65535.0;
    default:
        return 0;
    }
}

const unsigned char* BufferViewBytes(const tinygltf::Model& model, int view, size_t& size)
{
    size = 0;
    if (view < 0 || static_cast<size_t>(view) >= model.bufferViews.size())
        return nullptr;
    const size_t length = model.bufferViews[static_cast<size_t>(view)].byteLength;
    size_t stride = 0;
    std::string error;
    const unsigned char* bytes = ViewBytes(model, view, 0, length, 1, stride, error);
    if (bytes)
        size = length;
    return bytes;
}

size_t AccessorCount(const tinygltf::Model& model, int accessor)
{
    if (accessor < 0 || static_cast<size_t>(accessor) >= model.accessors.size())
        return 0;
    return model.accessors[static_cast<size_t>(accessor)].count;
}

bool ReadAccessorFloats(const tinygltf::Model& model, int index, int components, std::vector<float>& values,
                        std::string& error)
{
    const tinygltf::Accessor* accessor = AccessorAt(model, index, error);
    if (!accessor)
        return false;
    const int held = tinygltf::GetNumComponentsInType(static_cast<uint32_t>(accessor->type));
    const size_t componentSize = ComponentSize(accessor->componentType);
    if (held != components || componentSize == 0) {
        error = "an accessor of " + std::to_string(held) + " components where " + std::to_string(components) +
                " are needed";
        return false;
    }
    const size_t n = static_cast<size_t>(components);
    values.assign(accessor->count * n, 0.0f);
    if (accessor->bufferView >= 0) {
        size_t stride = 0;
        const unsigned char* bytes = ViewBytes(model, accessor->bufferView, accessor->byteOffset, accessor->count,
                                               n * componentSize, stride, error);
        if (!bytes)
            return false;
        for (size_t i = 0; i < accessor->count; ++i) {
            for (size_t c = 0; c < n; ++c)
                values[i * n + c] = static_cast<float>(
                    Component(bytes + i * stride + c * componentSize, accessor->componentType, accessor->normalized));
        }
    }
    return !accessor->sparse.isSparse || ApplySparse(model, *accessor, n, componentSize, values, error);
}

bool ReadAccessorIndices(const tinygltf::Model& model, int index, std::vector<uint32_t>& values, std::string& error)
{
    std::vector<float> unused;
    const tinygltf::Accessor* accessor = AccessorAt(model, index, error);
    if (!accessor)
        return false;
    if (accessor->componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE &&
        accessor->componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT &&
        accessor->componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT) {
        error = "indices that are not unsigned integers";
        return false;
    }
    const size_t componentSize = ComponentSize(accessor->componentType);
    if (tinygltf::GetNumComponentsInType(static_cast<uint32_t>(accessor->type)) != 1 || accessor->bufferView < 0) {
        error = "indices that are not one number each in a buffer";
        return false;
    }
    size_t stride = 0;
    const unsigned char* bytes =
        ViewBytes(model, accessor->bufferView, accessor->byteOffset, accessor->count, componentSize, stride, error);
    if (!bytes)
        return false;
    values.resize(accessor->count);
    for (size_t i = 0; i < accessor->count; ++i)
        values[i] = static_cast<uint32_t>(Component(bytes + i * stride, accessor->componentType, false));
    return true;
}
