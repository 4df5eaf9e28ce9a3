// md2stage-cli convert: an MD2 model, with its skin and a weapon, to glTF
// 2.0; or every model of folders and files into an output folder.
#include <algorithm>
#include <filesystem>
#include <iostream>
#include <memory>
#include <mutex>
#include <set>
#include <thread>

#include "cli/Commands.h"
#include "export/Conversion.h"
#include "export/ExportFormats.h"
#include "cli/ExitCodes.h"
#include "cli/FrameRateOption.h"
#include "cli/GameOption.h"
#include "cli/Messages.h"
#include "cli/NumberRange.h"
#include "cli/MemoryBudget.h"
#include "cli/ModelFiles.h"
#include "cli/OrderedWork.h"
#include "cli/Terminal.h"
#include "export/SkinEncoding.h"
#include "ondo/files/GamePaths.h"
#include "ondo/files/HeldArchives.h"
#include "ondo/md2/MD2EngineRules.h"
#include "ondo/skins/SkinLookup.h"
#include "render/RenderOutput.h"

namespace fs = std::filesystem;

namespace {

bool IsModelOrGltfPath(const std::string& path) { return IsModelPath(path) || IsGltfPath(path); }

// Scene units per model unit: from a ten-thousandth, past which a model's
// vertices come together, to ten thousand, past which a file's own large
// coordinates would run out of a float's range.
const float lowestScale = 0.0001f;
const float highestScale = 10000.0f;

struct ConvertOptions {
    std::vector<std::string> inputs;
    std::string skin;
    std::string weapon;
    std::string weaponSkin;
    std::string output;
    std::string format = "glb";
    float scale = kViewerScale;
    float fps = 10.0f;
    std::string sequencesFile; // an animation table in the .anm form for every model; empty for none
    bool split = false;
    GltfInputOptions gltfInput;  // --mesh, --animation
    MD2WriteOptions md2Output;   // --shared-bounds, --no-gl-commands, the skin's options
    GltfWriteOptions gltfOutput; // --quantize
    std::string engine;
};

void PrintMessages(const ConversionResult& result)
{
    for (const FileMessage& warning : result.warnings)
        PrintWarning(warning.file, warning.text);
    if (!result.converted)
        PrintRefusal(result.refusal.file, result.refusal.text);
}

ConversionRequest RequestOf(const ConvertOptions& options)
{
    ConversionRequest request;
    request.scale = options.scale;
    request.fps = options.fps;
    request.animationTable = options.sequencesFile;
    request.split = options.split;
    request.gltfInput = options.gltfInput;
    request.md2Output = options.md2Output;
    request.gltfOutput = options.gltfOutput;
    request.engine = options.engine;
    return request;
}

// One model's conversion takes a few threads for the work of its frames; a
// batch converts a model on each of its threads instead.
const unsigned kOneModelThreads = 4;

int ConvertOne(const ConvertOptions& options)
{
    ConversionRequest request = RequestOf(options);
    request.threads = std::max(1u, std::min(kOneModelThreads, std::thread::hardware_concurrency()));
    request.model = ThroughGameFolder(options.inputs.front());
    request.skin = ThroughGameFolder(options.skin);
    request.weapon = ThroughGameFolder(options.weapon);
    request.weaponSkin = ThroughGameFolder(options.weaponSkin);
    request.output = options.output;
    const ConversionResult result = Convert(request);
    PrintMessages(result);
    return result.converted ? kExitDone : kExitRefused;
}

// done/total and the file at hand, on one line that each step rewrites.
class Progress {
public:
    explicit Progress(size_t total) : total_(total), shown_(StderrIsTerminal()) { }
    ~Progress() { Clear(); }

