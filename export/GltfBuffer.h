// The one binary buffer of an exported glTF model: its views and the
// accessors into them are laid out first, and the bytes written afterwards
// straight to the output, so that a model of many frames never holds its
// morph targets in memory twice. Small data (indices, texture coordinates,
// images) is kept; the large (morph targets, key weights) is written by a
// function of the view when the buffer is written. Every view starts at a
// multiple of 4 bytes, as glTF requires of float and index data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <ostream>
#include <vector>

#include <tiny_gltf.h>

class GltfBuffer {
public:
    // Writes exactly the bytes of its view.
    using Writer = std::function<void(std::ostream& out)>;

    // Adds buffer 0 to the model, without data: its length is Size().
    explicit GltfBuffer(tinygltf::Model& model);

    // A view of size bytes, copied now; target is TINYGLTF_TARGET_ARRAY_BUFFER,
    // TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER or 0 for none. Returns its index.
    int AddView(const void* bytes, size_t size, int target);
    // The same, of bytes it takes.
    int AddView(std::vector<unsigned char>&& bytes, int target);
    // A view of bytes that the caller keeps, unchanged, until the buffer is written.
    int AddBorrowedView(const std::vector<unsigned char>& bytes, int target);
    // A view whose size bytes write writes when the buffer is written;
    // byteStride 0 leaves it out (tightly packed elements).
    int AddGeneratedView(size_t size, int target, Writer write, size_t byteStride = 0);

    // An accessor of count elements of components floats each (1: SCALAR,
    // 2: VEC2, 3: VEC3) in a view of its own, copied now, with the minimum
    // and maximum of each component when bounded. Returns its index.
    int AddFloats(const float* values, size_t count, int components, int target, bool bounded);
    // The same, written later; min and max (components values each) are the
    // bounds of what write will write, or null for none.
    int AddGeneratedFloats(size_t count, int components, int target, const float* min, const float* max, Writer write);
    // An accessor of count elements of components floats at byteOffset in a
    // view made before.
    int AddFloatsInView(int view, size_t byteOffset, size_t count, int components, const float* min, const float* max);

    // A float accessor of count SCALAR elements, zero but at the sparse
    // indices (strictly increasing, each below count), which take the
    // floats of valuesView from its start, one for each index.
    int AddSparseFloats(size_t count, const std::vector<uint32_t>& indices, int valuesView);

    // The triangle indices in the smallest type that holds vertexCount.
    int AddIndices(const std::vector<uint32_t>& indices, uint32_t vertexCount);

    uint64_t Size() const { return size_; }

    // Every view at its offset, zeros between them: Size() bytes, in many
    // small writes (out should collect them).
    void Write(std::ostream& out) const;

private:
    struct View {
        uint64_t offset;
        uint64_t size;
        std::vector<unsigned char> bytes; // kept data, or empty when written by write
        Writer write;
    };

    uint64_t Append(size_t size);
    int AddAccessor(int view, size_t byteOffset, size_t count, int components, const float* min, const float* max);

    tinygltf::Model& model_;
    std::vector<View> views_;
    uint64_t size_ = 0;
};

// The bounds of count elements of components floats each.
void FloatBounds(const float* values, size_t count, int components, float* min, float* max);
