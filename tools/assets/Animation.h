// The character's animation: 164 named poses in sequences (stand, run,
// attack, pain, jump, flip, salute, taunt, wave, point, death). The weapon
// follows the right hand through the first 147; in the last 17 the sword has
// fallen from the dying warrior's hand.
#pragma once

#include "tools/assets/Skeleton.h"

#include <string>
#include <vector>

namespace assets {

struct NamedPose {
    std::string name;
    Pose pose;
    // When not negative, the whole figure is moved up or down so that its
    // lowest point lies this far (file units) above the floor.
    double groundLift = -1;
};

constexpr int kModelFrameCount = 164;
constexpr int kWeaponFrameCount = 147;

std::vector<NamedPose> BuildAnimation();

// The standing guard that most sequences start and end in.
Pose GuardPose();

} // namespace assets
