// Converting one model, with its weapon and skins, to a file of an export format.
#include "export/Conversion.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <new>
#include <stdexcept>

#include "export/ExportFormats.h"
#include "export/ExportModel.h"
#include "export/MD2Output.h"
#include "export/PngEncoder.h"
#include "ondo/files/GamePaths.h"
#include "ondo/md2/MD2Animations.h"
#include "ondo/md2/MD2LoadChecks.h"
#include "ondo/skins/SkinList.h"
#include "ondo/skins/SkinLookup.h"
#include "output/OutputFile.h"

namespace fs = std::filesystem;

namespace {

struct LoadedModel {
    ondo::MD2Model mesh;
    std::vector<uint8_t> file;             // the model file's bytes, read once, for its normal indices
    std::shared_ptr<const SkinImage> skin; // null: untextured
    std::vector<std::shared_ptr<const SkinImage>> variants;
};

// A skin embedded while it is still being decoded (SkinImage::decoding),
// and what its refusal means: for a skin given, the model's refusal; for
// one the lookup found, a warning at the place the load would have given it.
struct PendingSkin {
    std::shared_ptr<const SkinImage> skin;
    std::string path;
    std::string meshPath;
    bool given = false;
    size_t warningAt = 0; // the warnings before it
};

// The skins still being decoded; an output is kept only once all were read.
struct PendingSkins {
    std::vector<PendingSkin> skins;
    const PendingSkin* refused = nullptr; // the first that was not read
    std::string reason;

