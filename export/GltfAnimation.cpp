// Building the animations of an exported model.
#include "export/GltfAnimation.h"
#include "export/Utf8Text.h"

#include <algorithm>
#include <cstdint>

namespace {

// The model frame of each key: the sequence's, then its last frame again.
std::vector<uint32_t> KeyFrames(const ExportSequence& sequence)
{
    std::vector<uint32_t> frames;
    for (uint32_t frame = sequence.first; frame < sequence.first + sequence.count; ++frame)
        frames.push_back(frame);
    frames.push_back(frames.back());
    return frames;
}

// The morph target of each key's frame, held at the node's last frame.
std::vector<uint32_t> KeyTargets(const std::vector<uint32_t>& keyFrames, const MorphNode& node)
{
    std::vector<uint32_t> targets;
    for (uint32_t frame : keyFrames)
        targets.push_back(std::min(frame, node.frames - 1));
    return targets;
}

// The viewer draws the weapon while it can blend the model's frame towards
// the next one: both must be frames of the weapon. The last frame, held
// rather than blended, needs only itself.
std::vector<bool> WeaponShown(const std::vector<uint32_t>& keyFrames, uint32_t weaponFrames)
{
    std::vector<bool> shown(keyFrames.size());
    for (size_t key = 0; key + 1 < keyFrames.size(); ++key)
        shown[key] = keyFrames[key] < weaponFrames && keyFrames[key + 1] < weaponFrames;
    shown.back() = keyFrames.back() < weaponFrames;
    return shown;
}

float PlayedFps(const ExportSequence& sequence, float modelFps)
{
    return sequence.fps > 0.0f ? sequence.fps : modelFps;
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

uint64_t AnimationBytes(const ExportSequence& sequence)
{
    // A key's time, its 1, an index for the model and the weapon and the weapon's scale.
    const uint64_t keys = static_cast<uint64_t>(sequence.count) + 1;
    return keys * (4 + 4 + 2 * 4 + 12) + 16 * 4;
}

std::string WeightsRefusal(const ExportSequence& sequence, uint64_t targets)
{
    const uint64_t weights = (static_cast<uint64_t>(sequence.count) + 1) * targets;
    if (weights <= UINT32_MAX)
        return "";
    return "its animation " + sequence.name + " would have " + std::to_string(weights) +
           " morph target weights, more than a glTF accessor counts here";
}

std::vector<ExportSequence> DistinctAnimations(const ExportModel& model)
{
    const std::vector<ExportSequence>& sequences = model.sequences;
    if (sequences.empty())
        return sequences;
    const ExportSequence& all = sequences.front();
    const auto same = [&](const ExportSequence& other) {
        return other.first == all.first && other.count == all.count &&
               PlayedFps(other, model.fps) == PlayedFps(all, model.fps);
    };
    if (std::find_if(sequences.begin() + 1, sequences.end(), same) == sequences.end())
        return sequences;
    return std::vector<ExportSequence>(sequences.begin() + 1, sequences.end());
}

AnimationBuilder::AnimationBuilder(tinygltf::Model& gltf, GltfBuffer& buffer, float fps)
    : gltf_(gltf), buffer_(buffer), fps_(fps)
{ }

int AnimationBuilder::KeyTimes(uint32_t keyCount, float fps)
{
    auto found = keyTimes_.find({keyCount, fps});
    if (found != keyTimes_.end())
        return found->second;
    std::vector<float> times(keyCount);
    for (uint32_t key = 0; key < keyCount; ++key)
        times[key] = static_cast<float>(key / static_cast<double>(fps));
    const int accessor = buffer_.AddFloats(times.data(), times.size(), 1, 0, true);
    keyTimes_[{keyCount, fps}] = accessor;
    return accessor;
}

int AnimationBuilder::AddSampler(tinygltf::Animation& animation, int input, int output, const char* interpolation)
{
    tinygltf::AnimationSampler sampler;
    sampler.input = input;
    sampler.output = output;
    sampler.interpolation = interpolation;
    animation.samplers.push_back(std::move(sampler));
    return static_cast<int>(animation.samplers.size() - 1);
}

int AnimationBuilder::Ones(size_t count)
{
    auto found = ones_.find(count);
    if (found != ones_.end())
        return found->second;
    const std::vector<float> ones(count, 1.0f);
    const int view = buffer_.AddView(ones.data(), ones.size() * sizeof(float), 0);
    ones_[count] = view;
    return view;
}

// One weight per morph target a key, the key's target at 1 and the others
// 0: a sparse accessor of the ones alone.
int AnimationBuilder::OneHotWeights(const std::vector<uint32_t>& keyTargets, uint32_t targetCount)
{
    std::vector<uint32_t> indices;
    indices.reserve(keyTargets.size());
    for (size_t key = 0; key < keyTargets.size(); ++key)
        indices.push_back(static_cast<uint32_t>(key * targetCount + keyTargets[key]));
    return buffer_.AddSparseFloats(keyTargets.size() * targetCount, indices, Ones(keyTargets.size()));
}

void AnimationBuilder::Add(const ExportSequence& sequence, const MorphNode& model, const MorphNode* weapon)
{
    const std::vector<uint32_t> keyFrames = KeyFrames(sequence);
    const int input = KeyTimes(static_cast<uint32_t>(keyFrames.size()), PlayedFps(sequence, fps_));

    tinygltf::Animation animation;
    animation.name = Utf8Text(sequence.name);
    int sampler = AddSampler(animation, input, OneHotWeights(KeyTargets(keyFrames, model), model.frames), "LINEAR");
    animation.channels.push_back(Channel(sampler, model.node, "weights"));

    if (weapon) {
        sampler = AddSampler(animation, input, OneHotWeights(KeyTargets(keyFrames, *weapon), weapon->frames), "LINEAR");
        animation.channels.push_back(Channel(sampler, weapon->node, "weights"));
        const std::vector<bool> shown = WeaponShown(keyFrames, weapon->frames);
        if (std::find(shown.begin(), shown.end(), false) != shown.end()) {
            std::vector<float> scales;
            for (bool visible : shown)
                scales.insert(scales.end(), 3, visible ? weapon->scale : 0.0f);
            const int output = buffer_.AddFloats(scales.data(), shown.size(), 3, 0, false);
            sampler = AddSampler(animation, input, output, "STEP");
            animation.channels.push_back(Channel(sampler, weapon->node, "scale"));
        }
    }
    gltf_.animations.push_back(std::move(animation));
}