    void Show(size_t done, const std::string& file)
    {
        if (shown_)
            std::cerr << "\r\x1b[K[" << done << "/" << total_ << "] " << file << std::flush;
    }
    void Clear()
    {
        if (shown_)
            std::cerr << "\r\x1b[K" << std::flush;
    }

private:
    size_t total_;
    bool shown_;
};

// Models are converted on several threads, one model on one thread, and
// their messages printed in their order.
const unsigned kMaxWorkers = 8;

// A conversion holds about 16 times its model file's bytes (the frames as
// loaded, as exported and as morph targets): a few large models in flight
// at once, about 250 MB of them at most.
const uint64_t kModelBytesInFlight = 16u << 20;

// The bytes of the model file, on disk or inside its archive; 0 when it
// cannot be told (reading the file then says why).
uint64_t ModelFileBytes(const std::string& path)
{
    std::error_code error;
    if (fs::is_regular_file(path, error))
        return fs::file_size(path, error);
    ondo::ArchivePath split;
    std::string reason;
    if (!ondo::SplitArchivePath(path, split))
        return 0;
    const std::shared_ptr<ondo::HeldArchive> archive = ondo::HoldArchive(split.archive, reason);
    const int entry = archive ? archive->Find(split.inner) : -1;
    return entry >= 0 ? archive->Entries()[static_cast<size_t>(entry)].size : 0;
}

std::string OutputOf(const ConvertOptions& options, const FoundFile& model)
{
    fs::path output = fs::path(options.output + "/" + model.relative);
    if (HasEnding(output.string(), ".gz"))
        output.replace_extension();
    output.replace_extension("." + options.format);
    return output.generic_string();
}

// Each model's output, or "" for a model whose output an earlier one has.
std::vector<std::string> DistinctOutputs(const ConvertOptions& options, const std::vector<FoundFile>& models)
{
    std::vector<std::string> outputs;
    std::set<std::string> taken;
    for (const FoundFile& model : models) {
        const std::string output = OutputOf(options, model);
        outputs.push_back(taken.insert(output).second ? output : "");
    }
    return outputs;
}

std::string CanonicalPath(const std::string& path)
{
    std::error_code error;
    const fs::path canonical = fs::weakly_canonical(path, error);
    return error ? path : canonical.generic_string();
}

// The batch's models, as their outputs are compared with them: an output
// written over one would take away what another conversion reads.
std::set<std::string> CanonicalInputs(const std::vector<FoundFile>& models)
{
    std::set<std::string> inputs;
    for (const FoundFile& model : models)
        inputs.insert(CanonicalPath(model.path));
    return inputs;
}

// Skin lookups for the conversions of a batch: a lookup keeps the folder
// listings it read, for the next models of the tree, and serves one thread
// at a time, so each conversion borrows one of its own.
class LookupPool {
public:
    std::unique_ptr<ondo::SkinLookup> Borrow()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (free_.empty())
            return std::make_unique<ondo::SkinLookup>();
        std::unique_ptr<ondo::SkinLookup> lookup = std::move(free_.back());
        free_.pop_back();
        return lookup;
    }
    void GiveBack(std::unique_ptr<ondo::SkinLookup> lookup)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        free_.push_back(std::move(lookup));
    }

private:
    std::mutex mutex_;
    std::vector<std::unique_ptr<ondo::SkinLookup>> free_;
};

