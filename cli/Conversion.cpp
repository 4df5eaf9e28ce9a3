// Converting one model, with its weapon and skins, to glTF.
#include "cli/Conversion.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <new>
#include <stdexcept>

#include "cli/GltfExport.h"
#include "cli/ModelFiles.h"
#include "output/OutputFile.h"
#include "ondo/skins/SkinLookup.h"

namespace fs = std::filesystem;

namespace {

struct LoadedModel {
    ondo::MD2Model mesh;
    SkinImage skin;
    bool textured = false;
};

// The mesh and its skin; false with the refusal. A skin given that does
// not load is refused; one the lookup finds that does not load is warned of.
bool LoadInputs(const std::string& meshPath, const std::string& skinPath, const ConversionRequest& request,
                ondo::SkinLookup& lookup, LoadedModel& loaded, ConversionResult& result)
{
    std::string reason;
    if (!LoadModelFile(meshPath, request.scale, loaded.mesh, reason)) {
        result.refusal = {meshPath, reason};
        return false;
    }
    reason = ExportRefusal(loaded.mesh);
    if (!reason.empty()) {
        result.refusal = {meshPath, reason};
        return false;
    }
    if (!skinPath.empty()) {
        if (!LoadSkinImage(skinPath, loaded.skin, reason)) {
            result.refusal = {skinPath, reason};
            return false;
        }
        loaded.textured = true;
        return true;
    }
    const std::string found = lookup.Find(meshPath.c_str(), loaded.mesh);
    if (found.empty()) {
        result.warnings.push_back({meshPath, "no skin found by its stored names or beside it: untextured"});
        return true;
    }
    loaded.textured = LoadSkinImage(found, loaded.skin, reason);
    if (!loaded.textured)
        result.warnings.push_back({found, reason + ": " + meshPath + " is untextured"});
    return true;
}

void WarnOfManyFrames(const std::string& file, uint32_t frames, ConversionResult& result)
{
    if (frames <= kCommonMorphTargetLimit)
        return;
    result.warnings.push_back({file, std::to_string(frames) + " frames as morph targets, more than the " +
                                         std::to_string(kCommonMorphTargetLimit) +
                                         " common glTF viewers accept; --split writes one file per sequence"});
}

// A failure to write names the output; a model too large to export, the model.
bool WriteScene(const GltfScene& scene, const std::string& modelPath, const std::string& path, ConversionResult& result)
{
    OutputFile output(path);
    std::string error;
    std::ostream* stream = output.Open(error);
    if (!stream) {
        result.refusal = {path, error};
        return false;
    }
    if (!WriteGltf(scene, ContainerForPath(path), *stream, error)) {
        result.refusal = {stream->good() ? modelPath : path, error};
        return false;
    }
    if (!output.Commit(error)) {
        result.refusal = {path, error};
        return false;
    }
    result.outputs.push_back(path);
    return true;
}

ExportedModel Exported(const LoadedModel& loaded, const std::string& name)
{
    return {&loaded.mesh, name, loaded.textured ? &loaded.skin : nullptr};
}

bool IsFileNameCharacter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           c == '.';
}

bool ConvertLoaded(const ConversionRequest& request, const LoadedModel& model, const LoadedModel* weapon,
                   ConversionResult& result)
{
    GltfScene scene;
    scene.model = Exported(model, FileStem(request.model));
    if (weapon)
        scene.weapon = Exported(*weapon, FileStem(request.weapon));
    scene.fps = request.fps;
    const std::vector<AnimationRange> animations = ViewerAnimations(model.mesh);

    if (!request.split) {
        scene.frames = {0, model.mesh.GetFrameCount() - 1};
        scene.animations = animations;
        WarnOfManyFrames(request.model, scene.frames.Count(), result);
        return WriteScene(scene, request.model, request.output, result);
    }
    std::vector<std::string> usedNames;
    // The first range is all frames; the others are the sequences.
    for (size_t i = 1; i < animations.size(); ++i) {
        scene.frames = animations[i].frames;
        scene.animations = {animations[i]};
        WarnOfManyFrames(request.model + " (" + animations[i].name + ")", scene.frames.Count(), result);
        if (!WriteScene(scene, request.model, SplitOutputPath(request.output, animations[i].name, usedNames), result))
            return false;
    }
    if (animations.size() == 1)
        result.warnings.push_back({request.model, "no sequences to split into: nothing written"});
    return true;
}

} // namespace

std::string SplitOutputPath(const std::string& output, const std::string& sequenceName,
                            std::vector<std::string>& usedNames)
{
    std::string name;
    for (char c : sequenceName)
        name += IsFileNameCharacter(c) ? c : '_';
    if (name.empty())
        name = "_";
    const std::string base = name;
    for (int repeat = 2; std::find(usedNames.begin(), usedNames.end(), name) != usedNames.end(); ++repeat)
        name = base + "-" + std::to_string(repeat);
    usedNames.push_back(name);
    const fs::path path(output);
    return (path.parent_path() / (path.stem().string() + "-" + name + path.extension().string())).string();
}

ConversionResult Convert(const ConversionRequest& request)
{
    ConversionResult result;
    try {
        ondo::SkinLookup ownLookup;
        ondo::SkinLookup& lookup = request.lookup ? *request.lookup : ownLookup;
        LoadedModel model;
        if (!LoadInputs(request.model, request.skin, request, lookup, model, result))
            return result;
        std::unique_ptr<LoadedModel> weapon;
        if (!request.weapon.empty()) {
            weapon = std::make_unique<LoadedModel>();
            if (!LoadInputs(request.weapon, request.weaponSkin, request, lookup, *weapon, result))
                return result;
        }
        result.converted = ConvertLoaded(request, model, weapon.get(), result);
    } catch (const std::bad_alloc&) {
        result.converted = false;
        result.refusal = {request.model, "not enough memory to convert it here"};
    } catch (const std::exception& error) {
        // What the glTF and JSON libraries throw; the inputs are checked before.
        result.converted = false;
        result.refusal = {request.model, std::string("cannot be written as glTF: ") + error.what()};
    }
    return result;
}
