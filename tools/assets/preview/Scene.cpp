/*
 * Decodes MD2 frames and images into meshes and textures, then draws them in a fixed sequence of
 * passes. Body and weapon are decoded once per DrawScene call, and the reflection and shadow are
 * made from copies of those meshes. The floor passes are linked by the stencil buffer: the mask
 * sets it to 1 where the floor is, the reflection and the floor draw only there, and the shadow
 * sets it back to 0 as it goes. The upright models come last and rely on depth alone.
 */
#include "tools/assets/preview/Scene.h"

namespace preview {

using namespace assets;

// The frame index is not checked here, so the caller must pass one the model has.
SceneMesh DecodeFrame(const formats::MD2File& model, size_t frameIndex, double scale)
{
    const formats::MD2FileFrame& f = model.frames[frameIndex];
    std::vector<Vec3> positions;
    for (const auto& b : f.vertices) {
        float x = b[0] * f.scale[0] + f.translate[0];
        float y = b[1] * f.scale[1] + f.translate[1];
        float z = b[2] * f.scale[2] + f.translate[2];
        // Turns Z up into Y up: (1, 2, 3) at scale 0.03 becomes (0.03, 0.09, -0.06). This is a
        // pure rotation, so the winding is kept.
        positions.push_back({scale * x, scale * z, -scale * y});
    }
    std::vector<Vec3> normals(positions.size());
    for (const auto& t : model.triangles) {
        Vec3 p0 = positions[t.vertexIndex[0]], p1 = positions[t.vertexIndex[1]], p2 = positions[t.vertexIndex[2]];
        // The reverse of Cross(p1 - p0, p2 - p0), so it points towards a viewer who sees the
        // corners run clockwise. It is summed without normalising, which gives larger triangles
        // more weight in the shared normal.
        Vec3 n = Cross(p2 - p1, p2 - p0);
        for (int k = 0; k < 3; ++k) normals[t.vertexIndex[k]] = normals[t.vertexIndex[k]] + n;
    }
    // Corners are split per texture coordinate, as immediate-mode drawing does.
    SceneMesh mesh;
    for (const auto& t : model.triangles) {
        std::array<int, 3> tri;
        for (int k = 0; k < 3; ++k) {
            DrawVertex v;
            v.position = positions[t.vertexIndex[k]];
            // Taken per position and not per split corner, so shading stays smooth across texture
            // seams.
            v.normal = Normalize(normals[t.vertexIndex[k]]);
            v.s = model.texCoords[t.texCoordIndex[k]][0] / double(model.skinWidth);
            v.t = model.texCoords[t.texCoordIndex[k]][1] / double(model.skinHeight);
            tri[k] = static_cast<int>(mesh.vertices.size());
            mesh.vertices.push_back(v);
        }
        mesh.triangles.push_back(tri);
    }
    return mesh;
}

Texture TextureFromIndexed(const formats::PcxImage& image)
{
    Texture t;
    t.width = image.width;
    t.height = image.height;
    for (uint8_t index : image.pixels)
        t.texels.push_back({image.palette[index * 3] / 255.0, image.palette[index * 3 + 1] / 255.0,
                            image.palette[index * 3 + 2] / 255.0, 1});
    return t;
}

Texture TextureFromRgb(const formats::PcxImage& image)
{
    Texture t;
    t.width = image.width;
    t.height = image.height;
    // The bound stops before an incomplete triple at the end.
    for (size_t i = 0; i + 2 < image.pixels.size(); i += 3)
        t.texels.push_back({image.pixels[i] / 255.0, image.pixels[i + 1] / 255.0, image.pixels[i + 2] / 255.0, 1});
    return t;
}

namespace {

// Mirror, shadow and floor quad all use this height; if they differed, the reflection and shadow
// would come away from the floor.
constexpr double kFloorY = -0.7;

SceneMesh Mirrored(SceneMesh m)
{
    for (DrawVertex& v : m.vertices) {
        // Points on the floor stay put, while y = 0 goes to -1.4.
        v.position.y = 2 * kFloorY - v.position.y;
        v.normal.y = -v.normal.y;
    }
    return m;
}

SceneMesh Shadowed(SceneMesh m)
{
    const Vec3 light{3, 4, 2};
    for (DrawVertex& v : m.vertices) {
        double above = v.position.y - kFloorY;
        // Slides the vertex along the light direction down to the floor. At y = 1.3, `above` is 2
        // and the factor 0.5, so it moves by (1.5, 2, 1) and lands at -0.7.
        v.position = v.position - light * (above / light.y);
    }
    return m;
}

SceneMesh FloorQuad()
{
    SceneMesh m;
    // Each row is x, z, s, t. Texture coordinates up to 4 over 4 units repeat the texture once per
    // unit.
    const double c[4][4] = {{-2, -2, 0, 0}, {-2, 2, 0, 4}, {2, 2, 4, 4}, {2, -2, 4, 0}};
    for (const auto& q : c) {
        DrawVertex v;
        v.position = {q[0], kFloorY, q[1]};
        v.normal = {0, 1, 0};
        v.s = q[2];
        v.t = q[3];
        m.vertices.push_back(v);
    }
    m.triangles = {{0, 1, 2}, {0, 2, 3}};
    return m;
}

} // namespace

void DrawScene(Raster& raster, const SceneInput& in, size_t frame)
{
    raster.Clear({0, 0, 0, 1});
    SceneMesh body = DecodeFrame(*in.model, frame);
    // The weapon may be absent or have fewer frames than the model; the model itself must be set
    // and must have this frame.
    bool weaponShown = in.weapon && frame < in.weapon->frames.size();
    SceneMesh blade = weaponShown ? DecodeFrame(*in.weapon, frame) : SceneMesh{};

    DrawState model;
    model.blend = false;
    DrawState weapon = model;
    model.texture = in.modelSkin;
    weapon.texture = in.weaponSkin;

    if (in.floorOn) {
        SceneMesh floor = FloorQuad();
        DrawState mask;
        // With the test off Raster writes no depth either. Otherwise the floor would hide the
        // reflection, which lies behind it.
        mask.depthTest = false;
        mask.colourWrite = false;
        mask.stencilWrite = 1;
        raster.DrawTriangles(floor.vertices, floor.triangles, mask);

        DrawState mirrored = model;
        mirrored.stencilTest = true;
        DrawState mirroredWeapon = weapon;
        mirroredWeapon.stencilTest = true;
        SceneMesh mb = Mirrored(body);
        raster.DrawTriangles(mb.vertices, mb.triangles, mirrored);
        if (weaponShown) {
            SceneMesh mw = Mirrored(blade);
            raster.DrawTriangles(mw.vertices, mw.triangles, mirroredWeapon);
        }

        DrawState visible;
        visible.stencilTest = true;
        visible.blend = true;
        visible.texture = in.floor;
        // The 10s saturate the lighting, so the texture shows at full brightness. Alpha 0.4 leaves
        // 60 percent of the reflection beneath it.
        visible.colour = {10, 10, 10, 0.4};
        raster.DrawTriangles(floor.vertices, floor.triangles, visible);

        DrawState shadow;
        // The flattened mesh lies in the floor's own plane, where a depth comparison would be
        // decided by rounding.
        shadow.depthTest = false;
        shadow.lighting = false;
        shadow.blend = true;
        shadow.stencilTest = true;
        // The first triangle to cover a pixel clears its stencil and so blocks the rest. Without
        // this, two overlapping triangles would darken the floor to a quarter instead of a half.
        shadow.stencilWrite = 0;
        shadow.colour = {0, 0, 0, 0.5};
        SceneMesh sb = Shadowed(body);
        raster.DrawTriangles(sb.vertices, sb.triangles, shadow);
    }
    if (weaponShown) raster.DrawTriangles(blade.vertices, blade.triangles, weapon);
    raster.DrawTriangles(body.vertices, body.triangles, model);
}

} // namespace preview
