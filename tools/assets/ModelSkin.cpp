#include "tools/assets/ModelSkin.h"

#include <algorithm>

namespace assets {
namespace {

// ---- shared painting vocabulary ----

// Position on a part: u round it (0.5 = front for body parts), v along it,
// px and py in texels relative to the rectangle, x and y on the skin.
struct At {
    double u, v;
    double px, py;
    int x, y;
    const PartMap* map;

    double Row(int ring) const { return map->rows[ring + 1]; } // ring's texture row
    // Distances in texels from a point given in (u, v).
    double Dx(double u0) const { return (u - u0) * map->rect.width; }
    double Dy(double v0) const { return (v - v0) * map->rect.height; }
    // Horizontal distance round the part, wrapping at the seam.
    double WrapDx(double u0) const
    {
        double d = u - u0;
        d -= std::floor(d + 0.5);
        return d * map->rect.width;
    }
};

Texel T(int material, double shade) { return {material, shade}; }

double Grain(const At& a, uint32_t seed, double scale = 0.25, int octaves = 3)
{
    return Fractal(a.x * scale, a.y * scale, seed, octaves) - 0.5;
}

// Polished plate: a soft sheen across v, fine noise, and a bright lip with a
// dark line where the plate's edge is within `edge` texels.
double PlateShade(const At& a, double top, double bottom, double base = 0.6)
{
    double dTop = a.Dy(top), dBottom = -a.Dy(bottom);
    double s = base + 0.08 * Grain(a, 11) + 0.06 * Grain(a, 12, 0.9, 1);
    double mid = (top + bottom) * 0.5;
    s += 0.12 * (1 - std::fabs(a.v - mid) / std::max(1e-3, (bottom - top) * 0.5)); // rounded sheen
    if (dTop >= 0 && dTop < 1.5) s = 0.92;
    else if (dTop >= 1.5 && dTop < 2.5) s -= 0.18;
    if (dBottom >= 0 && dBottom < 1.2) s = 0.2;
    else if (dBottom >= 1.2 && dBottom < 2.4) s += 0.15;
    return s;
}

// A domed rivet of radius r at (dx, dy) texels from the texel; lit from the top left.
bool Rivet(double dx, double dy, double r, double& shade)
{
    double d2 = dx * dx + dy * dy;
    if (d2 > r * r) return false;
    shade = 0.62 + 0.38 * (-dx - dy) / (r * 1.4142);
    return true;
}

// Rivets every `spacing` in u along row v0.
bool RivetRow(const At& a, double v0, int count, double r, double& shade, double phase = 0.5)
{
    double cell = a.u * count - phase;
    double nearest = (std::floor(cell + 0.5) + phase) / count;
    return Rivet(a.WrapDx(nearest), a.Dy(v0), r, shade);
}

double MailShade(const At& a)
{
    int row = a.y / 2;
    double x = a.x + (row % 2) * 1.5;
    double f = x / 3.0 - std::floor(x / 3.0);
    double ring = 1 - std::fabs(2 * f - 1);
    double s = 0.25 + 0.5 * ring * (a.y % 2 == 0 ? 1.0 : 0.65);
    return s + 0.06 * Grain(a, 31);
}

double ClothShade(const At& a, double folds, uint32_t seed)
{
    double weave = ((a.x + a.y) % 2 == 0) ? 0.03 : -0.03;
    double fold = 0.12 * SinDeg(360.0 * a.u * folds + 40 * Fractal(a.x * 0.05, a.y * 0.05, seed, 2));
    return 0.55 + fold + weave + 0.1 * Grain(a, seed);
}

double LeatherShade(const At& a, uint32_t seed)
{
    return 0.55 + 0.16 * Grain(a, seed, 0.35, 3) + 0.05 * Grain(a, seed + 7, 1.0, 1);
}

// A strip of gold trim across v0 (half height h texels), bevelled.
bool Trim(const At& a, double v0, double h, Texel& out)
{
    double d = a.Dy(v0);
    if (std::fabs(d) > h) return false;
    double s = 0.62 - 0.35 * (d / h) + 0.06 * Grain(a, 41, 0.6, 1);
    if (std::fabs(d) > h - 0.8) s = 0.25;
    out = T(kGold, s);
    return true;
}

// ---- parts ----

Texel PaintHead(const At& a)
{
    const double rim = a.Row(1), brow = a.Row(2), nose = a.Row(3), jaw = a.Row(4), neck = a.Row(5);
    double shade;
    // Helmet: polished dome, ridge over the crown, rivets above a brass rim.
    if (a.v < rim - 0.012) {
        double s = 0.7 - 0.2 * (a.v / rim) + 0.07 * Grain(a, 1);
        double ridge = std::min(std::fabs(a.WrapDx(0.5)), std::fabs(a.WrapDx(0.0)));
        if (ridge < 1.0) s = 0.95;
        else if (ridge < 2.0) s -= 0.15;
        if (RivetRow(a, rim - 0.06, 16, 1.3, shade)) return T(kSteel, shade);
        return T(kSteel, s);
    }
    if (a.v < rim + 0.03) {
        Texel t;
        if (Trim(a, rim + 0.006, 2.4, t)) return t;
    }
    double face = std::fabs(a.WrapDx(0.5)); // texels from the face's centre line
    double halfFace = 17.5 - 9.0 * Clamp((a.v - nose) / (neck - nose), 0, 1);
    bool inFace = a.v > rim && a.v < jaw + 0.02 && face < halfFace;
    if (!inFace) {
        // Mail coif round the face and down the neck, shadowed under the rim.
        double s = MailShade(a) - 0.25 * Clamp(1 - a.Dy(rim) / 6.0, 0, 1);
        if (a.v > jaw + 0.02)
            s -= 0.3 * Clamp(1 - a.Dy(jaw + 0.02) / 5.0, 0, 1) * (face < 20 ? 1 : 0); // under the chin
        else if (face < halfFace + 1.2 && a.v > rim) s = 0.12;                        // leather edge round the face
        return T(kMail, s);
    }
    const double fx = a.WrapDx(0.5); // + towards the character's left
    const double fy = a.py;
    auto rowPx = [&](double row) { return row * a.map->rect.height; };
    // Base skin with form shading: darker towards the sides and under the brim.
    double s = 0.66 - 0.22 * (face / halfFace) * (face / halfFace) + 0.05 * Grain(a, 3, 0.5, 2);
    s -= 0.3 * Clamp(1 - (fy - rowPx(rim)) / 4.0, 0, 1);
    // Brows.
    double browY = rowPx(brow) + 1.5;
    for (double side : {-1.0, 1.0}) {
        double bx = fx * side;
        if (bx > 1.5 && bx < 9.0 && std::fabs(fy - (browY + 0.12 * (bx - 1.5) - 0.6)) < 0.9) return T(kHair, 0.25);
    }
    // Eyes: white almond, blue iris, pupil, lid line above.
    double eyeY = rowPx(brow) + 0.42 * (rowPx(nose) - rowPx(brow));
    for (double side : {-1.0, 1.0}) {
        double ex = fx - side * 5.2, ey = fy - eyeY;
        double e = (ex * ex) / (2.9 * 2.9) + (ey * ey) / (1.35 * 1.35);
        if (e <= 1.0) {
            if (ex * ex + ey * ey < 1.1) return T(kInk, 0.1);
            if (ex * ex + ey * ey < 2.6) return T(kIris, 0.55 - 0.2 * ey);
            return T(kEyeWhite, 0.72 - 0.15 * ey);
        }
        if (e <= 1.9 && ey < 0) return T(kInk, 0.35);
        if (e <= 2.6 && ey > 0) s -= 0.12;
    }
    // Nose: lit bridge, shaded flanks, nostrils.
    double noseY = rowPx(nose);
    if (fy > eyeY - 1 && fy < noseY + 1.5) {
        if (std::fabs(fx) < 0.9) s += 0.16;
        else if (std::fabs(fx) < 2.6 && fy > noseY - 3.5) s -= 0.16;
    }
    if (std::fabs(fy - (noseY + 1.2)) < 0.7 && std::fabs(std::fabs(fx) - 1.4) < 0.7) return T(kInk, 0.3);
    // Moustache, mouth and a short beard round the chin.
    double jawY = rowPx(jaw);
    double mouthY = noseY + 0.45 * (jawY - noseY);
    if (std::fabs(fy - mouthY) < 0.6 && std::fabs(fx) < 3.4) return T(kInk, 0.3);
    if (fy > mouthY + 0.6 && fy < mouthY + 1.7 && std::fabs(fx) < 2.6) return T(kLips, 0.55);
    bool moustache = fy > noseY + 1.9 && fy < mouthY - 0.5 && std::fabs(fx) < 3.2 + (fy - noseY - 1.9) * 0.9;
    double chinX = fx / 7.5, chinY = (fy - (jawY + 0.5)) / 3.2;
    bool beard = fy > mouthY + 1.7 && chinX * chinX + chinY * chinY < 1.0;
    bool sideburn = std::fabs(fx) > halfFace - 2.5 && fy > eyeY + 1.5;
    if (moustache || beard || sideburn) {
        double hair = 0.64 + 0.12 * SinDeg(fx * 95 + fy * 30) + 0.15 * Grain(a, 5, 0.7, 2);
        return T(kHair, hair);
    }
    return T(kSkin, s);
}

Texel PaintTorso(const At& a)
{
    const double shoulders = a.Row(0), chest = a.Row(1), lowChest = a.Row(2), belt = a.Row(3), hips = a.Row(4),
                 hem = a.Row(5);
    double shade;
    Texel t;
    const double plateBottom = belt - 0.045;
    if (a.v < plateBottom) {
        // Neck opening with a mail collar.
        if (a.v < shoulders - 0.05) return T(kMail, MailShade(a) - 0.1);
        if (Trim(a, shoulders - 0.02, 2.2, t)) return t;
        if (Trim(a, plateBottom - 0.02, 2.0, t)) return t;
        if (RivetRow(a, shoulders + 0.035, 12, 1.2, shade)) return T(kSteel, shade);
        if (RivetRow(a, plateBottom - 0.055, 12, 1.2, shade)) return T(kSteel, shade);
        double front = std::fabs(a.WrapDx(0.5));
        double back = std::fabs(a.WrapDx(0.0));
        double s = PlateShade(a, shoulders, plateBottom, 0.55);
        // Raised centre ridge front and back.
        if (front < 0.9 || back < 0.9) s = std::max(s, 0.9);
        else if (front < 2.0 || back < 2.0) s -= 0.12;
        // Seams where breast and back plates meet under the arms.
        double side = std::min(std::fabs(a.WrapDx(0.25)), std::fabs(a.WrapDx(0.75)));
        if (side < 0.8) return T(kDarkSteel, 0.15);
        if (side < 2.5) s -= 0.1;
        // Emblem: a brass ring round a red gem on the breastplate.
        double ex = a.WrapDx(0.5), ey = a.Dy((chest + lowChest) * 0.5);
        double r = std::sqrt(ex * ex + ey * ey);
        if (r < 2.4) return T(kRedCloth, 0.85 - 0.12 * (ex + ey));
        if (r < 4.6) return T(kGold, 0.78 - 0.1 * (ex + ey) / 4.6);
        if (r < 5.4) return T(kDarkSteel, 0.2);
        return T(kSteel, s);
    }
    if (a.v < belt + 0.05) {
        // Belt with stitching and a brass buckle at the front.
        double bx = a.WrapDx(0.5), by = a.Dy(belt);
        if (std::fabs(bx) < 4.5 && std::fabs(by) < 4.0) {
            bool frame = std::fabs(bx) > 2.8 || std::fabs(by) > 2.4;
            if (frame) return T(kGold, 0.7 - 0.08 * by);
            if (std::fabs(by) < 0.5 && bx > -2.2) return T(kGold, 0.9);
            return T(kLeather, 0.35);
        }
        double edge = std::fabs(by) / (0.05 * a.map->rect.height);
        double s = LeatherShade(a, 21) - 0.15 * edge * edge;
        if (std::fabs(std::fabs(by) - 3.1) < 0.45 && (a.x % 3) != 0) s = 0.75;
        return T(kDarkLeather, s + 0.1);
    }
    // Tabard skirt: red cloth in folds, split at front and back, gold hem.
    if (Trim(a, hem - 0.03, 2.0, t)) return t;
    if (a.v > hem) return T(kRedCloth, 0.18);
    double split = std::min(std::fabs(a.WrapDx(0.5)), std::fabs(a.WrapDx(0.0)));
    double s = ClothShade(a, 10, 23) - 0.18 * Clamp(1 - a.Dy(belt + 0.05) / 5.0, 0, 1);
    if (split < 0.8 && a.v > hips - 0.02) return T(kRedCloth, 0.1);
    return T(kRedCloth, s);
}

Texel PaintArm(const At& a)
{
    const double deltoid = a.Row(0), elbow = a.Row(2), bracer = a.Row(3), wrist = a.Row(4);
    double shade;
    Texel t;
    // Elbow cop: a round plate at the back of the elbow.
    double ex = a.WrapDx(0.0), ey = a.Dy(elbow);
    double er = std::sqrt(ex * ex * 1.0 + ey * ey * 1.3);
    if (er < 9.0) {
        if (er > 7.8) return T(kDarkSteel, 0.2);
        double s = 0.62 + 0.3 * (1 - er / 8.0) - 0.03 * (ex + ey) + 0.05 * Grain(a, 51);
        if (Rivet(ex, ey, 1.4, shade)) return T(kGold, shade);
        return T(kSteel, s);
    }
    if (a.v < bracer - 0.04) {
        // Mail sleeve, darker where it disappears under the shoulder plate.
        double s = MailShade(a) - 0.25 * Clamp(1 - a.Dy(deltoid) / 8.0, 0, 1);
        return T(kMail, s);
    }
    // Vambrace: steel with a ridge down the outside, brass trim and rivets.
    if (Trim(a, bracer - 0.02, 2.0, t)) return t;
    if (RivetRow(a, bracer + 0.04, 6, 1.2, shade)) return T(kSteel, shade);
    double s = PlateShade(a, bracer - 0.02, wrist + 0.02, 0.58);
    double ridge = std::fabs(a.WrapDx(0.75));
    if (ridge < 0.9) s = 0.92;
    else if (ridge < 2.0) s -= 0.12;
    if (a.v > wrist + 0.02) return T(kLeather, 0.3);
    return T(kSteel, s);
}

Texel PaintHand(const At& a)
{
    const double cuff = a.Row(0), knuckles = a.Row(2);
    // Faces of the box section: [0, .25) palm, [.25, .5) thumb side,
    // [.5, .75) back of the hand, [.75, 1) little-finger side.
    bool back = a.u >= 0.5 && a.u < 0.75;
    if (a.v < cuff + 0.03) {
        Texel t;
        if (Trim(a, cuff, 2.0, t)) return t;
        return T(kDarkLeather, 0.4);
    }
    if (back && a.v < knuckles + 0.02) {
        // Steel plates over the back of the hand, in two lames.
        double lame = (a.v - cuff) / (knuckles - cuff);
        double s = 0.62 + 0.2 * (lame < 0.5 ? 0.5 - lame : 1.0 - lame) + 0.05 * Grain(a, 61);
        if (std::fabs(lame - 0.5) < 0.06 || lame > 0.93) return T(kDarkSteel, 0.2);
        return T(kSteel, s);
    }
    double s = LeatherShade(a, 63);
    if (a.v > knuckles) {
        // Finger separations on the back and palm faces.
        double across = std::fmod(a.u * 4.0, 1.0);
        if ((a.u < 0.25 || back) &&
            (std::fabs(across - 0.25) < 0.035 || std::fabs(across - 0.5) < 0.035 || std::fabs(across - 0.75) < 0.035))
            s -= 0.3;
    }
    if (std::fabs(a.v - knuckles) < 0.03) s += 0.15;
    return T(kLeather, s);
}

Texel PaintLeg(const At& a)
{
    const double knee = a.Row(2), calf = a.Row(3), ankle = a.Row(4);
    double shade;
    Texel t;
    // Knee cop on the front.
    double kx = a.WrapDx(0.5), ky = a.Dy(knee);
    double kr = std::sqrt(kx * kx + ky * ky * 1.4);
    if (kr < 9.5) {
        if (kr > 8.4) return T(kDarkSteel, 0.2);
        double s = 0.6 + 0.32 * (1 - kr / 8.4) - 0.03 * (kx + ky) + 0.05 * Grain(a, 71);
        if (std::fabs(kx) < 0.8 && kr < 7.5) s = 0.95;
        if (Rivet(kx, ky + 5.5, 1.3, shade)) return T(kGold, shade);
        return T(kSteel, s);
    }
    double greaveTop = knee + 0.07;
    if (a.v < greaveTop) {
        // Thigh: a steel cuisse over the front, dark cloth behind.
        double front = std::fabs(a.WrapDx(0.5));
        if (front < 14.0) {
            if (front > 13.0) return T(kDarkSteel, 0.2);
            double s = PlateShade(a, 0.02, knee - 0.03, 0.48) + 0.12 * (1 - front / 13.0);
            if (front < 0.8) s = 0.9;
            if (std::fabs(front - 11.0) < 1.3 && Rivet(0, std::fmod(a.py, 9.0) - 4.5, 1.2, shade))
                return T(kSteel, shade);
            return T(kSteel, s);
        }
        return T(kBlueCloth, ClothShade(a, 6, 73) - 0.1);
    }
    // Greave: steel round the shin, ridge down the front, brass trim on top.
    if (Trim(a, greaveTop + 0.01, 2.0, t)) return t;
    if (a.v > ankle + 0.03) return T(kDarkLeather, 0.3);
    double s = PlateShade(a, greaveTop + 0.01, ankle, 0.48) + 0.08 * (1 - std::fabs(a.WrapDx(0.5)) / 32.0);
    double ridge = std::fabs(a.WrapDx(0.5));
    if (ridge < 0.9) s = 0.93;
    else if (ridge < 2.0) s -= 0.12;
    double seam = std::min(std::fabs(a.WrapDx(0.25)), std::fabs(a.WrapDx(0.75)));
    if (seam < 0.7) return T(kDarkSteel, 0.2);
    if (seam < 2.6 && RivetRow(a, calf, 4, 1.2, shade, 0.25)) return T(kGold, shade);
    return T(kSteel, s);
}

Texel PaintFoot(const At& a)
{
    // Faces: [0, .25) inner side, [.25, .5) top, [.5, .75) outer side, [.75, 1) sole.
    const double shaft = a.Row(1), instep = a.Row(2);
    if (a.u >= 0.75) return T(kDarkLeather, 0.18 + 0.06 * Grain(a, 81));
    bool top = a.u >= 0.25 && a.u < 0.5;
    double fromSole = a.u < 0.25 ? a.u / 0.25 : (a.u >= 0.5 ? (0.75 - a.u) / 0.25 : 1.0);
    if (fromSole < 0.16) return T(kDarkLeather, 0.25);
    if (a.v > instep - 0.04) {
        // Steel toe cap in lames.
        double lame = std::fmod((a.v - instep) * 30.0 + 10.0, 1.0);
        double s = 0.62 + 0.2 * (top ? 1 : 0.4) - 0.2 * lame + 0.04 * Grain(a, 83);
        return T(kSteel, s);
    }
    double s = LeatherShade(a, 85) + 0.1 * fromSole;
    if (top && std::fabs(a.v - shaft) < 0.05) return T(kGold, 0.75 - 0.1 * a.Dy(shaft));
    return T(kLeather, s - 0.08);
}

Texel PaintPad(const At& a)
{
    const double ring = a.Row(0);
    double shade;
    Texel t;
    if (a.v > ring + 0.02) return T(kDarkLeather, 0.3 + 0.1 * Grain(a, 91));
    if (Trim(a, ring - 0.04, 2.2, t)) return t;
    if (RivetRow(a, ring - 0.16, 7, 1.3, shade)) return T(kSteel, shade);
    double s = 0.9 - 0.4 * (a.v / ring) + 0.06 * Grain(a, 93);
    // Two raised ribs running over the dome.
    double rib = std::fabs(a.Dy(ring * 0.45));
    if (rib < 1.0) s = 0.95;
    else if (rib < 2.0) s -= 0.15;
    return T(kSteel, s);
}

void PaintPart(Canvas& canvas, const PartMap& map, Texel (*paint)(const At&))
{
    canvas.Fill(map.rect, [&](double u, double v, int x, int y) {
        At a{u, v, u * map.rect.width, v * map.rect.height, x, y, &map};
        return paint(a);
    });
}

} // namespace

const std::array<Material, kMaterials>& ModelMaterials()
{
    static const std::array<Material, kMaterials> materials = {{
        {{0.08, 0.09, 0.12}, {0.50, 0.54, 0.60}, {0.95, 0.97, 1.00}}, // steel
        {{0.03, 0.03, 0.04}, {0.20, 0.21, 0.24}, {0.52, 0.53, 0.58}}, // dark steel
        {{0.22, 0.10, 0.02}, {0.78, 0.55, 0.18}, {1.00, 0.95, 0.65}}, // gold
        {{0.16, 0.02, 0.03}, {0.66, 0.09, 0.08}, {1.00, 0.50, 0.40}}, // red cloth
        {{0.02, 0.03, 0.09}, {0.14, 0.20, 0.40}, {0.52, 0.62, 0.90}}, // blue cloth
        {{0.12, 0.06, 0.02}, {0.50, 0.30, 0.14}, {0.88, 0.70, 0.48}}, // leather
        {{0.04, 0.02, 0.01}, {0.24, 0.14, 0.08}, {0.58, 0.42, 0.28}}, // dark leather
        {{0.30, 0.13, 0.08}, {0.88, 0.62, 0.48}, {1.00, 0.92, 0.84}}, // skin
        {{0.07, 0.03, 0.01}, {0.36, 0.20, 0.09}, {0.78, 0.56, 0.32}}, // hair
        {{0.40, 0.40, 0.42}, {0.86, 0.86, 0.84}, {1.00, 1.00, 1.00}}, // eye white
        {{0.02, 0.06, 0.12}, {0.16, 0.42, 0.62}, {0.60, 0.88, 1.00}}, // iris
        {{0.00, 0.00, 0.00}, {0.10, 0.07, 0.06}, {0.30, 0.24, 0.22}}, // ink
        {{0.28, 0.08, 0.06}, {0.70, 0.34, 0.30}, {0.96, 0.66, 0.60}}, // lips
        {{0.04, 0.04, 0.05}, {0.40, 0.41, 0.45}, {0.85, 0.87, 0.92}}, // mail
        {{0.22, 0.19, 0.14}, {0.74, 0.68, 0.55}, {1.00, 0.97, 0.88}}, // linen
        {{0.00, 0.06, 0.03}, {0.06, 0.50, 0.30}, {0.62, 1.00, 0.82}}, // gem
    }};
    return materials;
}

Canvas PaintModelSkin(const Character& c)
{
    Canvas canvas(kSkinSize, kSkinSize);
    // Unused texels: a dark neutral.
    canvas.Clear(T(kDarkSteel, 0.3));
    PaintPart(canvas, c.parts[kPartHead], PaintHead);
    PaintPart(canvas, c.parts[kPartTorso], PaintTorso);
    for (Part p : {kPartArmR, kPartArmL}) PaintPart(canvas, c.parts[p], PaintArm);
    for (Part p : {kPartHandR, kPartHandL}) PaintPart(canvas, c.parts[p], PaintHand);
    for (Part p : {kPartLegR, kPartLegL}) PaintPart(canvas, c.parts[p], PaintLeg);
    for (Part p : {kPartFootR, kPartFootL}) PaintPart(canvas, c.parts[p], PaintFoot);
    for (Part p : {kPartPadR, kPartPadL}) PaintPart(canvas, c.parts[p], PaintPad);
    return canvas;
}

formats::PcxImage BuildModelSkin(const Character& character)
{
    return Quantise(PaintModelSkin(character), ModelMaterials());
}

} // namespace assets
