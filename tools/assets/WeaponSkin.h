// The sword's skin: polished blade with a fuller and bright edges, a wooden
// grip bound in leather, brass guard and pommel; 256 x 256, 8-bit.
#pragma once

#include "tools/assets/Paint.h"
#include "tools/assets/Weapon.h"

namespace assets {

const std::array<Material, kMaterials>& WeaponMaterials();

formats::PcxImage BuildWeaponSkin(const Sword& sword);

} // namespace assets
