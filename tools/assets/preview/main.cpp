// md2preview: renders the generated assets with the software renderer.
//   md2preview frame <index> <yaw> <pitch> <width> <height> <out.ppm> [distance] [target y]
//   md2preview skin <out.ppm>
//   md2preview stats
//   md2preview grip <frame> <0 right | 1 left>
//   md2preview solve <frame> <side> <grip x y z> <blade x y z>   (chest frame)
#include "tools/assets/Character.h"
#include "tools/assets/ModelSkin.h"
#include "tools/assets/Floor.h"
#include "tools/assets/Models.h"
#include "tools/assets/WeaponSkin.h"
#include "tools/assets/Animation.h"
#include "tools/assets/preview/Scene.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// For indexed images only: each pixel byte is looked up in the palette and written as three bytes.
bool WriteImagePpm(const formats::PcxImage& image, const std::string& path)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    std::fprintf(f, "P6\n%d %d\n255\n", image.width, image.height);
    for (uint8_t index : image.pixels) std::fwrite(&image.palette[index * 3], 1, 3, f);
    return std::fclose(f) == 0;
}

using namespace assets;

// Grip centre and blade direction of a hand, relative to the chest bone.
void GripOf(const Pose& pose, Side side, Vec3& grip, Vec3& blade)
{
    BoneTransforms b = SolvePose(pose);
    Bone hand = side == kRight ? kHandR : kHandL;
    Vec3 local{0.0, side == kRight ? 1.65 : -1.65, -1.95}; // grip centre from the wrist
    // The transpose of a rotation is its inverse.
    Mat3 chestInv = b[kChest].rotation.Transposed();
    // Taking away the chest's offset and then its rotation leaves a position that does not change
    // when the whole body moves or turns, so frames can be compared.
    grip = chestInv * (b[hand].Apply(local) - b[kChest].offset);
    // A direction takes the rotation but no offset; the blade runs along the hand's local x axis.
    blade = chestInv * (b[hand].rotation * Vec3{1, 0, 0});
}

