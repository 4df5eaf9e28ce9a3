// Reading an exported asset back with tinygltf, for the tests that look at
// its structure, and the model's frames as the glTF morph targets give them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <tiny_gltf.h>

namespace clitest {

// An asset from GLB or glTF bytes; images keep their encoded bytes in
// image.image. False with tinygltf's message in error.
bool ReadGltf(const std::string& bytes, tinygltf::Model& model, std::string& error);

// The values of an accessor of floats or normalised integers (as glTF
// decodes them), or the indices of an index accessor.
std::vector<float> Floats(const tinygltf::Model& model, int accessor);
std::vector<uint32_t> Indices(const tinygltf::Model& model, int accessor);

// The positions of the primitive's triangle corners, in index order, with
// morph target `target` at weight 1 and the others 0 (target -1: the base).
std::vector<float> CornerPositions(const tinygltf::Model& model, const tinygltf::Primitive& primitive, int target);

// The same from weights of every target.
std::vector<float> CornerPositions(const tinygltf::Model& model, const tinygltf::Primitive& primitive,
                                   const std::vector<float>& weights);

// The corner positions of the node's mesh (its first primitive), placed by
// its translation and scale (a quantised file's node brings its integers
// back).
std::vector<float> PlacedCornerPositions(const tinygltf::Model& model, int node, int target);

// The animation's name as the model gives it (extras.name); its glTF name
// is that name kept to [A-Za-z0-9_-].
std::string ModelName(const tinygltf::Animation& animation);

// The animation of that model's name; null when none.
const tinygltf::Animation* AnimationNamed(const tinygltf::Model& model, const std::string& name);

// The sampler of the channel that drives path ("weights", "scale") of node; null when none.
const tinygltf::AnimationSampler* SamplerOf(const tinygltf::Animation& animation, int node, const std::string& path);

} // namespace clitest
