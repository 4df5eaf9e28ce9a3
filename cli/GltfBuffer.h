// The one binary buffer of an exported glTF model, with the buffer views
// and accessors into it. Every view starts at a multiple of 4 bytes, as
// glTF requires of float and index data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <tiny_gltf.h>

class GltfBuffer {
public:
    // Adds buffer 0 to the model.
    explicit GltfBuffer(tinygltf::Model& model);

    void Reserve(size_t bytes);

    // A view of size bytes; target is TINYGLTF_TARGET_ARRAY_BUFFER,
    // TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER or 0 for none. Returns its index.
    int AddView(const void* bytes, size_t size, int target);

    // An accessor of count elements of components floats each (1: SCALAR,
    // 2: VEC2, 3: VEC3) in a view of its own; with their minimum and maximum
    // per component when bounded. Returns its index.
    int AddFloats(const float* values, size_t count, int components, int target, bool bounded);

    // The triangle indices in the smallest type that holds vertexCount.
    int AddIndices(const std::vector<uint32_t>& indices, uint32_t vertexCount);

private:
    tinygltf::Model& model_;
    std::vector<unsigned char>& data_;
};
