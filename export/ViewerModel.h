// A model as the viewer loads and plays it: at the viewer's scale, with the
// loader's reason when it does not load, and the ranges the viewer's A key
// walks. md2stage-cli info reports them; an export carries them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ondo/md2/MD2Model.h"
#include "scene/SceneSetup.h"

// Scale of the viewer (scene units per file unit).
const float kViewerScale = sceneModelScale;

// Loads the file as the viewer does; false with the reason it does not load.
bool LoadModelFile(const std::string& path, float scale, ondo::MD2Model& model, std::string& failure);

// A range the A key selects: index -1 is all frames, "[All]".
struct SequenceRow {
    int32_t index = -1;
    std::string name;
    uint32_t first = 0;
    uint32_t last = 0;
    uint32_t frames = 0;
};

// The sequences as the A key walks them from the start: all frames, then each
// sequence in order (then all frames again).
std::vector<SequenceRow> ViewerSequences(const ondo::MD2Model& model);
