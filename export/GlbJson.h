// The JSON chunk of a GLB: tinygltf's JSON of the asset, written once, with
// the entry of buffer 0, which holds no data here, giving the length of the
// BIN chunk that follows, and the meshes' extras written in by nlohmann-json.
#pragma once

#include <cstdint>
#include <string>

#include <tiny_gltf.h>

// The JSON of the asset whose buffer of bufferBytes follows as its BIN
// chunk. The meshes' extras are set aside while tinygltf writes and put back
// before it returns. Throws std::runtime_error when tinygltf writes no JSON
// or writes it in a form not known here.
std::string GlbJson(tinygltf::Model& gltf, uint64_t bufferBytes);