int ConvertAll(const ConvertOptions& options)
{
    const std::vector<FoundFile> models =
        FindFiles(options.inputs, options.format == "md2" ? IsModelOrGltfPath : IsModelPath);
    const std::vector<std::string> outputs = DistinctOutputs(options, models);
    const std::set<std::string> inputs = CanonicalInputs(models);
    MemoryBudget budget(kModelBytesInFlight);
    LookupPool lookups;
    const auto convert = [&](size_t i) {
        ConversionResult result;
        if (outputs[i].empty()) {
            result.refusal = {models[i].path, "another input is converted to " + OutputOf(options, models[i])};
            return result;
        }
        if (inputs.count(CanonicalPath(outputs[i])) > 0) {
            result.refusal = {models[i].path, "its output " + outputs[i] + " is an input: it is not written over"};
            return result;
        }
        std::unique_ptr<ondo::SkinLookup> lookup = lookups.Borrow();
        ConversionRequest request = RequestOf(options);
        request.model = models[i].path;
        request.lookup = lookup.get();
        request.output = outputs[i];
        const uint64_t share = ModelFileBytes(request.model);
        budget.Take(share);
        result = Convert(request);
        budget.GiveBack(share);
        lookups.GiveBack(std::move(lookup));
        return result;
    };

    std::vector<FileMessage> refused;
    size_t converted = 0;
    Progress progress(models.size());
    if (!models.empty())
        progress.Show(0, models[0].path);
    ForEachInOrder<ConversionResult>(models.size(), kMaxWorkers, convert,
                                     [&](size_t i, const ConversionResult& result) {
                                         progress.Clear();
                                         PrintMessages(result);
                                         if (result.converted)
                                             ++converted;
                                         else
                                             refused.push_back(result.refusal);
                                         if (i + 1 < models.size())
                                             progress.Show(i + 1, models[i + 1].path);
                                     });
    progress.Clear();

    std::cout << "converted " << converted << " of " << models.size() << (models.size() == 1 ? " model" : " models")
              << " into " << options.output << '\n';
    if (!refused.empty()) {
        std::cout << "refused " << refused.size() << ":\n";
        for (const FileMessage& refusal : refused)
            std::cout << "  " << refusal.file << ": " << refusal.text << '\n';
    }
    return refused.empty() && converted > 0 ? kExitDone : kExitRefused; // no models: nothing was done
}

// ".glb, .gltf": the endings the writers have.
std::string FormatEndings()
{
    std::string endings;
    for (const std::string& name : ExportFormatNames())
        endings += (endings.empty() ? "." : ", .") + name;
    return endings;
}

// -o names a file of a format's ending, or a folder: one that is there, one
// written with a trailing slash, or a new name without an ending. A name of
// another ending ("out.obj") is a file no writer has.
void CheckOutput(const std::string& output)
{
    if (output.empty())
        RefuseUsage("--output is empty: name OUT.glb, OUT.gltf or a folder");
    std::error_code error;
    const std::string ending = fs::path(output).extension().string();
    if (FormatOfPath(output) || ending.empty() || fs::is_directory(output, error))
        return;
    RefuseUsage("--output " + output + ": no export format is written to files ending in " + ending + " (there are " +
                FormatEndings() + "); a new folder is named with a trailing /");
}

// An MD2 or glTF written over the model, its weapon or their skins would
// take away what it was made from.
void RefuseOutputOverAnInput(const ConvertOptions& options)
{
    const std::vector<InputFile> inputs = {{"the model", options.inputs.front()},
                                           {"the model's skin", options.skin},
                                           {"the weapon", options.weapon},
                                           {"the weapon's skin", options.weaponSkin}};
    if (const InputFile* input = InputNamedBy(inputs, options.output))
        RefuseUsage("--output " + options.output + " is " + input->role + ": it is not written over");
}

int RunConvert(const ConvertOptions& options)
{
    CheckOutput(options.output);
    const bool oneFile = options.inputs.size() == 1 && !NamesManyFiles(ThroughGameFolder(options.inputs.front()));
    const bool toFile = FormatOfPath(options.output) != nullptr;
    if (!options.weaponSkin.empty() && options.weapon.empty())
        RefuseUsage("--weapon-skin needs --weapon");
    if (!options.engine.empty() && !HasEnding(options.output, ".md2") && options.format != "md2")
        RefuseUsage("--engine checks an MD2 output: name OUT.md2, or --format md2 for a folder");
    const bool toMD2 =
        HasEnding(options.output, ".md2") || (FormatOfPath(options.output) == nullptr && options.format == "md2");
    if (options.gltfOutput.quantize && toMD2)
        RefuseUsage("--quantize writes glTF: name OUT.glb or OUT.gltf, or --format glb or gltf for a folder");
    if (toFile && !oneFile)
        RefuseUsage("-o names one file, but the inputs are several models: name a folder");
    if (toFile) {
        RefuseOutputOverAnInput(options);
        return ConvertOne(options);
    }
    if (!options.skin.empty() || !options.weapon.empty())
        RefuseUsage("--skin, --weapon and --weapon-skin go with one MODEL.md2 and -o OUT.glb or OUT.gltf");
    return ConvertAll(options);
}

