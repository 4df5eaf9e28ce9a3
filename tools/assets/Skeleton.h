// The character's skeleton: bones with rest pivots, a pose as a flat list of
// named joint channels, and the forward kinematics (with two-bone leg IK)
// that turns a pose into one world transform per bone.
#pragma once

#include "tools/assets/DetMath.h"

#include <array>

namespace assets {

// clang-format off
enum Bone {
    kPelvis, kSpine, kChest, kHead,
    kUpperArmR, kForearmR, kHandR, kFingersR,
    kUpperArmL, kForearmL, kHandL, kFingersL,
    kThighR, kShinR, kFootR,
    kThighL, kShinL, kFootL,
    kBoneCount
};
// clang-format on

enum Side { kRight = 0, kLeft = 1 };

// Per-arm channels, added to ArmBase(side). Angles in degrees, signed for
// either side alike: flex raises the arm forward, abduct raises it outward,
// twist turns it inward about its own axis.
enum ArmChannel {
    kShoulderFlex,
    kShoulderAbduct,
    kShoulderTwist,
    kElbow,
    kWristFlex,  // bends the hand towards the palm
    kWristDev,   // tilts the hand towards the thumb (forward when hanging)
    kWristTwist, // pronation: the palm turns backwards
    kFingerCurl, // 0 open hand, about 100 a fist
    kArmChannelCount
};

// Per-leg channels, added to LegBase(side). With kLegIK >= 0.5 the hip and
// knee follow from the foot target (kFootX/Y/Z: offset of the ankle from its
// rest place, Y positive outwards) and kAnkle/kFootYaw set the foot's own
// pitch (toes up) and turn (toes out) in the world; otherwise the angles apply.
enum LegChannel {
    kHipFlex,
    kHipAbduct,
    kHipTwist,
    kKnee,
    kAnkle,
    kFootX,
    kFootY,
    kFootZ,
    kFootYaw,
    kLegIK,
    kLegChannelCount
};

enum Channel {
    kRootX,
    kRootY,
    kRootZ, // pelvis offset, file units
    kRootPitch,
    kRootRoll,
    kRootYaw, // forward lean, lean to the left, turn to the left
    kSpineBend,
    kSpineSide,
    kSpineTwist,
    kChestBend,
    kChestSide,
    kChestTwist,
    kHeadNod,
    kHeadTurn,
    kHeadTilt,
    kArmsBase,
    kLegsBase = kArmsBase + 2 * kArmChannelCount,
    kChannelCount = kLegsBase + 2 * kLegChannelCount
};

constexpr int ArmBase(Side side) { return kArmsBase + side * kArmChannelCount; }
constexpr int LegBase(Side side) { return kLegsBase + side * kLegChannelCount; }

struct Pose {
    std::array<double, kChannelCount> value{};

    double& operator[](int channel) { return value[channel]; }
    double operator[](int channel) const { return value[channel]; }
    double& Arm(Side side, ArmChannel c) { return value[ArmBase(side) + c]; }
    double& Leg(Side side, LegChannel c) { return value[LegBase(side) + c]; }
    double Arm(Side side, ArmChannel c) const { return value[ArmBase(side) + c]; }
    double Leg(Side side, LegChannel c) const { return value[LegBase(side) + c]; }
};

// Rest pivots in file units (X forward, Y to the character's left, Z up).
Vec3 RestPivot(Bone bone);
Bone ParentOf(Bone bone); // kBoneCount for the root

// World transforms of all bones; a rest-pose point p attached to bone b
// moves to world[b].Apply(p - RestPivot(b)).
using BoneTransforms = std::array<Transform, kBoneCount>;

BoneTransforms SolvePose(const Pose& pose);

// Where a rest-pose point attached to a bone goes.
inline Vec3 Deform(const BoneTransforms& bones, Bone bone, Vec3 restPoint)
{
    return bones[bone].Apply(restPoint - RestPivot(bone));
}

} // namespace assets
