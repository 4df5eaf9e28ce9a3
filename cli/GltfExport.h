// The glTF 2.0 asset of a model and its weapon: one node and mesh each,
// every carried frame a morph target, one animation per range, and each
// skin embedded as PNG in a material of its model. Positions are the
// loader's (scene units, Y up, as the viewer draws them).
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "cli/GltfAnimation.h"
#include "cli/GltfMesh.h"
#include "cli/SkinImage.h"
#include "ondo/md2/MD2Model.h"

struct ExportedModel {
    const ondo::MD2Model* model = nullptr; // null: none (for the weapon)
    std::string name;                      // of its node, mesh and material
    const SkinImage* skin = nullptr;       // null: untextured
};

struct GltfScene {
    ExportedModel model;
    ExportedModel weapon;
    FrameRange frames;                      // the model's frames carried; the first is the base
    std::vector<AnimationRange> animations; // each within frames
    float fps = 10.0f;
};

// The name of the animation over all frames, as the viewer's overlay names it.
extern const char* const kAllFramesName;

// The animations the viewer plays, in the order its A key selects them: all
// frames, then each sequence, named as the overlay names them.
std::vector<AnimationRange> ViewerAnimations(const ondo::MD2Model& model);

// Why the model cannot become a glTF mesh; empty when it can.
std::string ExportRefusal(const ondo::MD2Model& model);

// The weapon's frames carried with the model's range: the same frame numbers,
// as far as the weapon has them. False when it has none of them.
bool WeaponFrames(const ondo::MD2Model& weapon, FrameRange modelFrames, FrameRange& weaponFrames);

enum class GltfContainer { Binary, Text };

// .gltf is text (JSON with the buffer embedded); anything else GLB.
GltfContainer ContainerForPath(const std::string& path);

// The bytes of the asset's buffer: every carried frame's vertices, the
// animations' keys and the skins.
uint64_t GltfBufferBytes(const GltfScene& scene);

// Writes the asset; false with the reason when its buffer would exceed 1 GiB
// or the stream fails. Both models must pass ExportRefusal.
bool WriteGltf(const GltfScene& scene, GltfContainer container, std::ostream& out, std::string& error);
