#include "tools/assets/Skeleton.h"

#include <algorithm>

namespace assets {
namespace {

struct BoneInfo {
    Bone parent;
    Vec3 pivot;
};

// Arms hang straight down at rest, legs stand straight; palms face the body.
const BoneInfo kBones[kBoneCount] = {
    {kBoneCount, {0, 0, 2.0}},    // pelvis
    {kPelvis, {0, 0, 5.5}},       // spine
    {kSpine, {0, 0, 10.0}},       // chest
    {kChest, {0, 0, 19.0}},       // head (neck pivot)
    {kChest, {0, -7.4, 16.0}},    // upper arm R
    {kUpperArmR, {0, -7.4, 7.0}}, // forearm R
    {kForearmR, {0, -7.4, -0.8}}, // hand R (wrist)
    {kHandR, {0, -7.4, -3.6}},    // fingers R (knuckles)
    {kChest, {0, 7.4, 16.0}},     // upper arm L
    {kUpperArmL, {0, 7.4, 7.0}},  {kForearmL, {0, 7.4, -0.8}}, {kHandL, {0, 7.4, -3.6}},
    {kPelvis, {0, -3.3, 1.0}},   // thigh R
    {kThighR, {0, -3.3, -10.0}}, // shin R (knee)
    {kShinR, {0, -3.3, -21.0}},  // foot R (ankle)
    {kPelvis, {0, 3.3, 1.0}},     {kThighL, {0, 3.3, -10.0}},  {kShinL, {0, 3.3, -21.0}},
};

// A ball joint given for the right side (twist about the limb first, then
// swing forward, then outward); the left side mirrors it, so the angles about
// X and Z change sign.
Mat3 BallJoint(Side side, double aboutX, double aboutY, double aboutZ)
{
    double sx = side == kLeft ? -aboutX : aboutX;
    double sz = side == kLeft ? -aboutZ : aboutZ;
    return RotX(sx) * RotY(aboutY) * RotZ(sz);
}

// Flex, deviation and twist of a wrist, mirrored like BallJoint.
Mat3 Wrist(Side side, double flex, double deviation, double twist)
{
    double sx = side == kLeft ? -flex : flex;
    double sz = side == kLeft ? -twist : twist;
    return RotZ(sz) * RotY(-deviation) * RotX(sx);
}

Mat3 TrunkRotation(double bend, double side, double twist) { return RotZ(twist) * RotY(bend) * RotX(-side); }

struct Solver {
    const Pose& pose;
    BoneTransforms world;
    Mat3 local[kBoneCount];

    void Place(Bone bone)
    {
        Bone parent = kBones[bone].parent;
        if (parent == kBoneCount) return;
        const Transform& p = world[parent];
        world[bone].rotation = p.rotation * local[bone];
        world[bone].offset = p.Apply(kBones[bone].pivot - kBones[parent].pivot);
    }

    void Arm(Side side, Bone upper)
    {
        auto a = [&](ArmChannel c) { return pose.Arm(side, c); };
        // Right side: outward is -Y, so abduction turns about X by a negative angle.
        local[upper] = BallJoint(side, -a(kShoulderAbduct), -a(kShoulderFlex), a(kShoulderTwist));
        local[upper + 1] = RotY(-a(kElbow));
        local[upper + 2] = Wrist(side, a(kWristFlex), a(kWristDev), a(kWristTwist));
        local[upper + 3] = RotX(side == kLeft ? -a(kFingerCurl) : a(kFingerCurl));
        for (int b = upper; b <= upper + 3; ++b) Place(static_cast<Bone>(b));
    }

    void LegFromAngles(Side side, Bone thigh)
    {
        auto l = [&](LegChannel c) { return pose.Leg(side, c); };
        local[thigh] = BallJoint(side, -l(kHipAbduct), -l(kHipFlex), l(kHipTwist));
        local[thigh + 1] = RotY(l(kKnee));
        local[thigh + 2] = RotY(-l(kAnkle));
        for (int b = thigh; b <= thigh + 2; ++b) Place(static_cast<Bone>(b));
    }

