// One conversion of md2stage-cli convert: a model, its skin, optionally a
// weapon and its skin, to a file of an export format, or to one file per
// animation. Inputs are checked before anything is written; every file is
// written whole or not at all.
#pragma once

#include <string>
#include <vector>

#include "export/GltfInput.h"
#include "export/GltfWriteOptions.h"
#include "export/MD2WriteOptions.h"
#include "export/ViewerModel.h"

namespace ondo {
class SkinLookup;
}

struct ConversionRequest {
    std::string model;
    std::string skin;   // empty: the skin lookup finds it, if it can
    std::string weapon; // empty: no weapon
    std::string weaponSkin;
    std::string output; // its ending picks the format (ExportFormats.h)
    float scale = kViewerScale;
    float fps = 10.0f;                  // of the animations whose table gives none
    std::string animationTable;         // a table in the .anm form for the model; empty: the one it has, if any
    bool split = false;                 // one file per animation, named after the output and the animation
    ondo::SkinLookup* lookup = nullptr; // shared by the conversions of a batch; null: one of its own
    GltfInputOptions gltfInput;         // for a .glb or .gltf model (its fps is the request's)
    MD2WriteOptions md2Output;          // for an .md2 output (its scale is the request's)
    GltfWriteOptions gltfOutput;        // for a .glb or .gltf output
    std::string engine;                 // an .md2 output the engine of this name does not load is refused
    unsigned threads = 1;               // that the conversion of a large model may use
};

struct FileMessage {
    std::string file;
    std::string text;
};

struct ConversionResult {
    bool converted = false;
    FileMessage refusal; // the input refused and why, when not converted
    std::vector<FileMessage> warnings;
    std::vector<std::string> outputs; // the files written
};

// Frames beyond this many as morph targets are more than common glTF viewers accept.
const uint32_t kCommonMorphTargetLimit = 256;

ConversionResult Convert(const ConversionRequest& request);

// The file of an animation beside the output: OUT-NAME.glb, with -2, -3, ...
// for a name that comes again; characters a file name may not hold become '_'.
std::string SplitOutputPath(const std::string& output, const std::string& sequenceName,
                            std::vector<std::string>& usedNames);
