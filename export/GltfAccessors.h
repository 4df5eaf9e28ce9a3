// Reading a glTF accessor's elements as the numbers they stand for, with
// every offset, stride and count checked against its buffer view and
// buffer first, sparse substitutions applied.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tinygltf {
class Model;
}

// More elements than any model an MD2 can hold needs.
const size_t kMostAccessorElements = size_t(1) << 24;

// Every element's components as floats, normalised integers mapped to
// [0, 1] or [-1, 1]; false with the reason, also when the accessor's
// components are not `components` a element.
bool ReadAccessorFloats(const tinygltf::Model& model, int accessor, int components, std::vector<float>& values,
                        std::string& error);

// A scalar accessor of unsigned integers (indices, joints of one component).
bool ReadAccessorIndices(const tinygltf::Model& model, int accessor, std::vector<uint32_t>& values, std::string& error);

// The floats of an accessor of count elements of `components` floats each,
// where they lie in its buffer packed as the accessor would give them (not
// sparse, not strided, aligned); null when they do not, or do not fit.
const float* FloatsInPlace(const tinygltf::Model& model, int accessor, int components, size_t& count);

// The spacing of the values the accessor's components can hold: 0 for
// floats, 1 / 32767 for normalised SHORT, 1 for integers, ...; 0 when there
// is no accessor of that index.
double AccessorStep(const tinygltf::Model& model, int accessor);

// The bytes of a buffer view and their number; null when there is no view
// of that index or it does not lie inside its buffer.
const unsigned char* BufferViewBytes(const tinygltf::Model& model, int view, size_t& size);

// The number of elements of the accessor; 0 when there is none of that index.
size_t AccessorCount(const tinygltf::Model& model, int accessor);
