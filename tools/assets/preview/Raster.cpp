/*
 * Takes triangles from scene space to pixels on the CPU. DrawTriangles projects and shades each
 * vertex once, drops triangles that have a corner too close to or behind the eye, and hands the
 * rest to Fill, which tests and writes them pixel by pixel. Colour, depth and stencil are parallel
 * arrays indexed by y * width_ + x, and they keep their contents from draw to draw, so the order
 * of draws shapes the picture until Clear resets all three. The camera is applied at draw time, so
 * SetCamera affects only the draws that follow it.
 */
#include "tools/assets/preview/Raster.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace preview {

using namespace assets;

Rgba Texture::Sample(double s, double t) const
{
    // Texel centres lie at half-integers, hence the - 0.5: with width 4, s = 0.5 gives x = 1.5, an
    // even mix of texels 1 and 2.
    double x = s * width - 0.5, y = t * height - 0.5;
    double fx = std::floor(x), fy = std::floor(y);
    double ax = x - fx, ay = y - fy;
    // The remainder keeps the sign of its left operand, so -1 % 4 is -1 and adding the width gives
    // 3, the texel on the opposite edge. Width and height must not be zero.
    auto at = [&](long ix, long iy) {
        ix %= width;
        iy %= height;
        if (ix < 0) ix += width;
        if (iy < 0) iy += height;
        return texels[iy * width + ix];
    };
    long ix = static_cast<long>(fx), iy = static_cast<long>(fy);
    Rgba p = at(ix, iy), q = at(ix + 1, iy), r = at(ix, iy + 1), u = at(ix + 1, iy + 1);
    auto mix = [&](double a, double b, double c, double d) {
        return (a * (1 - ax) + b * ax) * (1 - ay) + (c * (1 - ax) + d * ax) * ay;
    };
    return {mix(p.r, q.r, r.r, u.r), mix(p.g, q.g, r.g, u.g), mix(p.b, q.b, r.b, u.b), mix(p.a, q.a, r.a, u.a)};
}

Raster::Raster(int width, int height)
    : width_(width), height_(height), colour_(width * height), depth_(width * height, 1.0), stencil_(width * height, 0)
{
    // The in-class view_ is all zeros, which would put every vertex at eye depth 0, where Project
    // marks it invalid. This call makes the raster usable without a further SetCamera.
    SetCamera(4.5, 0, -90);
}

void Raster::SetCamera(double distance, double pitchDeg, double yawDeg, double targetY)
{
    // Modelview = translate(0, 0, -distance) * rotX(pitch) * rotY(yaw) * translate(0, -targetY, 0).
    Mat3 r = RotX(pitchDeg) * RotY(yawDeg);
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) view_[i][j] = r.m[i][j];
        // Moving the target to the origin before rotating adds r * (0, -targetY, 0), which is the
        // second column of r times -targetY.
        view_[i][3] = -r.m[i][1] * targetY;
    }
    // Applied after the rotation, so the target stays on the view axis, `distance` units down the
    // eye's negative z, whatever the angles.
    view_[2][3] -= distance;
    // Cotangent of half the 30 degree field of view, about 3.73.
    focal_ = 1.0 / std::tan(15.0 * kPi / 180.0);
    aspect_ = double(width_) / height_;
}

void Raster::Clear(Rgba colour)
{
    std::fill(colour_.begin(), colour_.end(), colour);
    std::fill(depth_.begin(), depth_.end(), 1.0);
    std::fill(stencil_.begin(), stencil_.end(), 0);
}

// Expects a unit normal in eye space and does not normalise it again. The result is capped at 1,
// so a material above 1 saturates: a channel of 10 reaches 2 from the ambient term alone and comes
// out as 1.
Rgba Raster::Light(Vec3 n, const Rgba& m) const
{
    // Global ambient 0.2; light 0 white with white specular; light 1 (2, 1.5, 1), no specular.
    const Vec3 l0 = Normalize({3, 4, 2}), l1 = Normalize({-4, 1, -4});
    // The direction to the viewer is taken as (0, 0, 1) for every vertex, so the highlight depends
    // on the normal alone and not on the position.
    const Vec3 h0 = Normalize(l0 + Vec3{0, 0, 1});
    double d0 = std::max(0.0, Dot(n, l0)), d1 = std::max(0.0, Dot(n, l1));
    double specular = d0 > 0 ? std::pow(std::max(0.0, Dot(n, h0)), 128.0) : 0.0;
    auto channel = [&](double mat, double l1Colour) {
        return std::min(1.0, mat * (0.2 + d0 + d1 * l1Colour) + specular);
    };
    return {channel(m.r, 2.0), channel(m.g, 1.5), channel(m.b, 1.0), m.a};
}

