#include "tools/assets/Character.h"

namespace assets {
namespace {

// One ring of a part that runs along a straight axis: `along` is the position
// on the axis, (offsetU, offsetV) shifts the ring off it.
struct AxisRing {
    double along;
    double radiusU, radiusV;
    double offsetU, offsetV;
    Bone bone;
    Bone blendBone;
    double blend;
};

struct AxisFrame {
    Vec3 origin; // the point at along = 0
    Vec3 axis;   // unit, direction of increasing `along`
    Vec3 u, v;   // section axes
};

// Texture rows from the arc length of the profile at the section's front
// point, so that the skin is not stretched along the part.
std::vector<double> RowsFromProfile(const std::vector<Vec3>& profile)
{
    std::vector<double> rows{0};
    for (size_t i = 1; i < profile.size(); ++i) rows.push_back(rows.back() + Length(profile[i] - profile[i - 1]));
    for (double& r : rows) r /= rows.back();
    return rows;
}

// Builds a loft along an axis; `section` gives each ring's unit shape.
LoftVertices AddAxisPart(Character& c, Part part, const AxisFrame& f, const std::vector<AxisRing>& axisRings,
                         double startCap, double endCap, const std::vector<Vec2>& unitSection, SkinRect rect)
{
    Loft loft;
    loft.skin = rect;
    std::vector<Vec3> profile;
    auto onAxis = [&](double along) { return f.origin + f.axis * along; };
    profile.push_back(onAxis(startCap));
    for (const AxisRing& s : axisRings) {
        Ring ring;
        ring.centre = onAxis(s.along) + f.u * s.offsetU + f.v * s.offsetV;
        ring.u = f.u;
        ring.v = f.v;
        for (const Vec2& p : unitSection) ring.points.push_back({p.x * s.radiusU, p.y * s.radiusV});
        ring.influence = {s.bone, s.blendBone, s.blend};
        profile.push_back(ring.centre + f.u * s.radiusU);
        loft.rings.push_back(ring);
    }
    profile.push_back(onAxis(endCap));
    std::vector<double> rows = RowsFromProfile(profile);
    for (size_t i = 0; i < loft.rings.size(); ++i) loft.rings[i].t = rows[i + 1];
    loft.startCap = profile.front();
    loft.endCap = profile.back();
    loft.capT[0] = 0;
    loft.capT[1] = 1;

    PartMap& map = c.parts[part];
    map.rect = rect;
    map.columns = static_cast<int>(unitSection.size());
    map.rows = rows;
    return c.mesh.AddLoft(loft);
}

// The right or the left one of a pair of bones or parts.
template <typename T>
T OfSide(Side side, T right, T left)
{
    return side == kRight ? right : left;
}

// The sign of the direction away from the body (-Y on the right).
double Outwards(Side side) { return side == kRight ? -1 : 1; }

const Vec3 kDown{0, 0, -1};
const Vec3 kForward{1, 0, 0};
const Vec3 kUp{0, 0, 1};

// A limb's frame at the height of its bone's rest pivot, with v pointing away
// from the body.
AxisFrame LimbFrame(Side side, Bone bone, Vec3 axis, Vec3 u)
{
    return {{0, RestPivot(bone).y, 0}, axis, u, {0, Outwards(side), 0}};
}

// ---- skin layout (texels) ----
constexpr SkinRect kHeadRect{0, 0, 128, 80};
constexpr SkinRect kTorsoRect{128, 0, 128, 104};
constexpr SkinRect kArmRect[2] = {{0, 80, 48, 96}, {48, 80, 48, 96}};
constexpr SkinRect kHandRect[2] = {{96, 80, 32, 40}, {96, 120, 32, 40}};
constexpr SkinRect kLegRect[2] = {{128, 104, 64, 112}, {192, 104, 64, 112}};
constexpr SkinRect kFootRect[2] = {{0, 176, 48, 40}, {48, 176, 48, 40}};
constexpr SkinRect kPadRect[2] = {{0, 216, 56, 40}, {56, 216, 56, 40}};

void AddHead(Character& c)
{
    AxisFrame f{{0, 0, 0}, {0, 0, -1}, {1, 0, 0}, {0, 1, 0}};
    // Listed from the crown down; `along` is -Z.
    std::vector<AxisRing> rings = {
        {-26.7, 3.1, 3.0, 0.0, 0, kHead, kHead, 0},    // helmet dome
        {-25.4, 3.9, 3.8, 0.0, 0, kHead, kHead, 0},    // helmet rim
        {-24.3, 3.5, 3.35, 0.25, 0, kHead, kHead, 0},  // brow
        {-22.6, 3.35, 3.2, 0.3, 0, kHead, kHead, 0},   // nose and cheekbones
        {-20.7, 2.8, 2.7, 0.45, 0, kHead, kHead, 0},   // jaw
        {-18.6, 2.2, 2.3, 0.0, 0, kHead, kChest, 0.4}, // neck
    };
    LoftVertices v = AddAxisPart(c, kPartHead, f, rings, -27.8, -17.6, EllipseSection(8, 1, 1), kHeadRect);
    // The section's front point (index 4) makes brow, nose and chin.
    auto& verts = c.mesh.Vertices();
    verts[v.rings[2][4]].rest.x += 0.25;
    verts[v.rings[3][4]].rest.x += 1.15;
    verts[v.rings[4][4]].rest.x += 0.6;
}

void AddTorso(Character& c)
{
    AxisFrame f{{0, 0, 0}, {0, 0, -1}, {1, 0, 0}, {0, 1, 0}};
    std::vector<AxisRing> rings = {
        {-17.3, 3.3, 5.9, -0.2, 0, kChest, kChest, 0}, // shoulder line
        {-14.0, 4.5, 6.3, 0.35, 0, kChest, kChest, 0}, // breastplate
        {-10.0, 4.2, 5.7, 0.25, 0, kChest, kSpine, 0.45}, {-6.0, 3.55, 5.0, 0.0, 0, kSpine, kPelvis, 0.5}, // belt
        {-3.0, 4.0, 5.9, 0.0, 0, kPelvis, kPelvis, 0},                                                     // hips
        {2.2, 5.0, 6.9, 0.0, 0, kPelvis, kPelvis, 0}, // hem of the tabard
    };
    LoftVertices v = AddAxisPart(c, kPartTorso, f, rings, -18.6, -0.4, EllipseSection(8, 1, 1), kTorsoRect);
    auto& verts = c.mesh.Vertices();
    verts[v.rings[1][4]].rest.x += 0.5; // ridge of the breastplate
    verts[v.rings[2][4]].rest.x += 0.3;
    // The hem of the tabard partly follows the thighs, so a raised knee lifts
    // the cloth in front of it instead of passing through.
    const double follow[8] = {0, 0.4, 0.25, 0.45, 0, 0.45, 0.25, 0.4};
    for (int j = 0; j < 8; ++j) {
        MeshVertex& hem = verts[v.rings[5][j]];
        hem.influence = {kPelvis, j < 4 ? kThighR : kThighL, follow[j]};
    }
}

void AddArm(Character& c, Side side)
{
    Bone upper = OfSide(side, kUpperArmR, kUpperArmL);
    Bone fore = static_cast<Bone>(upper + 1);
    std::vector<AxisRing> rings = {
        {-16.8, 2.45, 2.35, 0, 0, upper, upper, 0},   // deltoid
        {-12.2, 2.25, 2.1, 0, 0, upper, upper, 0},    // biceps
        {-7.0, 2.1, 2.05, -0.4, 0, upper, fore, 0.5}, // elbow cop
        {-3.6, 2.3, 2.1, 0, 0, fore, fore, 0},        // top of the bracer
        {0.3, 1.55, 1.5, 0, 0, fore, fore, 0},        // wrist
    };
    AddAxisPart(c, OfSide(side, kPartArmR, kPartArmL), LimbFrame(side, upper, kDown, kForward), rings, -18.4, 1.3,
                EllipseSection(6, 1, 1), kArmRect[side]);
}

void AddHand(Character& c, Side side)
{
    Bone hand = OfSide(side, kHandR, kHandL);
    Bone fingers = static_cast<Bone>(hand + 1);
    std::vector<AxisRing> rings = {
        {0.7, 1.45, 1.1, 0, 0, hand, hand, 0},        // cuff
        {2.3, 1.75, 1.05, 0.1, 0, hand, hand, 0},     // palm
        {3.7, 1.7, 0.95, 0.1, 0, hand, fingers, 0.5}, // knuckles
        {5.3, 1.5, 0.8, 0.1, 0, fingers, fingers, 0},
    };
    AddAxisPart(c, OfSide(side, kPartHandR, kPartHandL), LimbFrame(side, hand, kDown, kForward), rings, -0.2, 6.1,
                BoxSection(1, 1), kHandRect[side]);
}

void AddLeg(Character& c, Side side)
{
    Bone thigh = OfSide(side, kThighR, kThighL);
    Bone shin = static_cast<Bone>(thigh + 1);
    std::vector<AxisRing> rings = {
        {-2.0, 3.1, 2.75, 0, -0.15, thigh, thigh, 0}, {3.5, 3.05, 2.7, 0, 0.1, thigh, thigh, 0},
        {10.0, 2.6, 2.45, 0.35, 0, thigh, shin, 0.5}, // knee cop
        {13.8, 2.5, 2.25, -0.2, 0, shin, shin, 0},    // calf
        {20.3, 1.75, 1.65, 0, 0, shin, shin, 0},      // ankle, inside the boot
    };
    AddAxisPart(c, OfSide(side, kPartLegR, kPartLegL), LimbFrame(side, thigh, kDown, kForward), rings, -3.6, 21.3,
                EllipseSection(6, 1, 1), kLegRect[side]);
}

void AddFoot(Character& c, Side side)
{
    Bone foot = OfSide(side, kFootR, kFootL);
    std::vector<AxisRing> rings = {
        {-2.2, 1.7, 1.6, -22.3, 0, foot, foot, 0},   // heel
        {0.4, 2.2, 1.9, -21.8, 0.05, foot, foot, 0}, // boot shaft at the ankle
        {3.0, 1.4, 1.9, -22.6, 0.1, foot, foot, 0},  // instep
        {5.3, 0.9, 1.65, -23.1, 0.1, foot, foot, 0}, // toe cap
    };
    // Runs from heel to toe; u is up, so the section's front is the instep.
    AxisFrame f = LimbFrame(side, foot, kForward, kUp);
    LoftVertices v =
        AddAxisPart(c, OfSide(side, kPartFootR, kPartFootL), f, rings, -2.9, 6.4, BoxSection(1, 1), kFootRect[side]);
    auto& verts = c.mesh.Vertices();
    verts[v.startCap].rest.z = -22.4;
    verts[v.endCap].rest.z = -23.4;
}

// A shoulder plate: one ring under a domed top, tilted outwards.
void AddPad(Character& c, Side side)
{
    Bone upper = OfSide(side, kUpperArmR, kUpperArmL);
    Vec3 pivot = RestPivot(upper);
    double out = Outwards(side);
    Vec3 up = Normalize(Vec3{0, out * 0.55, 1});
    Vec3 across = Cross(up, Vec3{1, 0, 0}); // in the plane of the ring
    if (Dot(across, Vec3{0, out, 0}) < 0) across = -across;
    AxisFrame f{pivot + Vec3{0, out * 0.4, 0.9}, up, {1, 0, 0}, across};
    std::vector<AxisRing> rings = {{0.0, 3.0, 2.9, 0, 0.2, upper, upper, 0}};
    AddAxisPart(c, OfSide(side, kPartPadR, kPartPadL), f, rings, 2.3, -0.6, EllipseSection(7, 1, 1), kPadRect[side]);
}

} // namespace

Character BuildCharacter()
{
    Character c;
    AddHead(c);
    AddTorso(c);
    for (Side side : {kRight, kLeft}) {
        AddArm(c, side);
        AddHand(c, side);
        AddLeg(c, side);
        AddFoot(c, side);
        AddPad(c, side);
    }
    return c;
}

} // namespace assets