    // Waits for the skins' decoding; false when one was refused.
    bool AllRead()
    {
        for (const PendingSkin& skin : skins) {
            reason = DecodingRefusal(*skin.skin);
            if (!reason.empty()) {
                refused = &skin;
                return false;
            }
        }
        return true;
    }
};

// What a skin is loaded for: a glTF embeds a skin without a file as a PNG,
// which is encoded while the model is converted.
enum class SkinUse { Gltf, MD2 };

SkinUse SkinUseOf(const ConversionRequest& request) { return IsMD2Path(request.output) ? SkinUse::MD2 : SkinUse::Gltf; }

// The skin of the file; null with the reason when it does not load.
std::shared_ptr<const SkinImage> LoadSkin(const std::string& path, SkinUse use, std::string& reason)
{
    auto skin = std::make_shared<SkinImage>();
    if (!LoadSkinImage(path, *skin, reason))
        return nullptr;
    if (use == SkinUse::Gltf)
        StartEncodingPng(*skin);
    return skin;
}

// The files the stored names resolve to, as the skin lookup resolves each
// name, each file once, in the stored order.
std::vector<std::string> StoredSkinFiles(const std::string& meshPath, const ondo::MD2Model& mesh,
                                         ondo::SkinLookup& lookup)
{
    std::vector<std::string> stored = ondo::StoredSkinNames(mesh);
    stored.resize(std::min(stored.size(), ondo::kMostStoredSkins));
    std::vector<std::string> files;
    for (const std::string& name : stored) {
        for (const ondo::SkinCandidate& candidate : lookup.ListCandidates(meshPath.c_str(), {name})) {
            if (candidate.source != ondo::SkinSource::StoredName || !candidate.Found() || !candidate.readable)
                continue;
            if (ondo::IndexOfSkin(files, candidate.foundPath) < 0)
                files.push_back(candidate.foundPath);
            break;
        }
    }
    return files;
}

// The stored skins that are found and load, as the variants of a mesh that
// has more than one; the default skin, at defaultPath, is shared with them.
void AddVariants(const std::string& meshPath, const std::string& defaultPath, SkinUse use, ondo::SkinLookup& lookup,
                 LoadedModel& loaded, ConversionResult& result)
{
    const std::vector<std::string> files = StoredSkinFiles(meshPath, loaded.mesh, lookup);
    if (files.size() < 2)
        return;
    for (const std::string& file : files) {
        if (loaded.skin && !defaultPath.empty() && ondo::IndexOfSkin({defaultPath}, file) == 0) {
            loaded.variants.push_back(loaded.skin);
            continue;
        }
        std::string reason;
        std::shared_ptr<const SkinImage> skin = LoadSkin(file, use, reason);
        // A variant's decoding is waited for here: one that fails is left out.
        if (skin && skin->decoding.valid())
            reason = DecodingRefusal(*skin);
        if (skin && reason.empty())
            loaded.variants.push_back(std::move(skin));
        else
            result.warnings.push_back({file, reason + ": not a variant of " + meshPath});
    }
    if (loaded.variants.size() < 2)
        loaded.variants.clear();
}

// The model file's bytes, read once for the load and its normal indices;
// false when it cannot be read.
bool ReadModelBytes(const std::string& path, LoadedModel& loaded)
{
    std::string unreadable;
    if (ondo::ReadGameFile(path, loaded.file, unreadable) && loaded.file.size() <= 0xFFFFFFFFu)
        return true;
    loaded.file.clear();
    return false;
}

// The model, from its bytes where they were read; otherwise the loader says
// why it does not load.
bool LoadModel(const std::string& path, float scale, LoadedModel& loaded, std::string& reason)
{
    if (loaded.file.empty())
        return LoadModelFile(path, scale, loaded.mesh, reason);
    if (loaded.mesh.LoadFromMemory(loaded.file.data(), static_cast<uint32_t>(loaded.file.size()), scale))
        return true;
    reason = loaded.mesh.GetLoadFailure();
    return false;
}

// A model's skin looked up and loaded while the model loads, so that a large
// PNG's decoding, the longest part of it, starts at once: found from the
// stored names, which the model's first frame alone holds as the whole model
// does, from the file's bytes already read. Not looked up when that frame
// does not load.
struct EarlySkin {
    bool lookedUp = false;
    std::string path; // given or found; empty for none found
    std::shared_ptr<const SkinImage> skin;
    std::string reason; // why the skin does not load
};

EarlySkin LookUpSkinEarly(const std::string& meshPath, const std::vector<uint8_t>& file, const std::string& skinPath,
                          SkinUse use, float scale, ondo::SkinLookup& lookup)
{
    EarlySkin early;
    early.path = skinPath;
    if (early.path.empty()) {
        ondo::MD2Model firstFrame;
        if (!firstFrame.LoadFrameFromMemory(file.data(), static_cast<uint32_t>(file.size()), scale, 0))
            return early;
        early.path = lookup.Find(meshPath.c_str(), firstFrame);
    }
    early.lookedUp = true;
    if (!early.path.empty())
        early.skin = LoadSkin(early.path, use, early.reason);
    return early;
}

// The skin at path: the one loaded early, else loaded now.
std::shared_ptr<const SkinImage> TakeSkin(const EarlySkin& early, const std::string& path, SkinUse use,
                                          std::string& reason)
{
    if (!early.lookedUp || early.path != path)
        return LoadSkin(path, use, reason);
    reason = early.reason;
    return early.skin;
}

// The mesh and its skin; false with the refusal. A skin given that does
// not load is refused; one the lookup finds that does not load is warned of.
// A conversion of a few threads looks its skin up while the mesh loads.
bool LoadInputs(const std::string& meshPath, const std::string& skinPath, const ConversionRequest& request,
                ondo::SkinLookup& lookup, LoadedModel& loaded, PendingSkins& pending, ConversionResult& result)
{
    const SkinUse use = SkinUseOf(request);
    std::future<EarlySkin> lookingUp;
    if (ReadModelBytes(meshPath, loaded) && request.threads > 1)
        lookingUp = std::async(std::launch::async, LookUpSkinEarly, meshPath, std::cref(loaded.file), skinPath, use,
                               request.scale, std::ref(lookup));
    std::string reason;
    if (!LoadModel(meshPath, request.scale, loaded, reason)) {
        result.refusal = {meshPath, reason};
        return false;
    }
    reason = ExportRefusal(loaded.mesh);
    if (!reason.empty()) {
        result.refusal = {meshPath, reason};
        return false;
    }
    const EarlySkin early = lookingUp.valid() ? lookingUp.get() : EarlySkin();
    const std::string caveat = ondo::FormatCaveat(loaded.mesh.header);
    if (!caveat.empty())
        result.warnings.push_back({meshPath, caveat});
    if (!skinPath.empty()) {
        loaded.skin = TakeSkin(early, skinPath, use, reason);
        if (!loaded.skin) {
            result.refusal = {skinPath, reason};
            return false;
        }
        if (loaded.skin->decoding.valid())
            pending.skins.push_back({loaded.skin, skinPath, meshPath, true, result.warnings.size()});
        AddVariants(meshPath, skinPath, use, lookup, loaded, result);
        return true;
    }
    const std::string found = early.lookedUp ? early.path : lookup.Find(meshPath.c_str(), loaded.mesh);
    if (found.empty()) {
        result.warnings.push_back({meshPath, "no skin found by its stored names or beside it: untextured"});
        return true;
    }
    loaded.skin = TakeSkin(early, found, use, reason);
    if (!loaded.skin)
        result.warnings.push_back({found, reason + ": " + meshPath + " is untextured"});
    else if (loaded.skin->decoding.valid())
        pending.skins.push_back({loaded.skin, found, meshPath, false, result.warnings.size()});
    AddVariants(meshPath, found, use, lookup, loaded, result);
    return true;
}

void WarnOfManyFrames(const std::string& file, uint32_t frames, ConversionResult& result)
{
    if (frames <= kCommonMorphTargetLimit)
        return;
    result.warnings.push_back({file, std::to_string(frames) + " frames as morph targets, more than the " +
                                         std::to_string(kCommonMorphTargetLimit) +
                                         " common glTF viewers accept; --split writes one file per animation"});
}

// The outermost of folder and its parents that does not exist yet; empty
// when folder exists.
fs::path FirstMissingFolder(const fs::path& folder)
{
    fs::path missing;
    std::error_code unused;
    for (fs::path at = folder; !at.empty() && !fs::exists(at, unused); at = at.parent_path()) {
        missing = at;
        if (at == at.parent_path())
            break;
    }
    return missing;
}

// The folders made for an output that was not written, from the innermost
// out to madeFrom, as long as they are empty (another writer may have put a
// file there meanwhile).
void RemoveEmptyFolders(const fs::path& folder, const fs::path& madeFrom)
{
    if (madeFrom.empty())
        return;
    std::error_code failure;
    for (fs::path at = folder; !at.empty(); at = at.parent_path()) {
        if (!fs::remove(at, failure) || at == madeFrom)
            return;
    }
}

// A failure to write names the output, with the system's reason; a model too
// large to export, the model.
bool WriteThrough(const ExportModel& model, const ExportFormat& format, const std::string& modelPath,
                  const std::string& path, PendingSkins& pending, ConversionResult& result)
{
    OutputFile output(path);
    std::string error;
    std::ostream* stream = output.Open(error);
    if (!stream) {
        result.refusal = {path, error};
        return false;
    }
    if (!format.write(model, *stream, error)) {
        if (stream->good()) {
            result.refusal = {modelPath, error};
        } else {
            std::string reason;
            output.Commit(reason);
            result.refusal = {path, reason};
        }
        return false;
    }
    if (!pending.AllRead())
        return false; // the output is removed
    if (!output.Commit(error)) {
        result.refusal = {path, error};
        return false;
    }
    return true;
}

bool WriteModel(const ExportModel& model, const std::string& modelPath, const std::string& path, PendingSkins& pending,
                ConversionResult& result)
{
    const ExportFormat* format = FormatOfPath(path);
    if (!format) {
        result.refusal = {path, "no export format is written to files of this ending"};
        return false;
    }
    // Every output's folder is made as it is written, in every mode alike;
    // a refused input leaves no folder behind.
    std::error_code folderError;
    const fs::path folder = fs::path(path).parent_path();
    const fs::path madeFrom = FirstMissingFolder(folder);
    if (!folder.empty())
        fs::create_directories(folder, folderError);
    if (folderError) {
        result.refusal = {path, "cannot create its folder: " + folderError.message()};
        return false;
    }
    if (!WriteThrough(model, *format, modelPath, path, pending, result)) {
        RemoveEmptyFolders(folder, madeFrom);
        return false;
    }
    result.outputs.push_back(path);
    return true;
}

// The model's animations: the table given for it, else the one beside it or
// in its folder, else its frame names'. A given table it cannot take refuses
// the model; one beside it that is refused is passed over with a warning.
bool FindModelAnimations(const ConversionRequest& request, const ondo::MD2Model& model,
                         std::vector<ondo::Animation>& animations, ConversionResult& result)
{
    const ondo::FoundAnimations found =
        request.animationTable.empty()
            ? ondo::FindAnimations(request.model, model.GetFrames(), model.GetFrameCount())
            : ondo::AnimationsFromTable(request.animationTable, model.GetFrames(), model.GetFrameCount());
    if (!found.error.empty()) {
        if (!request.animationTable.empty()) {
            result.refusal = {request.model, found.error};
            return false;
        }
        result.warnings.push_back({request.model, "animation table refused: " + found.error});
    }
    animations = found.animations;
    return true;
}

// The file name without its folder and last ending ("tris" of "a/tris.md2").
std::string FileStem(const std::string& path) { return fs::path(path).stem().string(); }

// The model and its weapon, loaded with their skins and built into the
// export model; false with the refusal.
bool LoadExportModel(const ConversionRequest& request, ExportModel& exported, PendingSkins& pending,
                     ConversionResult& result)
{
    if (IsGltfPath(request.model))
        return LoadGltfExportModel(request, exported, result);
    ondo::SkinLookup ownLookup;
    ondo::SkinLookup& lookup = request.lookup ? *request.lookup : ownLookup;
    LoadedModel model;
    if (!LoadInputs(request.model, request.skin, request, lookup, model, pending, result))
        return false;
    std::unique_ptr<LoadedModel> weapon;
    if (!request.weapon.empty()) {
        weapon = std::make_unique<LoadedModel>();
        if (!LoadInputs(request.weapon, request.weaponSkin, request, lookup, *weapon, pending, result))
            return false;
    }
    std::vector<ondo::Animation> animations;
    if (!FindModelAnimations(request, model.mesh, animations, result))
        return false;
    const ExportSource modelSource{&model.mesh, FileStem(request.model), model.skin, model.variants};
    ExportSource weaponSource;
    if (weapon)
        weaponSource = {&weapon->mesh, FileStem(request.weapon), weapon->skin, weapon->variants};
    exported =
        BuildExportModel(modelSource, weapon ? &weaponSource : nullptr, animations, request.fps, request.threads);
    exported.md2 = MD2OptionsFor(request, model.mesh.header.skinWidth, model.mesh.header.skinHeight);
    AttachNormalIndices(model.file, exported.model);
    return true;
}

bool IsFileNameCharacter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           c == '.';
}