// The options of glTF input and MD2 output.
void AddMD2Options(CLI::App& convert, ConvertOptions& options)
{
    convert.add_option("--mesh", options.gltfInput.mesh, "glTF input: the one mesh (or node) of this name");
    convert
        .add_option("--animation", options.gltfInput.animations,
                    "glTF input: these animations, in this order (one --animation each); else every one")
        ->allow_extra_args(false);
    convert.add_flag("--shared-bounds", options.md2Output.sharedBounds,
                     "MD2 output: one box for every frame, so that what does not move stays still");
    convert.add_flag(
        "--no-gl-commands", [&options](int64_t) { options.md2Output.glCommands = false; },
        "MD2 output: no GL command list (a count of 0)");
    convert.add_option("--skin-format", options.md2Output.skinFormat, "MD2 output: the skin written beside it")
        ->capture_default_str()
        ->check(CLI::IsMember(SkinFormatNames()));
    convert
        .add_option("--palette", options.md2Output.palette,
                    "MD2 output: a PCX (the game's colormap.pcx) whose palette the PCX skin maps to")
        ->check(CLI::ExistingFile);
    convert.add_option("--skin-name", options.md2Output.skinName,
                       "MD2 output: the skin name it stores, a path from the game's folder (models/NAME/skin.pcx)");
    convert.add_option("--engine", options.engine, "MD2 output: refused unless this game loads it")
        ->check(CLI::IsMember(ondo::EngineNames()));
}

} // namespace

void AddConvertCommand(CLI::App& app)
{
    auto options = std::make_shared<ConvertOptions>();
    CLI::App* convert = app.add_subcommand(
        "convert", "MD2 models to glTF 2.0, with every animation, the weapon and the skins; glTF to MD2");
    convert
        ->add_option("MODEL", options->inputs,
                     "An MD2 model (or a glTF for an MD2), or several models and folders to convert every model of")
        ->required();
    convert->add_option("-o,--output", options->output, "OUT.glb, OUT.gltf or OUT.md2 for one model, else a folder")
        ->required();
    convert->add_option("--skin", options->skin, "The model's skin (PCX, BMP, PNG, TGA, JPEG); else the lookup's");
    convert->add_option("--weapon", options->weapon, "A weapon that plays the model's frames (MD2)");
    convert->add_option("--weapon-skin", options->weaponSkin, "The weapon's skin; else the lookup's");
    convert->add_option("--scale", options->scale, "Scene units per model unit, as the viewer's")
        ->capture_default_str()
        ->check(FiniteRange(lowestScale, highestScale));
    AddFramesPerSecondOption(*convert, options->fps, "Frames a second of the animations whose table gives none");
    convert
        ->add_option("--sequences", options->sequencesFile,
                     "An animation table for every model, lines \"name start end [fps]\" (frames from 0)")
        ->check(CLI::ExistingFile);
    convert->add_flag("--split", options->split, "One file per animation: OUT-NAME.glb (for models of many frames)");
    convert->add_option("--format", options->format, "The files written into a folder")
        ->capture_default_str()
        ->check(CLI::IsMember(ExportFormatNames()));
    convert->add_flag("--quantize", options->gltfOutput.quantize,
                      "glTF output: positions and normals as 16- and 8-bit integers (KHR_mesh_quantization)");
    AddMD2Options(*convert, *options);
    AddGameOption(*convert);
    convert->callback([options] { FinishCommand(RunConvert(*options)); });
}
