#include "tools/assets/Floor.h"

#include "tools/assets/Paint.h"

#include <algorithm>

namespace assets {
namespace {

// Four courses of 32 texels; each course's stone widths add up to the tile
// width and wrap round, so the pattern repeats without a seam.
struct Course {
    int offset;
    int widths[4];
    int count;
};

const Course kCourses[4] = {
    {0, {44, 38, 46, 0}, 3},
    {22, {36, 50, 42, 0}, 3},
    {9, {40, 28, 36, 24}, 4},
    {31, {48, 38, 42, 0}, 3},
};
constexpr int kCourseHeight = 32;

struct Stone {
    int id;
    double dx, dy; // texels from the stone's left and top edges
    double width, height;
};

int Wrap(int v) { return ((v % kFloorSize) + kFloorSize) % kFloorSize; }

Stone StoneAt(int x, int y)
{
    y = Wrap(y);
    int course = y / kCourseHeight;
    const Course& c = kCourses[course];
    int local = Wrap(x - c.offset);
    int start = 0;
    for (int i = 0; i < c.count; ++i) {
        if (local < start + c.widths[i])
            return {course * 8 + i, local - start + 0.5, y - course * kCourseHeight + 0.5, double(c.widths[i]),
                    double(kCourseHeight)};
        start += c.widths[i];
    }
    return {0, 0, 0, 1, 1};
}

Rgb Mix(Rgb a, Rgb b, double t) { return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t)}; }

Rgb FloorColour(int x, int y)
{
    Stone s = StoneAt(x, y);
    // Per-stone tint: warm and cool greys.
    double tone = HashUnit(s.id, 0, 201), warmth = HashUnit(s.id, 1, 203);
    Rgb base = Mix({0.58, 0.58, 0.58}, {0.80, 0.72, 0.60}, warmth);
    double bright = 0.74 + 0.4 * tone;

    // Surface: tileable fractal noise plus fine speckle.
    double n = Fractal(x / 16.0, y / 16.0, 211, 4, kFloorSize / 16);
    double speckle = HashUnit(Wrap(x), Wrap(y), 213) - 0.5;
    double value = bright * (0.8 + 0.35 * (n - 0.5) * 2 * 0.5) + 0.05 * speckle;

    // Edges: mortar gap, then a bevel lit from the top left.
    double left = s.dx, top = s.dy, right = s.width - s.dx, bottom = s.height - s.dy;
    double edge = std::min(std::min(left, right), std::min(top, bottom));
    // Rounded, chipped corners and slightly uneven joints.
    double cornerX = std::min(left, right), cornerY = std::min(top, bottom);
    if (cornerX < 4 && cornerY < 4)
        edge = std::min(edge, 4 - std::sqrt((4 - cornerX) * (4 - cornerX) + (4 - cornerY) * (4 - cornerY)));
    edge += 1.6 * (Fractal(x / 4.0, y / 4.0, 209, 2, kFloorSize / 4) - 0.5);
    if (edge < 1.5) return Mix({0.16, 0.15, 0.14}, {0.26, 0.24, 0.22}, HashUnit(Wrap(x), Wrap(y), 215));
    if (edge < 4.0) {
        double bevel = (edge - 1.5) / 2.5;
        double lit = (std::min(left, top) < std::min(right, bottom)) ? 0.12 : -0.2;
        value += lit * (1 - bevel);
    }
    // Worn hollow in the middle of each stone, and a few stains.
    double cx = s.dx / s.width - 0.5, cy = s.dy / s.height - 0.5;
    value += 0.06 * (1 - std::min(1.0, 4 * (cx * cx + cy * cy)));
    double stain = Fractal(x / 32.0, y / 32.0, 217, 3, kFloorSize / 32);
    Rgb c = {base.r * value, base.g * value, base.b * value};
    if (stain > 0.62) c = Mix(c, {0.36, 0.34, 0.26}, std::min(1.0, (stain - 0.62) * 3));

    // A hairline crack across some stones.
    if (HashUnit(s.id, 2, 219) < 0.22) {
        double slope = HashUnit(s.id, 3, 221) - 0.5;
        double along =
            s.dy - (s.height * 0.5 + slope * (s.dx - s.width * 0.5) + 3 * (ValueNoise(s.dx / 6.0, s.id, 223) - 0.5));
        if (std::fabs(along) < 0.6 && s.dx > 5 && s.dx < s.width * 0.8) c = Mix(c, {0.2, 0.19, 0.18}, 0.7);
    }
    return c;
}

} // namespace

std::array<uint8_t, 3> FloorTexel(int x, int y)
{
    Rgb c = FloorColour(x, y);
    auto byte = [](double channel) { return static_cast<uint8_t>(RoundToLong(Clamp(channel, 0, 1) * 255)); };
    return {byte(c.r), byte(c.g), byte(c.b)};
}

formats::PcxImage BuildFloor()
{
    formats::PcxImage image;
    image.width = kFloorSize;
    image.height = kFloorSize;
    image.planes = 3;
    for (int y = 0; y < kFloorSize; ++y) {
        for (int x = 0; x < kFloorSize; ++x) {
            for (uint8_t channel : FloorTexel(x, y)) image.pixels.push_back(channel);
        }
    }
    return image;
}

} // namespace assets
