// A skinned triangle mesh in its rest pose, built from lofted parts: rings of
// points swept along a path and closed at both ends. Every vertex follows one
// bone, or a blend of two; every part has its own rectangle of the skin.
#pragma once

#include "tools/assets/DetMath.h"
#include "tools/assets/Skeleton.h"

#include <array>
#include <cstdint>
#include <vector>

namespace assets {

struct Influence {
    Bone bone = kPelvis;
    Bone blendBone = kPelvis;
    double blend = 0; // weight of blendBone
};

struct MeshVertex {
    Vec3 rest;
    Influence influence;
};

struct MeshTriangle {
    int vertex[3];
    int texCoord[3];
};

// A rectangle of the skin in texels.
struct SkinRect {
    int x, y, width, height;
};

struct Vec2 {
    double x = 0, y = 0;
};

// One cross-section of a loft: points are centre + u*p.x + v*p.y for the
// section's points p. Texture row `t` runs from 0 (region top) to 1.
struct Ring {
    Vec3 centre;
    Vec3 u{1, 0, 0};
    Vec3 v{0, 1, 0};
    std::vector<Vec2> points;
    Influence influence;
    double t = 0;
};

struct Loft {
    std::vector<Ring> rings; // all with the same number of points
    Vec3 startCap, endCap;   // pole vertices closing the first and last ring
    SkinRect skin{};
    double capT[2] = {0, 1}; // texture rows of the two poles
};

// Indices of a loft's vertices in the mesh, for later touches.
struct LoftVertices {
    std::vector<std::vector<int>> rings;
    int startCap = -1, endCap = -1;
};

class Mesh {
public:
    // Adds a closed part. Its triangles are wound so that the loader's normal,
    // (P2 - P1) x (P2 - P0), points outwards.
    LoftVertices AddLoft(const Loft& loft);

    std::vector<MeshVertex>& Vertices() { return vertices_; }
    const std::vector<MeshVertex>& Vertices() const { return vertices_; }
    const std::vector<std::array<int16_t, 2>>& TexCoords() const { return texCoords_; }
    const std::vector<MeshTriangle>& Triangles() const { return triangles_; }

    // Positions of every vertex for a pose.
    std::vector<Vec3> Deformed(const BoneTransforms& bones) const;

private:
    int AddTexCoord(double s, double t);

    std::vector<MeshVertex> vertices_;
    std::vector<std::array<int16_t, 2>> texCoords_;
    std::vector<MeshTriangle> triangles_;
};

// Section shapes with the seam at the back (-u): points run from the back
// through -v, +u (the front) and +v back round to the seam.
std::vector<Vec2> EllipseSection(int count, double radiusU, double radiusV);
// A rectangle: corners back-right, front-right, front-left, back-left.
std::vector<Vec2> BoxSection(double halfU, double halfV);

} // namespace assets
