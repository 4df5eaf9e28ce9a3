// Parsing a glTF file's bytes with tinygltf, its external buffers read only
// from beside it, and decoding its images with the library's decoders.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "export/SkinImage.h"

namespace tinygltf {
class Model;
}

// The glTF of the size bytes: binary when they start with "glTF", else
// JSON. folder is where external buffers are read from; empty: none are.
bool ParseGltf(const uint8_t* bytes, size_t size, const std::string& folder, tinygltf::Model& model,
               std::vector<std::string>& warnings, std::string& error);

// A URI a glTF may name a file beside it with: relative, without "..", a
// drive, a scheme or a backslash at its start.
bool IsSafeRelativeUri(const std::string& uri);

// The image of the glTF's image index, decoded (PNG or JPEG) as a skin;
// false with the reason.
bool DecodeGltfImage(const tinygltf::Model& model, int image, const std::string& folder, SkinImage& skin,
                     std::string& error);
