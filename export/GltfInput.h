// glTF 2.0 input: a .glb or .gltf file (also inside an archive) read into
// the export model as an MD2 holds it. Every triangle primitive of the
// default scene's nodes, placed by its world transform, is one mesh; each
// animation is a run of frames sampled at a frame rate from its first key to
// its last, with node animation, morph target weights and skins evaluated as
// glTF 2.0 defines them; a file without animations gives one frame. Frames
// are named after their animation and a number (run01, run02, ...). Axes
// and units stay glTF's (x left, y up, z front), as the export model holds
// them. A glTF md2stage wrote of an MD2 carries what the MD2 held (each
// frame's scale and translate, the MD2 vertex of each glTF vertex, the
// texels of each corner and the frames' own names): its frames are then
// its morph targets, each as it was, all of them or those the animations
// --animation names show in turn, unless --mesh asks for another mesh or
// the positions no longer fit the frames' steps (edited since). Sampled or
// not, an animation of such a glTF ends on the key of its last frame: the
// key after it only holds that frame.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "export/ExportModel.h"

struct GltfInputOptions {
    std::string mesh;                    // the one mesh or node of this name; empty: every one
    std::vector<std::string> animations; // these, in this order; empty: every animation
    float fps = 10.0f;                   // frames a second the animations are sampled at
    float scale = 0.03f;                 // glTF units per MD2 unit, for the MD2 frames a glTF carries
    unsigned threads = 1;                // that the frames of a large model are built on
};

// The file ends in .glb or .gltf, in any case.
bool IsGltfPath(const std::string& path);

// Reads the file; false with the reason. External buffers and images are
// read only from beside the file (no absolute path, no "..", no scheme but
// data:). Warnings tell what was left out.
bool ReadGltfModel(const std::string& path, const GltfInputOptions& options, ExportModel& model,
                   std::vector<std::string>& warnings, std::string& error);

// The same from the bytes of a file in the folder (which external
// resources are read from; empty: none are).
bool ReadGltfBytes(const std::vector<uint8_t>& bytes, const std::string& folder, const std::string& name,
                   const GltfInputOptions& options, ExportModel& model, std::vector<std::string>& warnings,
                   std::string& error);
