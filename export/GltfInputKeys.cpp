// The frames of an animation of our own glTF of an MD2, read from its keys.
#include "export/GltfInputKeys.h"

#include <string>

#include <tiny_gltf.h>

#include "export/GltfAccessors.h"

namespace {

bool IsNode(const tinygltf::Model& model, int node)
{
    return node >= 0 && static_cast<size_t>(node) < model.nodes.size();
}

// Whether moving `ancestor` moves `node`: it is the node or above it.
bool Places(const tinygltf::Model& model, int ancestor, int node)
{
    std::vector<int> parent(model.nodes.size(), -1);
    for (size_t i = 0; i < model.nodes.size(); ++i) {
        for (int child : model.nodes[i].children) {
            if (IsNode(model, child) && parent[static_cast<size_t>(child)] < 0)
                parent[static_cast<size_t>(child)] = static_cast<int>(i);
        }
    }
    // As many steps up as there are nodes: a cycle ends there.
    for (size_t step = 0; step <= model.nodes.size() && node >= 0; ++step) {
        if (node == ancestor)
            return true;
        node = parent[static_cast<size_t>(node)];
    }
    return false;
}

// The target of each key whose weights are one 1 among zeros; false when a key's are not.
bool OneHotTargets(const std::vector<float>& weights, size_t keys, size_t targets, std::vector<uint32_t>& out)
{
    out.clear();
    for (size_t key = 0; key < keys; ++key) {
        const float* row = &weights[key * targets];
        size_t ones = 0, one = 0;
        for (size_t t = 0; t < targets; ++t) {
            if (row[t] == 1.0f) {
                ++ones;
                one = t;
            } else if (row[t] != 0.0f) {
                return false;
            }
        }
        if (ones != 1)
            return false;
        out.push_back(static_cast<uint32_t>(one));
    }
    return true;
}

} // namespace

bool ReadKeyedFrames(const tinygltf::Model& model, int animationIndex, int node, KeyedFrames& keyed)
{
    if (animationIndex < 0 || static_cast<size_t>(animationIndex) >= model.animations.size() || !IsNode(model, node))
        return false;
    const int mesh = model.nodes[static_cast<size_t>(node)].mesh;
    if (mesh < 0 || static_cast<size_t>(mesh) >= model.meshes.size() ||
        model.meshes[static_cast<size_t>(mesh)].primitives.empty())
        return false;
    const size_t targets = model.meshes[static_cast<size_t>(mesh)].primitives.front().targets.size();
    const tinygltf::Animation& animation = model.animations[static_cast<size_t>(animationIndex)];
    const tinygltf::AnimationSampler* weights = nullptr;
    for (const tinygltf::AnimationChannel& channel : animation.channels) {
        if (!IsNode(model, channel.target_node))
            continue; // a channel of no node animates nothing
        const bool placing =
            channel.target_path == "translation" || channel.target_path == "rotation" || channel.target_path == "scale";
        if (placing && Places(model, channel.target_node, node))
            return false;
        if (channel.target_node != node || channel.target_path != "weights")
            continue;
        if (weights || channel.sampler < 0 || static_cast<size_t>(channel.sampler) >= animation.samplers.size())
            return false;
        weights = &animation.samplers[static_cast<size_t>(channel.sampler)];
    }
    if (!weights || weights->interpolation == "CUBICSPLINE" || targets == 0)
        return false;
    std::vector<float> times, values;
    std::string unused;
    if (!ReadAccessorFloats(model, weights->input, 1, times, unused) ||
        !ReadAccessorFloats(model, weights->output, 1, values, unused) || times.empty() ||
        static_cast<uint64_t>(values.size()) != static_cast<uint64_t>(times.size()) * targets)
        return false;
    for (size_t k = 1; k < times.size(); ++k) {
        if (!(times[k] > times[k - 1]))
            return false;
    }
    std::vector<uint32_t> shown;
    if (!OneHotTargets(values, times.size(), targets, shown))
        return false;
    if (shown.size() >= 2 && shown.back() == shown[shown.size() - 2])
        shown.pop_back();
    keyed.targets = std::move(shown);
    keyed.lastTime = times[keyed.targets.size() - 1];
    return true;
}
