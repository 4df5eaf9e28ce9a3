#include "tools/assets/Mesh.h"

#include <utility>

namespace assets {

int Mesh::AddTexCoord(double s, double t)
{
    texCoords_.push_back({static_cast<int16_t>(RoundToLong(s)), static_cast<int16_t>(RoundToLong(t))});
    return static_cast<int>(texCoords_.size()) - 1;
}

LoftVertices Mesh::AddLoft(const Loft& loft)
{
    LoftVertices out;
    const size_t firstTriangle = triangles_.size();
    const int n = static_cast<int>(loft.rings.front().points.size());
    const SkinRect& skin = loft.skin;

    // Vertices and a texture grid of n + 1 columns per ring (the seam repeats).
    std::vector<std::vector<int>> texRows;
    for (const Ring& ring : loft.rings) {
        std::vector<int> indices, tex;
        for (const Vec2& p : ring.points) {
            indices.push_back(static_cast<int>(vertices_.size()));
            vertices_.push_back({ring.centre + ring.u * p.x + ring.v * p.y, ring.influence});
        }
        for (int j = 0; j <= n; ++j)
            tex.push_back(AddTexCoord(skin.x + skin.width * double(j) / n, skin.y + skin.height * ring.t));
        out.rings.push_back(indices);
        texRows.push_back(tex);
    }
    out.startCap = static_cast<int>(vertices_.size());
    vertices_.push_back({loft.startCap, loft.rings.front().influence});
    out.endCap = static_cast<int>(vertices_.size());
    vertices_.push_back({loft.endCap, loft.rings.back().influence});
    int startTex = AddTexCoord(skin.x + skin.width * 0.5, skin.y + skin.height * loft.capT[0]);
    int endTex = AddTexCoord(skin.x + skin.width * 0.5, skin.y + skin.height * loft.capT[1]);

    for (size_t i = 0; i + 1 < out.rings.size(); ++i) {
        const auto& a = out.rings[i];
        const auto& b = out.rings[i + 1];
        const auto& ta = texRows[i];
        const auto& tb = texRows[i + 1];
        for (int j = 0; j < n; ++j) {
            int k = (j + 1) % n;
            triangles_.push_back({{a[j], a[k], b[k]}, {ta[j], ta[j + 1], tb[j + 1]}});
            triangles_.push_back({{a[j], b[k], b[j]}, {ta[j], tb[j + 1], tb[j]}});
        }
    }
    const auto& first = out.rings.front();
    const auto& last = out.rings.back();
    for (int j = 0; j < n; ++j) {
        int k = (j + 1) % n;
        triangles_.push_back(
            {{out.startCap, first[k], first[j]}, {startTex, texRows.front()[j + 1], texRows.front()[j]}});
        triangles_.push_back({{out.endCap, last[j], last[k]}, {endTex, texRows.back()[j], texRows.back()[j + 1]}});
    }

    // Signed volume by the usual counter-clockwise rule; the loader's normal
    // is its opposite, so an outward part needs a negative volume.
    double volume = 0;
    for (size_t t = firstTriangle; t < triangles_.size(); ++t) {
        const MeshTriangle& tri = triangles_[t];
        volume +=
            Dot(vertices_[tri.vertex[0]].rest, Cross(vertices_[tri.vertex[1]].rest, vertices_[tri.vertex[2]].rest));
    }
    if (volume > 0) {
        for (size_t t = firstTriangle; t < triangles_.size(); ++t) {
            std::swap(triangles_[t].vertex[1], triangles_[t].vertex[2]);
            std::swap(triangles_[t].texCoord[1], triangles_[t].texCoord[2]);
        }
    }
    return out;
}

std::vector<Vec3> Mesh::Deformed(const BoneTransforms& bones) const
{
    std::vector<Vec3> out;
    out.reserve(vertices_.size());
    for (const MeshVertex& v : vertices_) {
        Vec3 p = Deform(bones, v.influence.bone, v.rest);
        if (v.influence.blend > 0) {
            Vec3 q = Deform(bones, v.influence.blendBone, v.rest);
            p = LerpVec(p, q, v.influence.blend);
        }
        out.push_back(p);
    }
    return out;
}

std::vector<Vec2> EllipseSection(int count, double radiusU, double radiusV)
{
    std::vector<Vec2> points;
    for (int j = 0; j < count; ++j) {
        double angle = 180.0 + 360.0 * j / count; // from the back, through -v
        points.push_back({radiusU * CosDeg(angle), -radiusV * SinDeg(angle - 180.0)});
    }
    return points;
}

std::vector<Vec2> BoxSection(double halfU, double halfV)
{
    return {{-halfU, -halfV}, {halfU, -halfV}, {halfU, halfV}, {-halfU, halfV}};
}

} // namespace assets
