// GltfBuffer: the layout of views and accessors over one buffer, and its writing.
#include "export/GltfBuffer.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace {

// Lays out the one binary buffer of a glTF in two phases: adding a view reserves its range and
// records it in the model, and Write later puts the bytes out. The methods that add views end in
// AddGeneratedView, which takes the offset from Append and adds one entry to views_ and one to the
// model's bufferViews. The accessor methods build on these and return indices into the model.
// Offsets grow in the order of the calls, and Write walks views_ in that same order, so the views
// must be added before Write.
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

// Writes the padding between views. The count must be at most 4, the length of the array it writes
// from; Append rounds up to a multiple of 4, so the gaps that Write passes are 0 to 3 bytes.
void WriteZeros(std::ostream& out, uint64_t count)
{
    static const char zeros[4] = {0, 0, 0, 0};
    out.write(zeros, static_cast<std::streamsize>(count));
}

} // namespace

void FloatBounds(const float* values, size_t count, int components, float* min, float* max)
{
    for (int c = 0; c < components; ++c) {
        // Starting from the opposite extremes lets the first value set both bounds. With a count
        // of 0 they stay so, the minimum above the maximum; a NaN leaves both as they were, since
        // its comparisons fail.
        min[c] = std::numeric_limits<float>::max();
        max[c] = -std::numeric_limits<float>::max();
    }
    for (size_t i = 0; i < count; ++i) {
        for (int c = 0; c < components; ++c) {
            const float value = values[i * components + c];
            min[c] = std::min(min[c], value);
            max[c] = std::max(max[c], value);
        }
    }
}

// Views name buffer 0, so the model must come without buffers of its own. It is held by reference
// and must outlive this object.
GltfBuffer::GltfBuffer(tinygltf::Model& model) : model_(model) { model_.buffers.emplace_back(); }

uint64_t GltfBuffer::Append(size_t size)
{
    // Rounds the end so far up to a multiple of 4: after 5 bytes the next view starts at 8, and 8
    // bytes more bring the size to 16. The size itself is not rounded, so no padding follows the
    // last view.
    const uint64_t offset = (size_ + 3) / 4 * 4;
    size_ = offset + size;
    return offset;
}

int GltfBuffer::AddGeneratedView(size_t size, int target, Writer write, size_t byteStride)
{
    tinygltf::BufferView view;
    view.buffer = 0;
    view.byteOffset = static_cast<size_t>(Append(size));
    view.byteLength = size;
    view.byteStride = byteStride;
    view.target = target;
    // The bytes start empty: AddView fills them through views_.back() right after this call, so no
    // other view may be added in between.
    views_.push_back({view.byteOffset, size, {}, std::move(write)});
    model_.bufferViews.push_back(std::move(view));
    return static_cast<int>(model_.bufferViews.size() - 1);
}

int GltfBuffer::AddView(const void* bytes, size_t size, int target)
{
    const int view = AddGeneratedView(size, target, nullptr);
    const unsigned char* from = static_cast<const unsigned char*>(bytes);
    views_.back().bytes.assign(from, from + size);
    return view;
}

int GltfBuffer::AddView(std::vector<unsigned char>&& bytes, int target)
{
    const int view = AddGeneratedView(bytes.size(), target, nullptr);
    views_.back().bytes = std::move(bytes);
    return view;
}

int GltfBuffer::AddBorrowedView(const std::vector<unsigned char>& bytes, int target)
{
    const std::vector<unsigned char>* borrowed = &bytes;
    // Captures the vector's address, not its bytes. The view's size is fixed now, so resizing the
    // vector before Write would shift the views after it.
    return AddGeneratedView(bytes.size(), target, [borrowed](std::ostream& out) {
        out.write(reinterpret_cast<const char*>(borrowed->data()), static_cast<std::streamsize>(borrowed->size()));
    });
}

