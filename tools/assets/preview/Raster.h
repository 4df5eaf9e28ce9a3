// A small software renderer for looking at the generated assets: a z-buffer,
// a stencil buffer, Gouraud shading with the fixed-function lighting of the
// viewer's scene and bilinear, repeating textures. Not used by the generator.
#pragma once

#include "tools/assets/DetMath.h"

#include <array>
#include <string>
#include <vector>

namespace preview {

using assets::Vec3;

struct Rgba {
    double r = 0, g = 0, b = 0, a = 1;
};

struct Texture {
    int width = 0, height = 0;
    std::vector<Rgba> texels; // top row first

    Rgba Sample(double s, double t) const;
};

struct DrawVertex {
    Vec3 position; // scene units
    Vec3 normal;
    double s = 0, t = 0;
};

struct DrawState {
    bool depthTest = true;
    bool depthWrite = true;
    bool colourWrite = true;
    bool blend = false;
    bool lighting = true;
    bool stencilTest = false; // pass where stencil == 1
    int stencilWrite = -1;    // -1 keep, else the value written where drawn
    const Texture* texture = nullptr;
    Rgba colour{1, 1, 1, 1};
};

class Raster {
public:
    Raster(int width, int height);

    // The viewer's camera: distance, pitch and yaw in degrees; vertical field of view 30.
    void SetCamera(double distance, double pitchDeg, double yawDeg, double targetY = 0);
    void Clear(Rgba colour);
    void DrawTriangles(const std::vector<DrawVertex>& vertices, const std::vector<std::array<int, 3>>& triangles,
                       const DrawState& state);

    bool WritePpm(const std::string& path) const;
    int Width() const { return width_; }
    int Height() const { return height_; }
    const std::vector<Rgba>& Pixels() const { return colour_; }

private:
    struct Projected {
        double x, y, z, invW;
        double s, t;
        Rgba colour;
        bool valid;
    };
    Projected Project(const DrawVertex& v, const DrawState& state) const;
    Rgba Light(Vec3 eyeNormal, const Rgba& material) const;
    void Fill(const Projected& a, const Projected& b, const Projected& c, const DrawState& state);

    int width_, height_;
    std::vector<Rgba> colour_;
    std::vector<double> depth_;
    std::vector<int> stencil_;
    double view_[3][4] = {};
    double focal_ = 1, aspect_ = 1;
};

} // namespace preview
