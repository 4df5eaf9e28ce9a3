// The character's skin: 256 x 256, 8-bit with its own palette, painted part
// by part into the rectangles of the character's skin map.
#pragma once

#include "tools/assets/Character.h"
#include "tools/assets/Paint.h"

namespace assets {

enum ModelMaterial {
    kSteel,
    kDarkSteel,
    kGold,
    kRedCloth,
    kBlueCloth,
    kLeather,
    kDarkLeather,
    kSkin,
    kHair,
    kEyeWhite,
    kIris,
    kInk,
    kLips,
    kMail,
    kLinen,
    kGem,
};

const std::array<Material, kMaterials>& ModelMaterials();

Canvas PaintModelSkin(const Character& character);

formats::PcxImage BuildModelSkin(const Character& character);

} // namespace assets