bool WriteExported(const ConversionRequest& request, const ExportModel& model, PendingSkins& pending,
                   ConversionResult& result)
{
    if (IsMD2Path(request.output) && !CheckMD2Output(request, model, result))
        return false;
    if (!request.split) {
        if (!IsMD2Path(request.output))
            WarnOfManyFrames(request.model, static_cast<uint32_t>(model.model.frames.size()), result);
        return WriteModel(model, request.model, request.output, pending, result) &&
               (!IsMD2Path(request.output) || WriteMD2SkinBeside(request, model, result));
    }
    std::vector<std::string> usedNames;
    // The first animation is all frames; the others are the model's own.
    for (size_t i = 1; i < model.sequences.size(); ++i) {
        const ExportSequence& sequence = model.sequences[i];
        WarnOfManyFrames(request.model + " (" + sequence.name + ")", sequence.count, result);
        const std::string path = SplitOutputPath(request.output, sequence.name, usedNames);
        if (!WriteModel(SequenceModel(model, sequence), request.model, path, pending, result))
            return false;
    }
    if (model.sequences.size() == 1)
        result.warnings.push_back({request.model, "no animations to split into: nothing written"});
    return true;
}

void DropSkin(ExportModel& model, const std::shared_ptr<const SkinImage>& skin)
{
    if (model.model.skin == skin)
        model.model.skin = nullptr;
    if (model.weapon && model.weapon->skin == skin)
        model.weapon->skin = nullptr;
}

