// Draws the viewer's start-up scene with the software renderer: floor with
// the mirrored models under it, the model's planar shadow, weapon and model,
// decoded from MD2 data the way the loader decodes them.
#pragma once

#include "tools/assets/preview/Raster.h"
#include "tools/formats/Formats.h"

namespace preview {

// A frame as the loader sees it: positions in scene units (Y up) and normals.
struct SceneMesh {
    std::vector<DrawVertex> vertices;
    std::vector<std::array<int, 3>> triangles;
};

SceneMesh DecodeFrame(const formats::MD2File& model, size_t frame, double scale = 0.03);

Texture TextureFromIndexed(const formats::PcxImage& image);
Texture TextureFromRgb(const formats::PcxImage& image);

struct SceneInput {
    const formats::MD2File* model = nullptr;
    const formats::MD2File* weapon = nullptr; // drawn in frames it has
    const Texture* modelSkin = nullptr;
    const Texture* weaponSkin = nullptr;
    const Texture* floor = nullptr;
    bool floorOn = true;
};

void DrawScene(Raster& raster, const SceneInput& input, size_t frame);

} // namespace preview