int GltfBuffer::AddAccessor(int view, size_t byteOffset, size_t count, int components, const float* min,
                            const float* max)
{
    tinygltf::Accessor accessor;
    accessor.bufferView = view;
    accessor.byteOffset = byteOffset;
    accessor.componentType = TINYGLTF_COMPONENT_TYPE_FLOAT;
    accessor.count = count;
    accessor.type = AccessorType(components);
    // glTF readers compare the bounds with the data as stored: the exact
    // float values, widened to double.
    if (min && max) {
        accessor.minValues.assign(min, min + components);
        accessor.maxValues.assign(max, max + components);
    }
    model_.accessors.push_back(std::move(accessor));
    return static_cast<int>(model_.accessors.size() - 1);
}

int GltfBuffer::AddFloats(const float* values, size_t count, int components, int target, bool bounded)
{
    float min[3], max[3];
    if (bounded)
        FloatBounds(values, count, components, min, max);
    const int view = AddView(values, count * components * sizeof(float), target);
    return AddAccessor(view, 0, count, components, bounded ? min : nullptr, bounded ? max : nullptr);
}

int GltfBuffer::AddGeneratedFloats(size_t count, int components, int target, const float* min, const float* max,
                                   Writer write)
{
    const int view = AddGeneratedView(count * components * sizeof(float), target, std::move(write));
    return AddAccessor(view, 0, count, components, min, max);
}

int GltfBuffer::AddFloatsInView(int view, size_t byteOffset, size_t count, int components, const float* min,
                                const float* max)
{
    return AddAccessor(view, byteOffset, count, components, min, max);
}

int GltfBuffer::AddSparseFloats(size_t count, const std::vector<uint32_t>& indices, int valuesView)
{
    tinygltf::Accessor accessor;
    accessor.componentType = TINYGLTF_COMPONENT_TYPE_FLOAT;
    accessor.count = count;
    accessor.type = TINYGLTF_TYPE_SCALAR;
    // The accessor itself names no buffer view, which in glTF makes its elements zero wherever the
    // sparse indices say nothing.
    accessor.sparse.isSparse = true;
    accessor.sparse.count = static_cast<int>(indices.size());
    accessor.sparse.values.bufferView = valuesView;
    accessor.sparse.values.byteOffset = 0;
    accessor.sparse.indices.byteOffset = 0;
    // The largest index is count - 1, so 65536 elements still fit 16 bits (65535); from 65537 on
    // the indices take 32 bits.
    if (count <= 0x10000) {
        const std::vector<uint16_t> narrow(indices.begin(), indices.end());
        accessor.sparse.indices.componentType = TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT;
        accessor.sparse.indices.bufferView = AddView(narrow.data(), narrow.size() * sizeof narrow[0], 0);
    } else {
        accessor.sparse.indices.componentType = TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT;
        accessor.sparse.indices.bufferView = AddView(indices.data(), indices.size() * sizeof indices[0], 0);
    }
    model_.accessors.push_back(std::move(accessor));
    return static_cast<int>(model_.accessors.size() - 1);
}

int GltfBuffer::AddIndices(const std::vector<uint32_t>& indices, uint32_t vertexCount)
{
    tinygltf::Accessor accessor;
    accessor.count = indices.size();
    accessor.type = TINYGLTF_TYPE_SCALAR;
    // 65535 is the restart index of 16-bit strips, which glTF forbids.
    if (vertexCount <= 0xFFFF) {
        const std::vector<uint16_t> narrow(indices.begin(), indices.end());
        accessor.componentType = TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT;
        accessor.bufferView =
            AddView(narrow.data(), narrow.size() * sizeof narrow[0], TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER);
    } else {
        accessor.componentType = TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT;
        accessor.bufferView =
            AddView(indices.data(), indices.size() * sizeof indices[0], TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER);
    }
    model_.accessors.push_back(std::move(accessor));
    return static_cast<int>(model_.accessors.size() - 1);
}

void GltfBuffer::Write(std::ostream& out) const
{
    uint64_t written = 0;
    for (const View& view : views_) {
        // The count goes by the sizes the views were given, not by what came out: a writer of more
        // or fewer bytes than its view's size would move every later view off its offset.
        WriteZeros(out, view.offset - written);
        if (view.write)
            view.write(out);
        else
            out.write(reinterpret_cast<const char*>(view.bytes.data()),
                      static_cast<std::streamsize>(view.bytes.size()));
        written = view.offset + view.size;
    }
    WriteZeros(out, size_ - written);
}
