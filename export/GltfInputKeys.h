// The frames an animation md2stage wrote of an MD2 shows: a weights channel
// of the model's node alone, each key giving one morph target (one frame) a
// weight of 1 and the others 0, and a last key that holds the frame of the
// key before it, so that a player of it once ends on that frame. That key
// shows no frame of its own and is left out.
#pragma once

#include <cstdint>
#include <vector>

namespace tinygltf {
class Model;
}

struct KeyedFrames {
    std::vector<uint32_t> targets; // the morph target of each key, the held last key left out
    double lastTime = 0;           // the time of the last of those keys
};

// False when the animation moves the node otherwise, or its keys are not
// one frame each.
bool ReadKeyedFrames(const tinygltf::Model& model, int animation, int node, KeyedFrames& keyed);
