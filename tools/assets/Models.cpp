/*
 * Poses the character and the sword with the same bone transforms, frame by frame, and packs each
 * as MD2. The fit is measured once, on the body of the first pose, and reused for every later
 * frame and for the sword. Fitting each frame anew would make the figure change size as it moves.
 */
#include "tools/assets/Models.h"

#include "tools/assets/Animation.h"
#include "tools/assets/Character.h"
#include "tools/assets/MD2Build.h"
#include "tools/assets/Weapon.h"

#include <algorithm>

namespace assets {
namespace {

// One uniform scale about the floor line, chosen from frame 0, so that the
// model reaches from kFrame0Bottom to kFrame0Top there.
struct Fit {
    double bottom = 0, factor = 1;

    Vec3 Apply(Vec3 p) const { return {p.x * factor, p.y * factor, (p.z - bottom) * factor + kFrame0Bottom}; }
};

Fit FitToFrame(const std::vector<Vec3>& frame0)
{
    // Needs at least one point and some height: front() requires a non-empty frame, and equal
    // heights would divide by zero.
    double lo = frame0.front().z, hi = lo;
    for (const Vec3& p : frame0) {
        lo = std::min(lo, p.z);
        hi = std::max(hi, p.z);
    }
    return {lo, (kFrame0Top - kFrame0Bottom) / (hi - lo)};
}

} // namespace

Models BuildModels()
{
    Character character = BuildCharacter();
    Sword sword = BuildSword();
    std::vector<NamedPose> poses = BuildAnimation();

    std::vector<AnimatedFrame> bodyFrames, swordFrames;
    Fit fit;
    for (size_t i = 0; i < poses.size(); ++i) {
        BoneTransforms bones = SolvePose(poses[i].pose);
        std::vector<Vec3> body = character.mesh.Deformed(bones);
        std::vector<Vec3> blade = sword.mesh.Deformed(bones);
        if (i == 0) fit = FitToFrame(body);
        if (poses[i].groundLift >= 0) {
            double lowest = body.front().z;
            for (const Vec3& p : body) lowest = std::min(lowest, p.z);
            // Worked out before scaling, hence the division: after Apply the lowest body point
            // sits groundLift above kFrame0Bottom, so a lift of 2 puts it at -22. A negative
            // groundLift keeps the posed height.
            double shift = fit.bottom + poses[i].groundLift / fit.factor - lowest;
            for (Vec3& p : body) p.z += shift;
            for (Vec3& p : blade) p.z += shift;
        }
        for (Vec3& p : body) p = fit.Apply(p);
        bodyFrames.push_back({poses[i].name, body});
        if (static_cast<int>(i) < kWeaponFrameCount) {
            for (Vec3& p : blade) p = fit.Apply(p);
            swordFrames.push_back({poses[i].name, blade});
        }
    }
    return {BuildMD2(character.mesh, bodyFrames, "model.pcx"), BuildMD2(sword.mesh, swordFrames, "weapon.pcx")};
}

} // namespace assets
