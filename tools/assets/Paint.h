// Procedural painting: a canvas of material and shade per texel, palettes of
// 16 materials x 16 shades, ordered dithering into 8-bit indices, and
// integer-hash noise that is the same on every machine.
#pragma once

#include "tools/assets/DetMath.h"
#include "tools/assets/Mesh.h"

#include "tools/formats/Formats.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace assets {

struct Rgb {
    double r, g, b;
};

// A ramp from shadow through the base colour to the highlight.
struct Material {
    Rgb dark, mid, light;
};

constexpr int kShades = 16;
constexpr int kMaterials = 16;

struct Texel {
    int material = 0;
    double shade = 0.5; // 0 darkest, 1 brightest
};

class Canvas {
public:
    Canvas(int width, int height)
        : width_(width), height_(height), texels_(width * height), interior_(width * height, 0)
    { }

    void Clear(Texel t) { std::fill(texels_.begin(), texels_.end(), t); }
    int Width() const { return width_; }
    int Height() const { return height_; }
    Texel& At(int x, int y) { return texels_[y * width_ + x]; }
    const Texel& At(int x, int y) const { return texels_[y * width_ + x]; }

    // Paints rect with f(u, v, x, y), u and v from 0 to 1 across it at texel
    // centres; `bleed` more texels round it repeat the edge, so filtering at
    // a part's border never reaches a neighbour's colours.
    void Fill(const SkinRect& rect, const std::function<Texel(double u, double v, int x, int y)>& f, int bleed = 2);

private:
    int width_, height_;
    std::vector<Texel> texels_;
    std::vector<uint8_t> interior_; // 1 where a rectangle's own texels were painted
};

// 256 palette entries (r, g, b bytes), material m's shades at 16m .. 16m + 15.
std::vector<uint8_t> BuildPalette(const std::array<Material, kMaterials>& materials);

// One index per texel: the material's shade, dithered with a 4 x 4 Bayer matrix.
formats::PcxImage Quantise(const Canvas& canvas, const std::array<Material, kMaterials>& materials);

// Colour of a material at a shade, as the palette holds it.
Rgb RampColour(const Material& m, double shade);

// ---- noise ----
uint32_t Hash(uint32_t x);
uint32_t Hash(int x, int y, uint32_t seed);
double HashUnit(int x, int y, uint32_t seed); // [0, 1)
// Smooth value noise in [0, 1); with period > 0 it repeats every period cells.
double ValueNoise(double x, double y, uint32_t seed, int period = 0);
// Sum of octaves, each twice the frequency at half the weight; in [0, 1).
double Fractal(double x, double y, uint32_t seed, int octaves, int period = 0);

} // namespace assets
