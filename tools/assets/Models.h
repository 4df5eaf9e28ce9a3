// The default model and weapon as MD2 data: the character's mesh and the
// sword posed through every frame of the animation.
#pragma once

#include "tools/formats/Formats.h"

namespace assets {

// Frame 0 of the model spans exactly these heights in file units, so that
// at the viewer's scale of 0.03 it stands on the start-up floor.
constexpr double kFrame0Bottom = -24.0;
constexpr double kFrame0Top = 0.82 / 0.03;

struct Models {
    formats::MD2File model;
    formats::MD2File weapon;
};

Models BuildModels();

} // namespace assets
