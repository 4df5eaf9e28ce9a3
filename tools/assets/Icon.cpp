#include "tools/assets/Icon.h"

#include "tools/assets/ModelSkin.h"

#include <utility>

namespace assets {
namespace {

struct Colour {
    Rgb rgb;
    double alpha;
};

Rgb Ramp(ModelMaterial m, double shade) { return RampColour(ModelMaterials()[m], shade); }

bool InEllipse(double x, double y, double cx, double cy, double rx, double ry, double* radial = nullptr)
{
    double dx = (x - cx) / rx, dy = (y - cy) / ry;
    double r = dx * dx + dy * dy;
    if (radial) *radial = r;
    return r <= 1.0;
}

// The head in a unit square (y down): shoulders, mail coif, face, beard,
// helmet with its brass rim, eyes. Returns the colour at one point.
Colour HeadAt(double x, double y, bool small)
{
    double r;
    // Eyes and brows, drawn over the face.
    for (double side : {-1.0, 1.0}) {
        double ex = 0.5 + side * 0.085;
        if (InEllipse(x, y, ex, 0.535, small ? 0.05 : 0.04, small ? 0.04 : 0.028)) return {Ramp(kInk, 0.1), 1};
        if (!small && y > 0.47 && y < 0.5 && std::fabs(x - ex) < 0.06) return {Ramp(kHair, 0.2), 1};
    }
    // Helmet dome above the rim, lit from the top left, with a ridge.
    if (y < 0.45 && InEllipse(x, y, 0.5, 0.45, 0.34, 0.38, &r)) {
        if (y > 0.385) return {Ramp(kGold, 0.75 - (y - 0.385) * 6), 1};
        double lit = 0.82 - 0.35 * (x - 0.3) - 0.4 * (y - 0.1);
        if (std::fabs(x - 0.5) < (small ? 0.03 : 0.02)) lit = 0.95;
        if (r > 0.82) lit -= 0.25;
        return {Ramp(kSteel, lit), 1};
    }
    // Beard and mouth.
    if (y > 0.62 && InEllipse(x, y, 0.5, 0.70, 0.19, 0.13)) {
        if (!small && std::fabs(y - 0.675) < 0.015 && std::fabs(x - 0.5) < 0.06) return {Ramp(kLips, 0.3), 1};
        return {Ramp(kHair, 0.55 - 0.4 * (y - 0.62)), 1};
    }
    // Face with soft form shading and a nose.
    if (InEllipse(x, y, 0.5, 0.58, 0.195, 0.22, &r)) {
        double s = 0.75 - 0.35 * r;
        if (!small && std::fabs(x - 0.5) < 0.02 && y > 0.55 && y < 0.63) s += 0.12;
        if (!small && y > 0.6 && y < 0.63 && std::fabs(x - 0.5) < 0.05) s -= 0.2;
        return {Ramp(kSkin, s), 1};
    }
    // Mail coif round the face.
    if (InEllipse(x, y, 0.5, 0.62, 0.31, 0.36, &r)) {
        int cell = static_cast<int>(x * 32) + static_cast<int>(y * 32);
        return {Ramp(kMail, 0.55 - 0.3 * r + ((cell % 2) ? 0.06 : -0.06)), 1};
    }
    // Shoulders: the cuirass with a brass edge at the neck.
    if (InEllipse(x, y, 0.5, 1.12, 0.5, 0.3, &r)) {
        if (r > 0.8) return {Ramp(kGold, 0.7), 1};
        return {Ramp(kSteel, 0.75 - 0.3 * (x - 0.2)), 1};
    }
    return {{0, 0, 0}, 0};
}

int NearestIndex(const std::vector<uint8_t>& palette, Rgb c)
{
    long target[3] = {RoundToLong(Clamp(c.r, 0, 1) * 255), RoundToLong(Clamp(c.g, 0, 1) * 255),
                      RoundToLong(Clamp(c.b, 0, 1) * 255)};
    int best = 0;
    long bestDistance = -1;
    for (int i = 0; i < 256; ++i) {
        long d = 0;
        for (int k = 0; k < 3; ++k) {
            long e = palette[i * 3 + k] - target[k];
            d += e * e;
        }
        if (bestDistance < 0 || d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

// The head sampled over a size x size grid: how much of each pixel it covers
// (0 to 1) and its mean colour there.
struct HeadSamples {
    int size;
    std::vector<double> coverage;
    std::vector<Rgb> colour;
};

HeadSamples SampleHead(int size)
{
    const int samples = 4;
    const bool small = size <= 16;
    HeadSamples head{size, std::vector<double>(size * size), std::vector<Rgb>(size * size)};
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            Rgb sum{0, 0, 0};
            double alpha = 0;
            for (int sy = 0; sy < samples; ++sy) {
                for (int sx = 0; sx < samples; ++sx) {
                    Colour c = HeadAt((x + (sx + 0.5) / samples) / size, (y + (sy + 0.5) / samples) / size, small);
                    sum = {sum.r + c.rgb.r * c.alpha, sum.g + c.rgb.g * c.alpha, sum.b + c.rgb.b * c.alpha};
                    alpha += c.alpha;
                }
            }
            int i = y * size + x;
            head.coverage[i] = alpha / (samples * samples);
            head.colour[i] = alpha > 0 ? Rgb{sum.r / alpha, sum.g / alpha, sum.b / alpha} : Rgb{0, 0, 0};
        }
    }
    return head;
}

bool Opaque(const HeadSamples& head, int x, int y)
{
    return x >= 0 && y >= 0 && x < head.size && y < head.size && head.coverage[y * head.size + x] >= 0.5;
}

// The silhouette's rim, darkened so the head stands out on any background:
// pixels within `width` steps (left, right, up or down) of a transparent one.
bool OnRim(const HeadSamples& head, int x, int y, int width)
{
    for (int step = 1; step <= width; ++step) {
        for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
            if (!Opaque(head, x + dx * step, y + dy * step)) return true;
        }
    }
    return false;
}

Rgb Darkened(Rgb c) { return {c.r * 0.45, c.g * 0.45, c.b * 0.45}; }

uint8_t ColourByte(double value) { return static_cast<uint8_t>(RoundToLong(Clamp(value, 0, 1) * 255)); }

formats::IconImage RenderIcon(int size, const std::vector<uint8_t>& palette)
{
    formats::IconImage image;
    image.width = size;
    image.height = size;
    for (int i = 0; i < 256; ++i) {
        image.palette.push_back(palette[i * 3 + 2]);
        image.palette.push_back(palette[i * 3 + 1]);
        image.palette.push_back(palette[i * 3]);
        image.palette.push_back(0);
    }
    const HeadSamples head = SampleHead(size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            bool opaque = Opaque(head, x, y);
            Rgb c = head.colour[y * size + x];
            if (OnRim(head, x, y, 1)) c = Darkened(c);
            image.pixels.push_back(static_cast<uint8_t>(opaque ? NearestIndex(palette, c) : 0));
            image.mask.push_back(opaque ? 0 : 1);
        }
    }
    return image;
}

} // namespace

std::vector<formats::IconImage> BuildIconImages()
{
    std::vector<uint8_t> palette = BuildPalette(ModelMaterials());
    return {RenderIcon(32, palette), RenderIcon(16, palette)};
}

std::vector<uint8_t> BuildIconRgba(int size)
{
    const HeadSamples head = SampleHead(size);
    const int rimWidth = size >= 64 ? size / 32 : 1;
    std::vector<uint8_t> pixels;
    pixels.reserve(static_cast<size_t>(size) * size * 4);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            double coverage = head.coverage[y * size + x];
            Rgb c = head.colour[y * size + x];
            // The soft edge outside the opaque silhouette belongs to the rim too.
            if (!Opaque(head, x, y) || OnRim(head, x, y, rimWidth)) c = Darkened(c);
            pixels.insert(pixels.end(), {ColourByte(c.r), ColourByte(c.g), ColourByte(c.b), ColourByte(coverage)});
        }
    }
    return pixels;
}

} // namespace assets
