// The default weapon: a longsword gripped in the character's right fist,
// with the map of its parts on the 256 x 256 weapon skin.
#pragma once

#include "tools/assets/Character.h"

namespace assets {

// Rows of the sword's main part (pommel, grip, blade) on its skin.
struct SwordMap {
    PartMap body;                              // pommel, grip and blade in one piece, pommel end first
    PartMap guard;                             // the cross-guard, from its upper to its lower tip
    int gripFirstRing = 0, bladeFirstRing = 0; // ring indices where grip and blade begin
};

struct Sword {
    Mesh mesh; // rest positions in the character's rest pose, all on the right hand
    SwordMap map;
};

Sword BuildSword();

} // namespace assets
