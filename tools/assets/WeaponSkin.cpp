#include "tools/assets/WeaponSkin.h"

#include <algorithm>

namespace assets {
namespace {

enum WeaponMaterial { kBlade, kBladeDark, kBrass, kWood, kWrap, kWrapDark, kRuby, kEngraving };

Texel T(int material, double shade) { return {material, shade}; }

double Noise(int x, int y, uint32_t seed, double scale, int octaves)
{
    return Fractal(x * scale, y * scale, seed, octaves) - 0.5;
}

// Blade faces by column: [0, 1/6) lower bevel of the -flat side, [1/6, 2/6)
// -flat face, [2/6, 3/6) upper bevel, then the same on the +flat side.
Texel PaintBlade(double u, double v, int x, int y, double start, double tip)
{
    double along = (v - start) / (tip - start); // 0 at the guard, 1 at the point
    double face = u * 6.0;
    int facet = static_cast<int>(std::floor(face));
    double across = face - facet; // 0 .. 1 within the facet
    bool flat = facet == 1 || facet == 4;
    double s;
    if (flat) {
        // Fuller: a dark groove down the middle for most of the blade's length.
        double groove = std::fabs(across - 0.5);
        s = 0.68 + 0.06 * Noise(x, y, 3, 0.3, 2) + 0.05 * (1 - along);
        if (along < 0.72 && groove < 0.16) s = 0.32 + 0.25 * (groove / 0.16);
        else if (along < 0.72 && groove < 0.22) s = 0.9;
        // A small brass cross inlaid near the guard.
        double mx = (across - 0.5) * 16, my = (along - 0.07) * 200;
        if (std::fabs(mx) < 3.5 && std::fabs(my) < 3.5 && (std::fabs(mx) < 1 || std::fabs(my) < 1))
            return T(kBrass, 0.8);
        return T(kBlade, s);
    }
    // Bevels: brighter towards the sharpened edge, with a bright line on it.
    bool edgeAtStart = facet == 0 || facet == 3; // the facet starts at an edge column
    double toEdge = edgeAtStart ? across : 1 - across;
    s = 0.95 - 0.35 * toEdge + 0.05 * Noise(x, y, 5, 0.5, 1);
    if (toEdge < 0.12) s = 1.0;
    return T(kBlade, s);
}

Texel PaintGrip(double u, double v, int x, int y, double start, double end)
{
    double along = (v - start) / (end - start);
    // Leather cord bound round the wooden grip in a spiral, wood showing between.
    double turns = along * 7.0 + u;
    double phase = turns - std::floor(turns);
    double grain = 0.5 + 0.25 * SinDeg(u * 360.0 * 5 + 40 * Noise(x, y, 7, 0.2, 2)) + 0.15 * Noise(x, y, 9, 0.6, 2);
    if (phase < 0.55) {
        double round = 1 - std::fabs(phase / 0.55 - 0.5) * 2;
        return T(kWrap, 0.28 + 0.5 * round + 0.05 * Noise(x, y, 11, 0.8, 1));
    }
    if (phase < 0.62) return T(kWrapDark, 0.2);
    return T(kWood, grain);
}

Texel PaintPommel(double u, double v, int x, int y, const std::vector<double>& rows)
{
    (void)u;
    // End cap: a ruby set in the brass.
    if (v < rows[1] * 0.6) return T(kRuby, 0.9 - 1.2 * v / rows[1]);
    double s = 0.55 + 0.35 * SinDeg(180.0 * (v - rows[0]) / (rows[4] - rows[0])) + 0.05 * Noise(x, y, 13, 0.5, 1);
    if (std::fabs(v - rows[3]) * 256 < 1.2) return T(kEngraving, 0.3);
    return T(kBrass, s);
}

Texel PaintGuard(double u, double v, int x, int y)
{
    // Brass bar with an engraved line along it and rounded, polished tips.
    double across = std::fabs(u - 0.5);
    double tips = std::min(v, 1 - v);
    double s = 0.55 + 0.3 * (1 - across * 2) + 0.05 * Noise(x, y, 17, 0.5, 1);
    if (tips < 0.12) s += 0.25 * (1 - tips / 0.12);
    if (std::fabs(std::fabs(u - 0.5) - 0.3) < 0.03 && tips > 0.15) return T(kEngraving, 0.3);
    return T(kBrass, s);
}

} // namespace

const std::array<Material, kMaterials>& WeaponMaterials()
{
    static const std::array<Material, kMaterials> materials = {{
        {{0.10, 0.11, 0.14}, {0.58, 0.62, 0.68}, {1.00, 1.00, 1.00}}, // blade
        {{0.03, 0.03, 0.04}, {0.22, 0.23, 0.26}, {0.55, 0.56, 0.60}}, // dark blade
        {{0.24, 0.12, 0.02}, {0.80, 0.58, 0.20}, {1.00, 0.96, 0.70}}, // brass
        {{0.10, 0.05, 0.02}, {0.46, 0.27, 0.12}, {0.80, 0.58, 0.36}}, // wood
        {{0.06, 0.03, 0.02}, {0.32, 0.17, 0.09}, {0.70, 0.48, 0.32}}, // leather wrap
        {{0.02, 0.01, 0.00}, {0.12, 0.07, 0.04}, {0.35, 0.24, 0.16}}, // wrap shadow
        {{0.18, 0.00, 0.02}, {0.72, 0.05, 0.10}, {1.00, 0.62, 0.66}}, // ruby
        {{0.10, 0.05, 0.01}, {0.36, 0.24, 0.08}, {0.70, 0.55, 0.30}}, // engraving
        {{0.0, 0.0, 0.0}, {0.5, 0.5, 0.5}, {1.0, 1.0, 1.0}},          // spare greys
        {{0.0, 0.0, 0.0}, {0.5, 0.5, 0.5}, {1.0, 1.0, 1.0}},
        {{0.0, 0.0, 0.0}, {0.5, 0.5, 0.5}, {1.0, 1.0, 1.0}},
        {{0.0, 0.0, 0.0}, {0.5, 0.5, 0.5}, {1.0, 1.0, 1.0}},
        {{0.0, 0.0, 0.0}, {0.5, 0.5, 0.5}, {1.0, 1.0, 1.0}},
        {{0.0, 0.0, 0.0}, {0.5, 0.5, 0.5}, {1.0, 1.0, 1.0}},
        {{0.0, 0.0, 0.0}, {0.5, 0.5, 0.5}, {1.0, 1.0, 1.0}},
        {{0.0, 0.0, 0.0}, {0.5, 0.5, 0.5}, {1.0, 1.0, 1.0}},
    }};
    return materials;
}

formats::PcxImage BuildWeaponSkin(const Sword& sword)
{
    Canvas canvas(256, 256);
    canvas.Clear(T(kBladeDark, 0.3));
    const std::vector<double>& rows = sword.map.body.rows; // caps first and last
    const double gripStart = rows[sword.map.gripFirstRing + 1];
    const double bladeStart = rows[sword.map.bladeFirstRing + 1];
    canvas.Fill(sword.map.body.rect, [&](double u, double v, int x, int y) {
        if (v >= bladeStart) return PaintBlade(u, v, x, y, bladeStart, 1.0);
        if (v >= gripStart - 0.004) return PaintGrip(u, v, x, y, gripStart, bladeStart);
        return PaintPommel(u, v, x, y, rows);
    });
    canvas.Fill(sword.map.guard.rect, PaintGuard);
    return Quantise(canvas, WeaponMaterials());
}

} // namespace assets
