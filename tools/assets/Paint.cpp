/*
 * Paints rectangles of material and shade into a canvas, then reduces the canvas to palette
 * indices. Fill stores what the callback returns for each texel, and Quantise later turns that
 * pair into one byte. The byte is only meaningful because BuildPalette lays out its colours in the
 * same material-then-shade order. The noise functions keep no state, so a texel's value depends on
 * its coordinates and seed, not on painting order.
 */
#include "tools/assets/Paint.h"

#include <algorithm>

namespace assets {

void Canvas::Fill(const SkinRect& rect, const std::function<Texel(double, double, int, int)>& f, int bleed)
{
    for (int y = rect.y - bleed; y < rect.y + rect.height + bleed; ++y) {
        for (int x = rect.x - bleed; x < rect.x + rect.width + bleed; ++x) {
            if (x < 0 || y < 0 || x >= width_ || y >= height_) continue;
            bool inside = x >= rect.x && y >= rect.y && x < rect.x + rect.width && y < rect.y + rect.height;
            // The bleed never overwrites another part's interior.
            if (!inside && interior_[y * width_ + x]) continue;
            // Interiors are not guarded against each other: a later rectangle replaces earlier
            // texels, bleed included.
            if (inside) interior_[y * width_ + x] = 1;
            // Bleed texels call f with the nearest inside texel's coordinates, so noise based on x
            // and y repeats there too.
            int cx = std::min(std::max(x, rect.x), rect.x + rect.width - 1);
            int cy = std::min(std::max(y, rect.y), rect.y + rect.height - 1);
            // The half texel samples centres: a width of 4 gives u = 0.125, 0.375, 0.625, 0.875.
            double u = (cx - rect.x + 0.5) / rect.width;
            double v = (cy - rect.y + 0.5) / rect.height;
            At(x, y) = f(u, v, cx, cy);
        }
    }
}

Rgb RampColour(const Material& m, double shade)
{
    // Two linear halves meet at mid: 0.75 lies halfway from mid to light.
    shade = Clamp(shade, 0, 1);
    const Rgb& a = shade < 0.5 ? m.dark : m.mid;
    const Rgb& b = shade < 0.5 ? m.mid : m.light;
    double t = shade < 0.5 ? shade * 2 : (shade - 0.5) * 2;
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t)};
}

std::vector<uint8_t> BuildPalette(const std::array<Material, kMaterials>& materials)
{
    std::vector<uint8_t> palette;
    for (const Material& m : materials) {
        for (int s = 0; s < kShades; ++s) {
            // Shades run from exactly dark at s = 0 to exactly light at s = 15. The pure mid
            // colour falls between entries 7 and 8.
            Rgb c = RampColour(m, double(s) / (kShades - 1));
            for (double channel : {c.r, c.g, c.b})
                palette.push_back(static_cast<uint8_t>(RoundToLong(Clamp(channel, 0, 1) * 255)));
        }
    }
    return palette;
}

formats::PcxImage Quantise(const Canvas& canvas, const std::array<Material, kMaterials>& materials)
{
    static const int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    formats::PcxImage image;
    image.width = canvas.Width();
    image.height = canvas.Height();
    image.planes = 1;
    image.palette = BuildPalette(materials);
    for (int y = 0; y < canvas.Height(); ++y) {
        for (int x = 0; x < canvas.Width(); ++x) {
            const Texel& t = canvas.At(x, y);
            // The matrix shifts each texel's rounding point. Shade 0.5 is level 7.5, so the eight
            // cells with values below 8 round to 7 and the other eight to 8.
            double level = Clamp(t.shade, 0, 1) * (kShades - 1) + (kBayer[y & 3][x & 3] + 0.5) / 16.0 - 0.5;
            long s = static_cast<long>(std::floor(level + 0.5));
            s = std::min<long>(kShades - 1, std::max<long>(0, s));
            // The material must lie in 0 to 15 for the index to fit its byte.
            image.pixels.push_back(static_cast<uint8_t>(t.material * kShades + s));
        }
    }
    return image;
}

uint32_t Hash(uint32_t x)
{
    // Each step can be undone, so different inputs give different results; 0 stays 0.
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

uint32_t Hash(int x, int y, uint32_t seed)
{
    // y is mixed with the seed before x joins, so swapping x and y gives another value.
    return Hash(static_cast<uint32_t>(x) * 0x9e3779b1U ^ Hash(static_cast<uint32_t>(y) + seed * 0x85ebca6bU));
}

// Keeps the top 24 bits and divides by 2^24, so the result stays below 1.
double HashUnit(int x, int y, uint32_t seed) { return (Hash(x, y, seed) >> 8) * (1.0 / 16777216.0); }

double ValueNoise(double x, double y, uint32_t seed, int period)
{
    double fx = std::floor(x), fy = std::floor(y);
    int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    double tx = SmoothStep(x - fx), ty = SmoothStep(y - fy);
    auto at = [&](int cx, int cy) {
        if (period > 0) {
            // The remainder of a negative number is negative in C++: with period 4, cell -1 gives
            // -1 and is then moved to 3.
            cx %= period;
            cy %= period;
            if (cx < 0) cx += period;
            if (cy < 0) cy += period;
        }
        return HashUnit(cx, cy, seed);
    };
    double a = at(ix, iy), b = at(ix + 1, iy), c = at(ix, iy + 1), d = at(ix + 1, iy + 1);
    return Lerp(Lerp(a, b, tx), Lerp(c, d, tx), ty);
}

double Fractal(double x, double y, uint32_t seed, int octaves, int period)
{
    double sum = 0, weight = 0.5, total = 0;
    for (int o = 0; o < octaves; ++o) {
        sum += weight * ValueNoise(x, y, seed + o * 101u, period);
        total += weight;
        x *= 2;
        y *= 2;
        // The period doubles with the coordinates so that every octave still repeats over the
        // caller's original distance.
        if (period > 0) period *= 2;
        weight *= 0.5;
    }
    // Dividing by the weights used keeps the range: three octaves sum to 0.875. At least one
    // octave is needed.
    return sum / total;
}

} // namespace assets
