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

// The node and those above it, whose moves move it.
std::vector<bool> NodesPlacing(const tinygltf::Model& model, int node)
{
    std::vector<int> parent(model.nodes.size(), -1);
    for (size_t i = 0; i < model.nodes.size(); ++i) {
        for (int child : model.nodes[i].children) {
            if (IsNode(model, child) && parent[static_cast<size_t>(child)] < 0)
                parent[static_cast<size_t>(child)] = static_cast<int>(i);
        }
    }
    std::vector<bool> placing(model.nodes.size(), false);
    // Up until a node met already: past the root, or round a cycle.
    for (; node >= 0 && !placing[static_cast<size_t>(node)]; node = parent[static_cast<size_t>(node)])
        placing[static_cast<size_t>(node)] = true;
    return placing;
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
    std::vector<bool> placing; // made for the first channel that moves a node
    for (const tinygltf::AnimationChannel& channel : animation.channels) {
        if (!IsNode(model, channel.target_node))
            continue; // a channel of no node animates nothing
        if (channel.target_path == "translation" || channel.target_path == "rotation" ||
            channel.target_path == "scale") {
            if (placing.empty())
                placing = NodesPlacing(model, node);
            if (placing[static_cast<size_t>(channel.target_node)])
                return false;
        }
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