// Searches arm angles that put the grip at `target` with the blade along `dir`
// (both in the chest's frame), starting from the frame's own angles.
int Solve(int frame, Side side, Vec3 target, Vec3 dir)
{
    // A greedy search: one angle at a time is nudged up or down and the change is kept only if the
    // cost falls. It can settle in a local minimum, so the result depends on the frame's starting
    // angles. The frame number is used unchecked as an index.
    Pose pose = BuildAnimation()[frame].pose;
    dir = Normalize(dir);
    const ArmChannel channels[] = {kShoulderFlex, kShoulderAbduct, kShoulderTwist, kElbow,
                                   kWristFlex,    kWristDev,       kWristTwist};
    // Limits in degrees, in the same order as `channels`; the two lists must be changed together.
    const double lo[] = {-60, -30, -90, 0, -60, -80, -110}, hi[] = {180, 120, 110, 150, 60, 60, 110};
    auto cost = [&](const Pose& p) {
        Vec3 g, b;
        GripOf(p, side, g, b);
        Vec3 d = g - target;
        double wrist = 0;
        for (ArmChannel c : {kWristFlex, kWristDev, kWristTwist}) wrist += p.Arm(side, c) * p.Arm(side, c);
        // Squared grip distance, plus blade error, plus a mild pull towards a straight wrist. A
        // blade 90 degrees off costs 40, as much as a grip about 6.3 units away, while a single
        // wrist angle of 50 degrees adds 2.
        return Dot(d, d) + 40 * (1 - Dot(b, dir)) + 0.0008 * wrist;
    };
    double best = cost(pose);
    // Twelve step sizes, from 20 degrees down to about 0.07, so coarse moves come first and fine
    // ones refine them.
    for (double step = 20; step > 0.05; step *= 0.6) {
        for (int round = 0; round < 30; ++round) {
            bool moved = false;
            for (int c = 0; c < 7; ++c) {
                for (double sign : {1.0, -1.0}) {
                    // Each trial works on a copy, so a rejected move leaves the best pose
                    // untouched.
                    Pose q = pose;
                    double& v = q.Arm(side, channels[c]);
                    v = Clamp(v + sign * step, lo[c], hi[c]);
                    double k = cost(q);
                    // Must be strict: a move that the clamp cancels gives an equal cost and must
                    // not count as progress, or the rounds would run on to their limit of 30.
                    if (k < best) {
                        best = k;
                        pose = q;
                        moved = true;
                    }
                }
            }
            if (!moved) break;
        }
    }
    Vec3 g, b;
    GripOf(pose, side, g, b);
    std::printf("cost %.3f grip (%.2f %.2f %.2f) blade (%.2f %.2f %.2f)\n", best, g.x, g.y, g.z, b.x, b.y, b.z);
    // Prints the angles as the start of a SetArm call. They are rounded to whole degrees, so a
    // pose built from them can differ slightly from the grip and blade printed above.
    std::printf("SetArm(p, %s", side == kRight ? "R" : "L");
    for (ArmChannel c : channels) std::printf(", %.0f", pose.Arm(side, c));
    std::printf(", ...);\n");
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // Each command needs its exact argument count as well as its name; a known name with the wrong
    // count falls through to the usage message. The exit code is 0 on success, 1 when writing
    // fails and 2 for wrong usage.
    if (argc == 3 && std::string(argv[1]) == "skin")
        return WriteImagePpm(assets::BuildModelSkin(assets::BuildCharacter()), argv[2]) ? 0 : 1;
    if (argc == 3 && std::string(argv[1]) == "floor") {
        formats::PcxImage floor = assets::BuildFloor();
        FILE* f = std::fopen(argv[2], "wb");
        std::fprintf(f, "P6\n%d %d\n255\n", floor.width, floor.height);
        // The floor's pixels are already RGB triples, so they go out as one block; WriteImagePpm
        // would take each byte for a palette index.
        std::fwrite(floor.pixels.data(), 1, floor.pixels.size(), f);
        return std::fclose(f) == 0 ? 0 : 1;
    }
    if (argc == 3 && std::string(argv[1]) == "weaponskin")
        return WriteImagePpm(assets::BuildWeaponSkin(assets::BuildSword()), argv[2]) ? 0 : 1;
    if (argc == 2 && std::string(argv[1]) == "stats") {
        assets::Models m = assets::BuildModels();
        for (const formats::MD2File* md : {&m.model, &m.weapon}) {
            // Starts at 1 for the zero word that ends an MD2 command list. Each command adds a
            // count word and three words per vertex, so one command of 4 vertices gives 1 + 1 + 12
            // = 14.
            size_t words = 1;
            for (const auto& c : md->glCommands) words += 1 + 3 * c.vertices.size();
            std::printf("vertices %d triangles %zu texcoords %zu frames %zu commands %zu words %zu\n", md->numVertices,
                        md->triangles.size(), md->texCoords.size(), md->frames.size(), md->glCommands.size(), words);
        }
        return 0;
    }
    if (argc == 4 && std::string(argv[1]) == "grip") {
        Vec3 g, b;
        GripOf(BuildAnimation()[std::atoi(argv[2])].pose, std::atoi(argv[3]) ? kLeft : kRight, g, b);
        std::printf("grip (%.2f %.2f %.2f) blade (%.2f %.2f %.2f)\n", g.x, g.y, g.z, b.x, b.y, b.z);
        return 0;
    }
    if (argc == 10 && std::string(argv[1]) == "solve") {
        auto f = [&](int i) { return std::atof(argv[i]); };
        return Solve(std::atoi(argv[2]), std::atoi(argv[3]) ? kLeft : kRight, {f(4), f(5), f(6)}, {f(7), f(8), f(9)});
    }
    if (argc < 8 || std::string(argv[1]) != "frame") {
        std::fprintf(stderr, "usage: md2preview frame <index> <yaw> <pitch> <width> <height> <out.ppm>\n");
        return 2;
    }
    assets::Models models = assets::BuildModels();
    preview::Raster raster(std::atoi(argv[5]), std::atoi(argv[6]));
    // The default distance and target match the camera set in the Raster constructor.
    double distance = argc > 8 ? std::atof(argv[8]) : 4.5, target = argc > 9 ? std::atof(argv[9]) : 0;
    // The command line gives yaw before pitch, but SetCamera takes pitch first, hence argv[4]
    // ahead of argv[3].
    raster.SetCamera(distance, std::atof(argv[4]), std::atof(argv[3]), target);
    formats::PcxImage skinImage = assets::BuildModelSkin(assets::BuildCharacter());
    preview::Texture skin = preview::TextureFromIndexed(skinImage);
    // Holds only pointers, so the textures and models it refers to must stay alive until DrawScene
    // returns.
    preview::SceneInput in;
    in.modelSkin = &skin;
    formats::PcxImage weaponImage = assets::BuildWeaponSkin(assets::BuildSword());
    preview::Texture weaponSkin = preview::TextureFromIndexed(weaponImage);
    in.weaponSkin = &weaponSkin;
    preview::Texture floor = preview::TextureFromRgb(assets::BuildFloor());
    in.floor = &floor;
    in.model = &models.model;
    in.weapon = &models.weapon;
    preview::DrawScene(raster, in, std::atoi(argv[2]));
    return raster.WritePpm(argv[7]) ? 0 : 1;
}
