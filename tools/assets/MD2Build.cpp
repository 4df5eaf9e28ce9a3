#include "tools/assets/MD2Build.h"

#include "tools/assets/Stripifier.h"

#include <algorithm>

namespace assets {

formats::MD2FileFrame PackFrame(const AnimatedFrame& frame)
{
    Vec3 lo = frame.positions.front(), hi = lo;
    for (const Vec3& p : frame.positions) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    formats::MD2FileFrame out;
    out.name = frame.name;
    const double los[3] = {lo.x, lo.y, lo.z}, his[3] = {hi.x, hi.y, hi.z};
    for (int axis = 0; axis < 3; ++axis) {
        double extent = his[axis] - los[axis];
        out.scale[axis] = static_cast<float>((extent > 1e-6 ? extent : 1e-6) / 255.0);
        out.translate[axis] = static_cast<float>(los[axis]);
    }
    for (const Vec3& p : frame.positions) {
        const double c[3] = {p.x, p.y, p.z};
        std::array<uint8_t, 4> packed{0, 0, 0, 0}; // normal index unused: the loader computes normals
        for (int axis = 0; axis < 3; ++axis) {
            long b = RoundToLong((c[axis] - double(out.translate[axis])) / double(out.scale[axis]));
            packed[axis] = static_cast<uint8_t>(b < 0 ? 0 : (b > 255 ? 255 : b));
        }
        out.vertices.push_back(packed);
    }
    return out;
}

Vec3 UnpackVertex(const formats::MD2FileFrame& frame, size_t index)
{
    const auto& b = frame.vertices[index];
    return {b[0] * double(frame.scale[0]) + frame.translate[0], b[1] * double(frame.scale[1]) + frame.translate[1],
            b[2] * double(frame.scale[2]) + frame.translate[2]};
}

formats::MD2File BuildMD2(const Mesh& mesh, const std::vector<AnimatedFrame>& frames, const std::string& skinName)
{
    formats::MD2File model;
    model.skinWidth = 256;
    model.skinHeight = 256;
    model.numVertices = static_cast<int32_t>(mesh.Vertices().size());
    model.skins = {skinName};
    model.texCoords = mesh.TexCoords();
    for (const MeshTriangle& t : mesh.Triangles()) {
        formats::MD2FileTriangle tri;
        for (int k = 0; k < 3; ++k) {
            tri.vertexIndex[k] = static_cast<int16_t>(t.vertex[k]);
            tri.texCoordIndex[k] = static_cast<int16_t>(t.texCoord[k]);
        }
        model.triangles.push_back(tri);
    }
    for (const AnimatedFrame& f : frames) model.frames.push_back(PackFrame(f));
    model.glCommands = BuildGLCommands(mesh.Triangles(), mesh.TexCoords(), model.skinWidth, model.skinHeight);
    return model;
}

} // namespace assets
