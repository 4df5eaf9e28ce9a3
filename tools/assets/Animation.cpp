#include "tools/assets/Animation.h"

#include "tools/assets/Keyframes.h"

#include <cassert>
#include <cstdio>
#include <functional>

// The poses are tables: one line per joint group, as an animator reads them.
// clang-format off
namespace assets {
namespace {

constexpr Side R = kRight;
constexpr Side L = kLeft;

using Edit = std::function<void(Pose&)>;

void SetArm(Pose& p, Side s, double flex, double abduct, double twist, double elbow, double wristFlex = 0,
            double wristDev = 0, double wristTwist = 0, double curl = -1)
{
    p.Arm(s, kShoulderFlex) = flex;
    p.Arm(s, kShoulderAbduct) = abduct;
    p.Arm(s, kShoulderTwist) = twist;
    p.Arm(s, kElbow) = elbow;
    p.Arm(s, kWristFlex) = wristFlex;
    p.Arm(s, kWristDev) = wristDev;
    p.Arm(s, kWristTwist) = wristTwist;
    if (curl >= 0) p.Arm(s, kFingerCurl) = curl;
}

void SetLegAngles(Pose& p, Side s, double flex, double abduct, double knee, double ankle, double twist = 0)
{
    p.Leg(s, kLegIK) = 0;
    p.Leg(s, kHipFlex) = flex;
    p.Leg(s, kHipAbduct) = abduct;
    p.Leg(s, kHipTwist) = twist;
    p.Leg(s, kKnee) = knee;
    p.Leg(s, kAnkle) = ankle;
}

void SetFoot(Pose& p, Side s, double x, double out, double z, double pitch = 0, double yaw = 10)
{
    p.Leg(s, kLegIK) = 1;
    p.Leg(s, kFootX) = x;
    p.Leg(s, kFootY) = out;
    p.Leg(s, kFootZ) = z;
    p.Leg(s, kAnkle) = pitch;
    p.Leg(s, kFootYaw) = yaw;
}

Key K(double time, const Edit& edit)
{
    Pose p = GuardPose();
    edit(p);
    return {time, p};
}

std::string FrameName(const std::string& base, int number)
{
    char text[24];
    std::snprintf(text, sizeof text, "%s%02d", base.c_str(), number);
    return text;
}

void AddFrames(std::vector<NamedPose>& out, const std::string& base, int count,
               const std::function<Pose(int)>& poseAt, const std::vector<double>& lifts = {})
{
    for (int i = 0; i < count; ++i) {
        NamedPose frame{FrameName(base, i + 1), poseAt(i)};
        if (!lifts.empty()) frame.groundLift = lifts[i];
        out.push_back(frame);
    }
}

void AddKeyed(std::vector<NamedPose>& out, const std::string& base, int count, const std::vector<Key>& keys,
              const std::vector<double>& lifts = {})
{
    AddFrames(out, base, count, [&](int i) { return SampleKeys(keys, i); }, lifts);
}

// ---- stand: idle with breathing and a slow shift of weight ----
Pose Stand(int i)
{
    Pose p = GuardPose();
    double breath = SinDeg(360.0 * 2 * i / 40.0); // two breaths per loop
    double sway = SinDeg(360.0 * i / 40.0);
    p[kChestBend] -= 2.0 * breath;
    p[kSpineBend] += 0.6 * breath;
    p[kRootZ] += 0.15 * breath;
    p[kRootY] += 0.5 * sway;
    p[kRootRoll] += 1.2 * sway;
    p[kSpineSide] -= 1.5 * sway;
    p[kHeadTilt] -= 0.8 * sway;
    p[kHeadTurn] += 6 * SinDeg(360.0 * i / 40.0 + 60);
    p[kHeadNod] += 1.5 * breath;
    for (Side side : {R, L}) {
        p.Arm(side, kShoulderAbduct) += 1.5 * breath;
        p.Arm(side, kElbow) += 2 * breath;
    }
    p.Arm(R, kWristDev) += 4 * sway;
    p.Arm(R, kShoulderFlex) += 2 * SinDeg(360.0 * i / 40.0 + 120);
    return p;
}

// ---- run: six frames per stride, sword carried high ----
Pose Run(int i)
{
    // Right leg per frame: hip flex, knee, ankle; the left leg runs half a stride later.
    static const double leg[6][3] = {{12, 95, -5}, {48, 45, 5}, {30, 18, 0}, {-2, 30, -5}, {-28, 14, -25}, {-14, 65, -30}};
    Pose p = GuardPose();
    double phase = 360.0 * i / 6.0;
    p[kRootPitch] = 13;
    p[kRootYaw] = 7 * SinDeg(phase + 60);
    p[kChestTwist] = -15 * SinDeg(phase + 60);
    p[kChestBend] = 2;
    p[kHeadNod] = -10;
    p[kHeadTurn] = -0.5 * (p[kRootYaw] + p[kChestTwist]);
    for (Side side : {R, L}) {
        const double* l = leg[(i + (side == L ? 3 : 0)) % 6];
        SetLegAngles(p, side, l[0], 4, l[1], l[2]);
    }
    double swing = SinDeg(phase + 60); // +1 when the right leg is forward
    SetArm(p, R, 30 - 22 * swing, 16, -5, 75 + 10 * swing, 0, 5, -30, 100);
    SetArm(p, L, 10 + 40 * swing, 14, 10, 80 - 20 * swing, 0, 0, -10, 90);
    return p;
}

// ---- attack: a two-handed-style diagonal cut from high right ----
std::vector<Key> AttackKeys()
{
    auto stance = [](Pose& p, double rootZ) {
        SetFoot(p, R, 2.5, 1.5, 0, 0, 15);
        SetFoot(p, L, -2.5, 1.0, 0, 0, 20);
        p[kRootZ] = rootZ;
    };
    return {
        K(0, [](Pose&) {}),
        K(1.2, [&](Pose& p) { // wind-up: sword raised high, blade back over the shoulder
            stance(p, -0.8);
            p[kRootYaw] = -10; p[kChestTwist] = -18; p[kSpineTwist] = -6; p[kChestBend] = -8; p[kHeadNod] = -6;
            SetArm(p, R, 140, 25, 0, 35, 0, -20, -10, 100);
            SetArm(p, L, 40, 30, 0, 50, 0, 0, 0, 60);
        }),
        K(2.2, [&](Pose& p) {
            stance(p, -0.6);
            p[kRootYaw] = -14; p[kChestTwist] = -22; p[kSpineTwist] = -8; p[kChestBend] = -12; p[kHeadNod] = -8;
            SetArm(p, R, 160, 30, 0, 30, 0, -5, -10, 100);
            SetArm(p, L, 50, 35, 0, 45, 0, 0, 0, 60);
        }),
        K(3.2, [&](Pose& p) { // the cut, blade level and forward
            stance(p, -2.2);
            p[kRootYaw] = 6; p[kChestTwist] = 10; p[kSpineTwist] = 4; p[kRootPitch] = 10; p[kChestBend] = 6;
            SetArm(p, R, 80, 12, 10, 12, 0, -72, -10, 100);
            SetArm(p, L, 10, 40, 0, 30, 0, 0, 0, 60);
        }),
        K(4.2, [&](Pose& p) { // follow through low across the body
            stance(p, -3.2);
            p[kRootYaw] = 16; p[kChestTwist] = 24; p[kSpineTwist] = 10; p[kRootPitch] = 15; p[kChestBend] = 10;
            p[kHeadNod] = 8; p[kHeadTurn] = -10;
            SetArm(p, R, 30, -10, 30, 10, 0, -48, -20, 100);
            SetArm(p, L, -20, 45, 0, 30, 0, 0, 0, 60);
        }),
        K(5.2, [&](Pose& p) {
            stance(p, -2.8);
            p[kRootYaw] = 12; p[kChestTwist] = 18; p[kSpineTwist] = 8; p[kRootPitch] = 11; p[kChestBend] = 8;
            SetArm(p, R, 26, -4, 25, 20, 0, -42, -20, 100);
            SetArm(p, L, -10, 35, 0, 35, 0, 0, 0, 60);
        }),
        K(6.5, [&](Pose& p) { stance(p, -1.2); p[kChestTwist] = 5; }),
        K(7, [](Pose&) {}),
    };
}

// ---- pain: three reactions of four frames ----
std::vector<Key> PainChestKeys()
{
    return {
        K(0, [](Pose&) {}),
        K(1, [](Pose& p) { // struck in the chest: thrown back, arms flung out
            p[kRootX] = -1.5; p[kRootPitch] = -8; p[kChestBend] = -16; p[kHeadNod] = -24;
            SetFoot(p, R, -1.5, 1.0, 0, 0, 10);
            SetArm(p, R, 30, 45, -10, 60, 0, 20, -30, 100);
            SetArm(p, L, 10, 50, 0, 40, 0, 0, 0, 20);
        }),
        K(2, [](Pose& p) {
            p[kRootX] = -1.0; p[kRootPitch] = -3; p[kChestBend] = -8; p[kHeadNod] = -10;
            SetFoot(p, R, -1.5, 1.0, 0, 0, 10);
            SetArm(p, R, 22, 30, -8, 60, 0, 15, -30, 100);
            SetArm(p, L, 10, 30, 0, 30, 0, 0, 0, 40);
        }),
        K(3, [](Pose& p) { SetFoot(p, R, -0.5, 1.0, 0, 0, 10); }),
    };
}

std::vector<Key> PainGutKeys()
{
    return {
        K(0, [](Pose&) {}),
        K(1, [](Pose& p) { // struck in the belly: doubled over, hand to the wound
            p[kRootZ] = -2.5; p[kRootPitch] = 14; p[kSpineBend] = 16; p[kChestBend] = 14; p[kHeadNod] = 14;
            p[kRootX] = -0.8;
            SetArm(p, L, 45, 5, 45, 115, 20, 0, 0, 30);
            SetArm(p, R, 15, 25, -10, 40, 0, -5, -30, 100);
        }),
        K(2, [](Pose& p) {
            p[kRootZ] = -1.8; p[kRootPitch] = 10; p[kSpineBend] = 12; p[kChestBend] = 8; p[kHeadNod] = 6;
            SetArm(p, L, 40, 8, 40, 110, 20, 0, 0, 40);
            SetArm(p, R, 12, 22, -8, 45, 0, 0, -30, 100);
        }),
        K(3, [](Pose& p) { p[kRootZ] = -0.6; }),
    };
}

std::vector<Key> PainSideKeys()
{
    return {
        K(0, [](Pose&) {}),
        K(1, [](Pose& p) { // struck on the left: twisted round, head snapped aside
            p[kRootYaw] = -18; p[kSpineSide] = 14; p[kChestSide] = 10; p[kChestTwist] = -12;
            p[kHeadTilt] = -22; p[kHeadTurn] = -25; p[kRootY] = -1.2;
            SetFoot(p, L, 0.5, 2.5, 0, 0, 10);
            SetArm(p, L, 50, 55, 0, 90, 0, 0, 0, 60);
            SetArm(p, R, 25, 35, -10, 50, 0, 20, -30, 100);
        }),
        K(2, [](Pose& p) {
            p[kRootYaw] = -10; p[kSpineSide] = 8; p[kChestSide] = 5; p[kChestTwist] = -6;
            p[kHeadTilt] = -10; p[kHeadTurn] = -12; p[kRootY] = -0.8;
            SetFoot(p, L, 0.5, 2.5, 0, 0, 10);
            SetArm(p, L, 35, 35, 0, 70, 0, 0, 0, 60);
        }),
        K(3, [](Pose& p) { SetFoot(p, L, 0.2, 1.5, 0, 0, 10); }),
    };
}

// ---- jump: crouch, spring, tuck, land ----
std::vector<Key> JumpKeys()
{
    auto feet = [](Pose& p, double z, double pitch) {
        SetFoot(p, R, 0, 1.0, z, pitch, 10);
        SetFoot(p, L, 0, 1.0, z, pitch, 10);
    };
    return {
        K(0, [&](Pose& p) { // crouch, arms swung back
            feet(p, 0, 0);
            p[kRootZ] = -6.5; p[kRootX] = -1.5; p[kRootPitch] = 22; p[kChestBend] = 10; p[kHeadNod] = -18;
            SetArm(p, R, -35, 20, -5, 60, 0, 10, -30, 100);
            SetArm(p, L, -40, 20, 0, 30, 0, 0, 0, 60);
        }),
        K(1, [&](Pose& p) { // spring off the toes, arms thrown up
            feet(p, 2.2, -35);
            p[kRootZ] = 2.6; p[kRootPitch] = -2; p[kChestBend] = -8; p[kHeadNod] = -10;
            SetArm(p, R, 120, 25, 0, 60, 0, 10, -30, 100);
            SetArm(p, L, 140, 25, 0, 30, 0, 0, 0, 30);
        }),
        K(2, [&](Pose& p) { // top of the jump, knees tucked
            feet(p, 3.0, -15);
            p[kRootZ] = 8; p[kRootPitch] = 6; p[kHeadNod] = 5;
            SetArm(p, R, 35, 70, 0, 45, 0, 10, -30, 100);
            SetArm(p, L, 35, 75, 0, 35, 0, 0, 0, 40);
        }),
        K(3, [&](Pose& p) {
            feet(p, 2.5, -20);
            p[kRootZ] = 5.5; p[kRootPitch] = 4;
            SetArm(p, R, 35, 55, 0, 55, 0, 10, -30, 100);
            SetArm(p, L, 40, 60, 0, 40, 0, 0, 0, 40);
        }),
        K(4, [&](Pose& p) { // landing, knees absorbing
            feet(p, 0, 0);
            p[kRootZ] = -5.5; p[kRootX] = -1.0; p[kRootPitch] = 18; p[kChestBend] = 8; p[kHeadNod] = -12;
            SetArm(p, R, 35, 30, -5, 60, 0, 10, -30, 100);
            SetArm(p, L, 30, 40, 0, 40, 0, 0, 0, 50);
        }),
        K(5, [&](Pose& p) { p[kRootZ] = -1.2; p[kRootPitch] = 7; }),
    };
}

// ---- flip: a tucked back somersault ----
std::vector<Key> FlipKeys()
{
    auto tuck = [](Pose& p, double pitch) {
        p[kRootPitch] = pitch;
        SetLegAngles(p, R, 105, 8, 125, 20);
        SetLegAngles(p, L, 105, 8, 125, 20);
        SetArm(p, R, 70, 30, 0, 90, 0, 10, -30, 100);
        SetArm(p, L, 70, 30, 0, 100, 0, 0, 0, 90);
        p[kChestBend] = 18; p[kHeadNod] = 20;
    };
    auto crouch = [](Pose& p) {
        SetLegAngles(p, R, 62, 6, 105, -15);
        SetLegAngles(p, L, 62, 6, 105, -15);
        p[kRootPitch] = 28; p[kChestBend] = 6; p[kHeadNod] = -20;
    };
    return {
        K(0, [](Pose& p) { SetLegAngles(p, R, 8, 5, 8, 0); SetLegAngles(p, L, 8, 5, 8, 0); }),
        K(1, [&](Pose& p) {
            crouch(p);
            SetArm(p, R, -35, 20, 0, 50, 0, 10, -30, 100);
            SetArm(p, L, -40, 20, 0, 30, 0, 0, 0, 60);
        }),
        K(2, [&](Pose& p) { // launch, arms up, body arching back
            SetLegAngles(p, R, -5, 5, 5, -35);
            SetLegAngles(p, L, -5, 5, 5, -35);
            p[kRootPitch] = -18; p[kChestBend] = -12; p[kHeadNod] = -25;
            SetArm(p, R, 150, 25, 0, 30, 0, 10, -30, 100);
            SetArm(p, L, 160, 25, 0, 20, 0, 0, 0, 30);
        }),
        K(3, [&](Pose& p) { tuck(p, -75); }),
        K(4, [&](Pose& p) { tuck(p, -140); }),
        K(5, [&](Pose& p) { tuck(p, -205); }),
        K(6, [&](Pose& p) { tuck(p, -265); }),
        K(7, [&](Pose& p) { // opening out for the landing
            p[kRootPitch] = -320;
            SetLegAngles(p, R, 45, 6, 50, 0);
            SetLegAngles(p, L, 45, 6, 50, 0);
            SetArm(p, R, 90, 50, 0, 50, 0, 10, -30, 100);
            SetArm(p, L, 90, 50, 0, 40, 0, 0, 0, 50);
        }),
        K(8, [&](Pose& p) {
            crouch(p);
            p[kRootPitch] = -360 + 24;
            SetArm(p, R, 60, 45, 0, 50, 0, 10, -30, 100);
            SetArm(p, L, 60, 50, 0, 40, 0, 0, 0, 50);
        }),
        K(9, [&](Pose& p) {
            SetLegAngles(p, R, 35, 6, 55, -15);
            SetLegAngles(p, L, 35, 6, 55, -15);
            p[kRootPitch] = -360 + 14;
            SetArm(p, R, 35, 35, 0, 50, 0, 10, -30, 100);
            SetArm(p, L, 30, 40, 0, 40, 0, 0, 0, 50);
        }),
        K(10.5, [](Pose& p) {
            p[kRootPitch] = -360 + 3;
            SetLegAngles(p, R, 8, 5, 8, 0);
            SetLegAngles(p, L, 8, 5, 8, 0);
        }),
        K(11, [](Pose& p) {
            p[kRootPitch] = -360 + 3;
            SetLegAngles(p, R, 8, 5, 8, 0);
            SetLegAngles(p, L, 8, 5, 8, 0);
        }),
    };
}

// ---- salute: the sword raised before the face, then swept down ----
std::vector<Key> SaluteKeys()
{
    auto attention = [](Pose& p) {
        SetFoot(p, R, 0, 0.2, 0, 0, 12);
        SetFoot(p, L, 0, 0.2, 0, 0, 12);
        p[kRootZ] = 0; p[kRootPitch] = 0; p[kChestBend] = -4; p[kHeadNod] = -4;
        SetArm(p, L, -2, 6, 0, 8, 0, 0, 0, 70);
    };
    auto hiltAtChin = [&](Pose& p) {
        attention(p);
        SetArm(p, R, 46, -25, 43, 118, 21, -68, -40, 100);
    };
    return {
        K(0, [](Pose&) {}),
        K(1.5, [&](Pose& p) { attention(p); SetArm(p, R, 40, 0, 25, 100, 10, -30, -35, 100); }),
        K(3, hiltAtChin),
        K(4, [&](Pose& p) { hiltAtChin(p); p[kHeadNod] = 6; }),
        K(5, hiltAtChin),
        K(7, [&](Pose& p) { attention(p); SetArm(p, R, 18, 14, -51, 36, 38, -80, -33, 100); }),
        K(8.5, [&](Pose& p) { attention(p); SetArm(p, R, 18, 14, -51, 36, 38, -80, -33, 100); }),
        K(10, [](Pose&) {}),
    };
}

// ---- taunt: chest out and arms wide, then "come here" with the free hand ----
std::vector<Key> TauntKeys()
{
    auto wide = [](Pose& p) {
        p[kChestBend] = -10; p[kHeadNod] = -14; p[kHeadTilt] = 6;
        SetArm(p, R, 15, 60, -10, 30, 0, 25, -30, 100);
        SetArm(p, L, 15, 65, 0, 25, 0, 0, -40, 10);
    };
    auto beckon = [](Pose& p, bool curled) {
        p[kChestBend] = -4; p[kHeadNod] = -6; p[kHeadTilt] = 10; p[kRootYaw] = 8; p[kChestTwist] = 6;
        SetArm(p, L, curled ? 38 : 55, 28, 0, curled ? 108 : 25, curled ? 30 : -10, 0, -85, curled ? 100 : 0);
        if (curled) p[kHeadNod] -= 6;
        SetArm(p, R, 15, 22, -10, 45, 0, 5, -30, 100);
    };
    return {
        K(0, [](Pose&) {}),
        K(2, wide),
        K(4, [&](Pose& p) { wide(p); p[kHeadNod] = -6; }),
        K(5.5, [&](Pose& p) { beckon(p, false); }),
        K(7, [&](Pose& p) { beckon(p, true); }),
        K(8.5, [&](Pose& p) { beckon(p, false); }),
        K(10, [&](Pose& p) { beckon(p, true); }),
        K(11.5, [&](Pose& p) { beckon(p, false); p[kHeadNod] = 4; }),
        K(13, [&](Pose& p) { beckon(p, false); p[kHeadNod] = -8; }),
        K(15, [](Pose& p) { p[kHeadNod] = 2; }),
        K(16, [](Pose&) {}),
    };
}

// ---- wave: the free hand raised and waved ----
std::vector<Key> WaveKeys()
{
    auto raised = [](Pose& p, double swing) {
        p[kSpineSide] = -4; p[kHeadTilt] = 4; p[kHeadTurn] = 6;
        SetArm(p, L, 20, 100, -80, 80 + swing, 0, 0, -10, 5);
    };
    return {
        K(0, [](Pose&) {}),
        K(2, [&](Pose& p) { raised(p, 0); }),
        K(3, [&](Pose& p) { raised(p, -18); }),
        K(4, [&](Pose& p) { raised(p, 14); }),
        K(5, [&](Pose& p) { raised(p, -18); }),
        K(6, [&](Pose& p) { raised(p, 14); }),
        K(7, [&](Pose& p) { raised(p, -18); }),
        K(8, [&](Pose& p) { raised(p, 8); }),
        K(10, [](Pose&) {}),
    };
}

// ---- point: the free arm points ahead and to the left ----
std::vector<Key> PointKeys()
{
    auto pointing = [](Pose& p, double jab) {
        p[kRootYaw] = 8; p[kChestTwist] = 14; p[kHeadTurn] = 26; p[kHeadNod] = -3; p[kSpineSide] = -3;
        SetArm(p, L, 50, 62, -10, 6 + jab, 0, 0, -20, 18);
        SetArm(p, R, 10, 20, -5, 40, 0, 0, -30, 100);
    };
    return {
        K(0, [](Pose&) {}),
        K(2.5, [&](Pose& p) { pointing(p, 0); }),
        K(4, [&](Pose& p) { pointing(p, 18); }),
        K(5, [&](Pose& p) { pointing(p, 0); }),
        K(6.5, [&](Pose& p) { pointing(p, 18); }),
        K(7.5, [&](Pose& p) { pointing(p, 0); }),
        K(8.5, [&](Pose& p) { pointing(p, 0); }),
        K(11, [](Pose&) {}),
    };
}

// ---- death: struck down, to the knees, the sword lost, then a fall onto the back ----
std::vector<Key> DeathKeys()
{
    auto kneel = [](Pose& p) {
        SetLegAngles(p, R, -5, 8, 95, -50);
        SetLegAngles(p, L, 10, 8, 110, -50);
    };
    auto limpSword = [](Pose& p, double curl) { SetArm(p, R, 6, 20, -10, 15, 0, -14, -20, curl); };
    return {
        K(0, [](Pose&) {}),
        K(1, [](Pose& p) { // the blow: jerked upright and back
            p[kRootX] = -1.2; p[kRootPitch] = -8; p[kChestBend] = -18; p[kHeadNod] = -28;
            SetArm(p, R, 30, 45, -10, 50, 0, 20, -30, 100);
            SetArm(p, L, 25, 45, 0, 40, 0, 0, 0, 20);
            SetLegAngles(p, R, -8, 6, 10, 0);
            SetLegAngles(p, L, 8, 6, 8, 0);
        }),
        K(3, [](Pose& p) { // staggers, hand to the chest
            p[kRootPitch] = 10; p[kChestBend] = 12; p[kHeadNod] = 18; p[kSpineSide] = 4;
            SetArm(p, L, 50, 5, 50, 120, 10, 0, 0, 40);
            SetArm(p, R, 12, 22, -10, 25, 0, -20, -20, 100);
            SetLegAngles(p, R, 12, 6, 28, 0);
            SetLegAngles(p, L, -6, 6, 18, 0);
        }),
        K(5, [&](Pose& p) { // knees give way
            p[kRootPitch] = 12; p[kChestBend] = 14; p[kHeadNod] = 24;
            SetArm(p, L, 45, 8, 45, 115, 10, 0, 0, 40);
            limpSword(p, 100);
            SetLegAngles(p, R, 45, 8, 80, -20);
            SetLegAngles(p, L, 40, 8, 85, -20);
        }),
        K(7, [&](Pose& p) { // on the knees, sword tip on the floor
            kneel(p);
            p[kRootPitch] = 8; p[kChestBend] = 10; p[kHeadNod] = 30; p[kSpineSide] = 6;
            SetArm(p, L, 30, 10, 30, 90, 10, 0, 0, 40);
            limpSword(p, 100);
        }),
        K(9, [&](Pose& p) {
            kneel(p);
            p[kRootPitch] = 4; p[kChestBend] = 6; p[kHeadNod] = 34; p[kSpineSide] = 8; p[kHeadTilt] = 10;
            SetArm(p, L, 10, 12, 10, 40, 0, 0, 0, 40);
            limpSword(p, 80);
        }),
        K(11, [&](Pose& p) { // the grip fails
            kneel(p);
            p[kRootPitch] = -4; p[kChestBend] = 0; p[kHeadNod] = 20; p[kSpineSide] = 10; p[kHeadTilt] = 12;
            SetArm(p, L, 5, 14, 0, 25, 0, 0, 0, 30);
            SetArm(p, R, 5, 18, -10, 15, 0, -20, 0, 15);
        }),
        K(14, [&](Pose& p) { // topples backwards, turning towards its left
            p[kRootYaw] = 40; p[kRootPitch] = -35; p[kChestBend] = -8; p[kHeadNod] = -5;
            SetLegAngles(p, R, 10, 8, 70, -30);
            SetLegAngles(p, L, 20, 8, 80, -30);
            SetArm(p, L, 35, 40, 0, 30, 0, 0, 0, 20);
            SetArm(p, R, 40, 40, -10, 30, 0, 0, 0, 10);
        }),
        K(17, [&](Pose& p) {
            p[kRootYaw] = 80; p[kRootPitch] = -80; p[kRootY] = 4; p[kChestBend] = -4; p[kHeadNod] = -12;
            SetLegAngles(p, R, 20, 8, 40, -20);
            SetLegAngles(p, L, 30, 10, 55, -20);
            SetArm(p, L, 40, 50, 0, 35, 0, 0, 0, 20);
            SetArm(p, R, 45, 50, -10, 35, 0, 0, 0, 10);
        }),
        K(19, [&](Pose& p) { // flat on the back
            p[kRootYaw] = 88; p[kRootPitch] = -92; p[kRootY] = 4; p[kChestBend] = 4; p[kHeadNod] = 8; p[kHeadTurn] = 10;
            SetLegAngles(p, R, 12, 10, 14, -30);
            SetLegAngles(p, L, 22, 12, 30, -30);
            SetArm(p, L, 12, 48, 0, 25, 0, 0, 0, 20);
            SetArm(p, R, 15, 52, -10, 30, 0, 0, 0, 10);
        }),
        K(20.5, [&](Pose& p) { // a small rebound
            p[kRootYaw] = 89; p[kRootPitch] = -86; p[kRootY] = 4; p[kChestBend] = 8; p[kHeadNod] = 14; p[kHeadTurn] = 10;
            SetLegAngles(p, R, 16, 10, 20, -30);
            SetLegAngles(p, L, 26, 12, 36, -30);
            SetArm(p, L, 18, 50, 0, 30, 0, 0, 0, 20);
            SetArm(p, R, 20, 54, -10, 35, 0, 0, 0, 10);
        }),
        K(22, [&](Pose& p) {
            p[kRootYaw] = 90; p[kRootPitch] = -92; p[kRootY] = 4; p[kChestBend] = 2; p[kHeadNod] = 4; p[kHeadTurn] = 30;
            SetLegAngles(p, R, 10, 10, 10, -35);
            SetLegAngles(p, L, 20, 12, 26, -35);
            SetArm(p, L, 8, 48, 0, 22, 0, 0, 0, 20);
            SetArm(p, R, 10, 52, -10, 25, 0, 0, 0, 10);
        }),
        K(28, [&](Pose& p) {
            p[kRootYaw] = 90; p[kRootPitch] = -92; p[kRootY] = 4; p[kChestBend] = 2; p[kHeadNod] = 4; p[kHeadTurn] = 34;
            SetLegAngles(p, R, 10, 10, 10, -35);
            SetLegAngles(p, L, 18, 14, 22, -35);
            SetArm(p, L, 6, 48, 0, 20, 0, 0, 0, 20);
            SetArm(p, R, 8, 53, -10, 22, 0, 0, 0, 10);
        }),
    };
}

} // namespace

Pose GuardPose()
{
    Pose p;
    SetFoot(p, R, 0, 1.0, 0, 0, 10);
    SetFoot(p, L, 0, 1.0, 0, 0, 10);
    p[kRootZ] = -0.35;
    p[kRootPitch] = 3;
    p[kChestBend] = -2;
    p[kHeadNod] = -1;
    // Sword arm: forearm forward, the blade held up and angled outwards.
    SetArm(p, R, 16, 15, -5, 34, 0, -4, -22, 100);
    // Free arm relaxed, slightly away from the body.
    SetArm(p, L, 6, 10, 0, 18, 0, 0, -5, 55);
    return p;
}

std::vector<NamedPose> BuildAnimation()
{
    std::vector<NamedPose> out;
    AddFrames(out, "stand", 40, Stand);
    AddFrames(out, "run", 6, Run, {0.6, 1.6, 0, 0.6, 1.6, 0});
    AddKeyed(out, "attack", 8, AttackKeys());
    AddKeyed(out, "pain1", 4, PainChestKeys());
    AddKeyed(out, "pain2", 4, PainGutKeys());
    AddKeyed(out, "pain3", 4, PainSideKeys());
    AddKeyed(out, "jump", 6, JumpKeys());
    AddKeyed(out, "flip", 12, FlipKeys(), {0, 0, 2, 12, 17, 18, 15, 7, 0, 0, 0, 0});
    AddKeyed(out, "salute", 11, SaluteKeys());
    AddKeyed(out, "taunt", 17, TauntKeys());
    AddKeyed(out, "wave", 11, WaveKeys());
    AddKeyed(out, "point", 12, PointKeys());
    AddKeyed(out, "death", 29, DeathKeys(), std::vector<double>(29, 0.0));
    assert(out.size() == static_cast<size_t>(kModelFrameCount) && "the sequences must add up to the model's frame count");
    return out;
}

} // namespace assets
// clang-format on
