// Poses over time: keyframes interpolated channel by channel with
// Catmull-Rom splines, either once through or as a loop.
#pragma once

#include "tools/assets/Skeleton.h"

#include <vector>

namespace assets {

struct Key {
    double time; // in frames from the sequence's start
    Pose pose;
};

// The pose at `time`. Without `loopLength` the first and last keys hold
// beyond the ends; with it, the keys repeat every loopLength frames.
Pose SampleKeys(const std::vector<Key>& keys, double time, double loopLength = 0);

} // namespace assets