    // Two-bone IK: the knee bends forward (towards the foot's heading) so the
    // ankle reaches its target; the foot keeps its own world orientation.
    void LegFromTarget(Side side, Bone thigh)
    {
        auto l = [&](LegChannel c) { return pose.Leg(side, c); };
        Bone shin = static_cast<Bone>(thigh + 1), foot = static_cast<Bone>(thigh + 2);
        double outward = side == kRight ? -1.0 : 1.0;
        Vec3 target = kBones[foot].pivot + Vec3{l(kFootX), outward * l(kFootY), l(kFootZ)};
        Vec3 hip = world[kPelvis].Apply(kBones[thigh].pivot - kBones[kPelvis].pivot);
        double upper = Length(kBones[thigh].pivot - kBones[shin].pivot);
        double lower = Length(kBones[shin].pivot - kBones[foot].pivot);

        Vec3 toTarget = target - hip;
        double reach = Length(toTarget);
        double maxReach = (upper + lower) * 0.9995;
        if (reach > maxReach) reach = maxReach;
        Vec3 along = Normalize(toTarget);

        double footYaw = pose[kRootYaw] + (side == kRight ? -l(kFootYaw) : l(kFootYaw));
        Vec3 heading = RotZ(footYaw) * Vec3{1, 0, 0};
        Vec3 bendDir = Normalize(heading - along * Dot(heading, along));

        double cosHip = (upper * upper + reach * reach - lower * lower) / (2 * upper * reach);
        double sinHip = std::sqrt(std::max(0.0, 1 - cosHip * cosHip));
        Vec3 thighDir = along * cosHip + bendDir * sinHip;
        Vec3 kneePos = hip + thighDir * upper;
        Vec3 shinDir = Normalize(hip + along * reach - kneePos);

        // Bone frames: local -Z along the bone, local +X towards the bend.
        auto frame = [](Vec3 down, Vec3 front) {
            Vec3 z = -down;
            Vec3 x = Normalize(front - z * Dot(front, z));
            return Mat3::FromColumns(x, Cross(z, x), z);
        };
        Mat3 thighWorld = frame(thighDir, bendDir);
        Mat3 shinWorld = frame(shinDir, heading);
        Mat3 footWorld = RotZ(footYaw) * RotY(-l(kAnkle));

        world[thigh] = {thighWorld, hip};
        world[shin] = {shinWorld, kneePos};
        world[foot] = {footWorld, kneePos + shinDir * lower};
    }
};

} // namespace

Vec3 RestPivot(Bone bone) { return kBones[bone].pivot; }
Bone ParentOf(Bone bone) { return kBones[bone].parent; }

BoneTransforms SolvePose(const Pose& pose)
{
    Solver s{pose, {}, {}};
    s.world[kPelvis].rotation = RotZ(pose[kRootYaw]) * RotY(pose[kRootPitch]) * RotX(-pose[kRootRoll]);
    s.world[kPelvis].offset = kBones[kPelvis].pivot + Vec3{pose[kRootX], pose[kRootY], pose[kRootZ]};

    s.local[kSpine] = TrunkRotation(pose[kSpineBend], pose[kSpineSide], pose[kSpineTwist]);
    s.local[kChest] = TrunkRotation(pose[kChestBend], pose[kChestSide], pose[kChestTwist]);
    s.local[kHead] = TrunkRotation(pose[kHeadNod], pose[kHeadTilt], pose[kHeadTurn]);
    s.Place(kSpine);
    s.Place(kChest);
    s.Place(kHead);
    s.Arm(kRight, kUpperArmR);
    s.Arm(kLeft, kUpperArmL);
    for (Side side : {kRight, kLeft}) {
        Bone thigh = side == kRight ? kThighR : kThighL;
        if (pose.Leg(side, kLegIK) >= 0.5) s.LegFromTarget(side, thigh);
        else s.LegFromAngles(side, thigh);
    }
    return s.world;
}

} // namespace assets
