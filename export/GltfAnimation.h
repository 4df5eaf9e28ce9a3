// The animations of an exported model. Each plays its frames at its own fps,
// else at the model's: a key at each frame, whose weights give that frame's
// morph target 1 and every other 0, blended linearly, so that between two
// keys the mesh moves from one frame to the next as the viewer's
// interpolation moves it. A last key at frames / fps holds the last frame:
// an animation played once ends on it, and one played in a loop lasts
// frames / fps and goes back to its first frame by itself. The weights are
// sparse accessors: a key's one weight of 1 is all they store.
//
// The weapon follows the model's frame numbers, as in the viewer. Where the
// viewer leaves it out of the picture (it has no such frame, or none to
// blend towards), it is scaled to nothing with a step, and its weights hold
// its last frame.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <tiny_gltf.h>

#include "export/ExportModel.h"
#include "export/GltfBuffer.h"

// A node whose mesh has a morph target for each of its frames.
struct MorphNode {
    int node = -1;
    uint32_t frames = 0;
    float scale = 1.0f; // the node's own, on every axis, which a scale channel shows it at
};

// The animations to write: the sequences, but the first (all frames) left
// out when another plays every frame at the same rate.
std::vector<ExportSequence> DistinctAnimations(const ExportModel& model);

// The bytes the sequence's animation adds to the buffer, at most.
uint64_t AnimationBytes(const ExportSequence& sequence);

// Why the sequence's weights cannot be written for a mesh of targets morph
// targets (their accessor counts them in 32 bits); empty when they can.
std::string WeightsRefusal(const ExportSequence& sequence, uint64_t targets);

class AnimationBuilder {
public:
    AnimationBuilder(tinygltf::Model& gltf, GltfBuffer& buffer, float fps);

    // The sequence must lie within the model's frames; weapon may be null.
    void Add(const ExportSequence& sequence, const MorphNode& model, const MorphNode* weapon);

private:
    int KeyTimes(uint32_t keyCount, float fps);
    int AddSampler(tinygltf::Animation& animation, int input, int output, const char* interpolation);
    int OneHotWeights(const std::vector<uint32_t>& keyTargets, uint32_t targetCount);
    int Ones(size_t count);

    tinygltf::Model& gltf_;
    GltfBuffer& buffer_;
    float fps_;
    std::map<std::pair<uint32_t, float>, int> keyTimes_; // accessor of the key times, by key count and fps
    std::map<size_t, int> ones_;                         // view of that many floats of 1, by count
};