// Writes the model; a skin whose decoding refused it, found out before
// anything was kept, is then what it would have been at once: the model's
// refusal when it was given, else a warning, and the model written again
// without it.
bool WriteChecked(const ConversionRequest& request, ExportModel& model, PendingSkins& pending, ConversionResult& result)
{
    ConversionResult loaded = result;
    for (;;) {
        if (WriteExported(request, model, pending, result))
            return true;
        if (!pending.refused)
            return false;
        const PendingSkin refused = *pending.refused;
        result = loaded;
        if (refused.given) {
            result.refusal = {refused.path, pending.reason};
            return false;
        }
        result.warnings.insert(result.warnings.begin() + static_cast<std::ptrdiff_t>(refused.warningAt),
                               {refused.path, pending.reason + ": " + refused.meshPath + " is untextured"});
        DropSkin(model, refused.skin);
        for (auto it = pending.skins.begin(); it != pending.skins.end(); ++it) {
            if (it->skin == refused.skin) {
                pending.skins.erase(it);
                break;
            }
        }
        for (PendingSkin& skin : pending.skins) {
            if (skin.warningAt >= refused.warningAt)
                ++skin.warningAt;
        }
        pending.refused = nullptr;
        loaded = result;
    }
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
        ExportModel model;
        PendingSkins pending;
        if (LoadExportModel(request, model, pending, result)) {
            model.gltf = request.gltfOutput;
            result.converted = WriteChecked(request, model, pending, result);
        }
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
