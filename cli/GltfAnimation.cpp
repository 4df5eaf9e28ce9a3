// Building the animations of an exported model.
#include "cli/GltfAnimation.h"

#include <algorithm>

namespace {

// The model frame of each key: the range, then its first frame again.
std::vector<uint32_t> KeyFrames(FrameRange range)
{
    std::vector<uint32_t> frames;
    for (uint32_t frame = range.first; frame <= range.last; ++frame)
        frames.push_back(frame);
    frames.push_back(range.first);
    return frames;
}

// One weight per morph target a key, the key's frame (held at the last
// frame carried) at 1.
std::vector<float> OneHotWeights(const std::vector<uint32_t>& keyFrames, const MorphNode& node)
{
    const uint32_t targets = node.carried.Count();
    std::vector<float> weights(keyFrames.size() * targets, 0.0f);
    for (size_t key = 0; key < keyFrames.size(); ++key) {
        const uint32_t frame = std::min(keyFrames[key], node.carried.last);
        weights[key * targets + (frame - node.carried.first)] = 1.0f;
    }
    return weights;
}

// The viewer draws the weapon while it can blend the model's frame towards
// the next one: both must be frames of the weapon.
std::vector<bool> WeaponShown(const std::vector<uint32_t>& keyFrames, uint32_t weaponFrames)
{
    std::vector<bool> shown(keyFrames.size());
    for (size_t key = 0; key + 1 < keyFrames.size(); ++key)
        shown[key] = keyFrames[key] < weaponFrames && keyFrames[key + 1] < weaponFrames;
    shown.back() = shown.front();
    return shown;
}

tinygltf::AnimationChannel Channel(int sampler, int node, const char* path)
{
    tinygltf::AnimationChannel channel;
    channel.sampler = sampler;
    channel.target_node = node;
    channel.target_path = path;
    return channel;
}

} // namespace

AnimationBuilder::AnimationBuilder(tinygltf::Model& gltf, GltfBuffer& buffer, float fps)
    : gltf_(gltf), buffer_(buffer), fps_(fps)
{
}

int AnimationBuilder::KeyTimes(uint32_t keyCount)
{
    auto found = keyTimes_.find(keyCount);
    if (found != keyTimes_.end())
        return found->second;
    std::vector<float> times(keyCount);
    for (uint32_t key = 0; key < keyCount; ++key)
        times[key] = static_cast<float>(key / static_cast<double>(fps_));
    const int accessor = buffer_.AddFloats(times.data(), times.size(), 1, 0, true);
    keyTimes_[keyCount] = accessor;
    return accessor;
}

int AnimationBuilder::AddSampler(tinygltf::Animation& animation, int input, const std::vector<float>& output,
                                 int components, const char* interpolation)
{
    tinygltf::AnimationSampler sampler;
    sampler.input = input;
    sampler.output = buffer_.AddFloats(output.data(), output.size() / components, components, 0, false);
    sampler.interpolation = interpolation;
    animation.samplers.push_back(sampler);
    return static_cast<int>(animation.samplers.size() - 1);
}

void AnimationBuilder::Add(const AnimationRange& range, const MorphNode& model, const MorphNode* weapon)
{
    const std::vector<uint32_t> keyFrames = KeyFrames(range.frames);
    const int input = KeyTimes(static_cast<uint32_t>(keyFrames.size()));

    tinygltf::Animation animation;
    animation.name = range.name;
    int sampler = AddSampler(animation, input, OneHotWeights(keyFrames, model), 1, "LINEAR");
    animation.channels.push_back(Channel(sampler, model.node, "weights"));

    if (weapon) {
        sampler = AddSampler(animation, input, OneHotWeights(keyFrames, *weapon), 1, "LINEAR");
        animation.channels.push_back(Channel(sampler, weapon->node, "weights"));
        const std::vector<bool> shown = WeaponShown(keyFrames, weapon->frameCount);
        if (std::find(shown.begin(), shown.end(), false) != shown.end()) {
            std::vector<float> scales;
            for (bool visible : shown)
                scales.insert(scales.end(), 3, visible ? 1.0f : 0.0f);
            sampler = AddSampler(animation, input, scales, 3, "STEP");
            animation.channels.push_back(Channel(sampler, weapon->node, "scale"));
        }
    }
    gltf_.animations.push_back(std::move(animation));
}