Raster::Projected Raster::Project(const DrawVertex& v, const DrawState& state) const
{
    const Vec3 p = v.position;
    Vec3 e{view_[0][0] * p.x + view_[0][1] * p.y + view_[0][2] * p.z + view_[0][3],
           view_[1][0] * p.x + view_[1][1] * p.y + view_[1][2] * p.z + view_[1][3],
           view_[2][0] * p.x + view_[2][1] * p.y + view_[2][2] * p.z + view_[2][3]};
    Projected out{};
    // The eye looks down negative z, so a visible point has e.z below -0.1. For other points w may
    // be zero or negative; their results go unused because DrawTriangles checks `valid` before
    // calling Fill.
    out.valid = e.z < -0.1;
    double w = -e.z;
    out.invW = 1.0 / w;
    out.x = (e.x * focal_ / aspect_ * out.invW + 1) * 0.5 * width_;
    // Flipped because row 0 is the top of the image while eye y points up.
    out.y = (1 - e.y * focal_ * out.invW) * 0.5 * height_;
    // Depth as OpenGL's with near 0.1 and far 20.
    const double n = 0.1, f = 20;
    // After the division by w, e.z = -0.1 gives depth 0 and e.z = -20 gives depth 1. Anything
    // farther exceeds the cleared value of 1 and fails the depth test when that is on.
    double zc = (-(f + n) / (f - n)) * e.z - 2 * f * n / (f - n);
    out.z = (zc * out.invW + 1) * 0.5;
    out.s = v.s;
    out.t = v.t;
    Rgba m = state.colour;
    m = {std::min(1.0, m.r), std::min(1.0, m.g), std::min(1.0, m.b), m.a};
    if (state.lighting) {
        // Only the rotation part of view_ applies to a direction. It has no scaling, so the normal
        // keeps its length.
        Vec3 nn{view_[0][0] * v.normal.x + view_[0][1] * v.normal.y + view_[0][2] * v.normal.z,
                view_[1][0] * v.normal.x + view_[1][1] * v.normal.y + view_[1][2] * v.normal.z,
                view_[2][0] * v.normal.x + view_[2][1] * v.normal.y + view_[2][2] * v.normal.z};
        // Light gets the colour before the clamp above, so that values over 1 can still brighten
        // the surface.
        out.colour = Light(nn, state.colour);
    } else {
        out.colour = m;
    }
    return out;
}

void Raster::DrawTriangles(const std::vector<DrawVertex>& vertices, const std::vector<std::array<int, 3>>& triangles,
                           const DrawState& state)
{
    std::vector<Projected> projected;
    projected.reserve(vertices.size());
    for (const DrawVertex& v : vertices) projected.push_back(Project(v, state));
    for (const auto& t : triangles) {
        const Projected &a = projected[t[0]], &b = projected[t[1]], &c = projected[t[2]];
        // Triangles are not clipped against the near plane: one invalid corner removes the whole
        // triangle.
        if (a.valid && b.valid && c.valid) Fill(a, b, c, state);
    }
}

void Raster::Fill(const Projected& a, const Projected& b, const Projected& c, const DrawState& state)
{
    // Twice the signed area. Dividing by it makes the weights positive inside for either winding,
    // so no faces are culled and mirrored meshes draw as well.
    double area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    if (std::fabs(area) < 1e-12) return;
    int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
    int x1 = std::min(width_ - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
    int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
    int y1 = std::min(height_ - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            double px = x + 0.5, py = y + 0.5;
            double w0 = ((b.x - px) * (c.y - py) - (b.y - py) * (c.x - px)) / area;
            double w1 = ((c.x - px) * (a.y - py) - (c.y - py) * (a.x - px)) / area;
            double w2 = 1 - w0 - w1;
            if (w0 < 0 || w1 < 0 || w2 < 0) continue;
            int i = y * width_ + x;
            if (state.stencilTest && stencil_[i] != 1) continue;
            double z = w0 * a.z + w1 * b.z + w2 * c.z;
            // Strictly nearer wins, so at equal depth the earlier draw stays. The stencil and
            // depth writes below happen only for pixels that pass both tests, and they happen even
            // when colour writes are off.
            if (state.depthTest && z >= depth_[i]) continue;
            if (state.stencilWrite >= 0) stencil_[i] = state.stencilWrite;
            if (state.depthWrite && state.depthTest) depth_[i] = z;
            if (!state.colourWrite) continue;
            // Depth is linear across the screen, but colours and texture coordinates are not, so
            // their weights are scaled by 1/w. Halfway between corners with invW 1 and 0.5, iw is
            // 0.75 and the nearer corner gets 2/3 of the weight.
            double iw = w0 * a.invW + w1 * b.invW + w2 * c.invW;
            double p0 = w0 * a.invW / iw, p1 = w1 * b.invW / iw, p2 = w2 * c.invW / iw;
            Rgba col{p0 * a.colour.r + p1 * b.colour.r + p2 * c.colour.r,
                     p0 * a.colour.g + p1 * b.colour.g + p2 * c.colour.g,
                     p0 * a.colour.b + p1 * b.colour.b + p2 * c.colour.b,
                     p0 * a.colour.a + p1 * b.colour.a + p2 * c.colour.a};
            if (state.texture) {
                Rgba tex = state.texture->Sample(p0 * a.s + p1 * b.s + p2 * c.s, p0 * a.t + p1 * b.t + p2 * c.t);
                col = {col.r * tex.r, col.g * tex.g, col.b * tex.b, col.a * tex.a};
            }
            Rgba& dst = colour_[i];
            if (state.blend) {
                dst = {col.r * col.a + dst.r * (1 - col.a), col.g * col.a + dst.g * (1 - col.a),
                       col.b * col.a + dst.b * (1 - col.a), dst.a};
            } else {
                dst = col;
            }
        }
    }
}

bool Raster::WritePpm(const std::string& path) const
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    std::fprintf(f, "P6\n%d %d\n255\n", width_, height_);
    for (const Rgba& p : colour_) {
        unsigned char rgb[3] = {static_cast<unsigned char>(std::lround(Clamp(p.r, 0, 1) * 255)),
                                static_cast<unsigned char>(std::lround(Clamp(p.g, 0, 1) * 255)),
                                static_cast<unsigned char>(std::lround(Clamp(p.b, 0, 1) * 255))};
        std::fwrite(rgb, 1, 3, f);
    }
    // Closing writes out what is still buffered, so a failure of that last write is reported too.
    return std::fclose(f) == 0;
}

} // namespace preview
