// The default character: an armoured warrior built from lofted parts on the
// skeleton, and the map of where each part lies on the 256 x 256 skin.
#pragma once

#include "tools/assets/Mesh.h"

#include <vector>

namespace assets {

enum Part {
    kPartHead,
    kPartTorso,
    kPartArmR,
    kPartArmL,
    kPartHandR,
    kPartHandL,
    kPartLegR,
    kPartLegL,
    kPartFootR,
    kPartFootL,
    kPartPadR,
    kPartPadL,
    kPartCount
};

// Where a part is painted: its skin rectangle, and the texture row (0 at the
// rectangle's top, 1 at its bottom) of each ring, caps first and last.
struct PartMap {
    SkinRect rect{};
    int columns = 0;          // segments round the part; u = j / columns
    std::vector<double> rows; // start cap, rings..., end cap
};

struct Character {
    Mesh mesh;
    PartMap parts[kPartCount];
};

constexpr int kSkinSize = 256;

Character BuildCharacter();

} // namespace assets
