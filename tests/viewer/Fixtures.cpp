// Fixture files for the viewer tests.
#include "tests/viewer/Fixtures.h"

#include <array>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <utility>

namespace fixtures {
namespace {

// Builds small MD2 models, flat skins and scratch directories for tests. BoxModel numbers the
// eight box corners by bits, winds two triangles over each face through AddOutwardTriangle, then
// stores the corners as bytes whose scale and translation undo the viewer's 0.03 factor. The
// models and skins are made in memory; a TempDir puts bytes on disk and hands back paths. Its root
// is set once by the constructor, and the other members build on it until the destructor deletes
// the tree.
const float viewerScale = 0.03f;

struct Vec3 {
    float x, y, z;
};

Vec3 Minus(const Vec3& a, const Vec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec3 Cross(const Vec3& a, const Vec3& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float Dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// Corner i of the box: bit 0 selects max x, bit 1 max y, bit 2 max z.
Vec3 Corner(const Box& box, int i)
{
    return {(i & 1) ? box.max[0] : box.min[0], (i & 2) ? box.max[1] : box.min[1], (i & 4) ? box.max[2] : box.min[2]};
}

// The loader takes the normal of (P0, P1, P2) as (P2 - P1) x (P2 - P0): it
// points outward when the triangle runs clockwise seen from outside. The
// corners' texture coordinates follow them when the winding is turned.
void AddOutwardTriangle(formats::MD2File& model, const Box& box, int a, int b, int c, const Vec3& outward,
                        std::array<int16_t, 3> texCoords = {0, 0, 0})
{
    Vec3 p0 = Corner(box, a), p1 = Corner(box, b), p2 = Corner(box, c);
    Vec3 normal = Cross(Minus(p2, p1), Minus(p2, p0));
    if (Dot(normal, outward) < 0) {
        std::swap(b, c);
        std::swap(texCoords[1], texCoords[2]);
    }
    formats::MD2FileTriangle triangle = {{static_cast<int16_t>(a), static_cast<int16_t>(b), static_cast<int16_t>(c)},
                                         {texCoords[0], texCoords[1], texCoords[2]}};
    model.triangles.push_back(triangle);
}

// The box's eight corners, its six faces sampling the skin's middle, or
// only its two faces across x, each spanning the whole skin.
formats::MD2File Box8(const Box& box, const std::vector<std::string>& frameNames, bool wholeSkinPerFace)
{
    formats::MD2File model;
    model.skinWidth = 8;
    model.skinHeight = 8;
    model.numVertices = 8;
    if (wholeSkinPerFace)
        model.texCoords = {{0, 0}, {8, 0}, {8, 8}, {0, 8}};
    else
        model.texCoords.push_back({4, 4});
    model.terminateGLCommands = false; // no command list: drawn through the triangles

    // Six faces, each as two triangles over its four corners in cyclic order.
    for (int axis = 0; axis < (wholeSkinPerFace ? 1 : 3); ++axis) {
        for (int side = 0; side < 2; ++side) {
            const int bit = 1 << axis;
            const int u = 1 << ((axis + 1) % 3);
            const int v = 1 << ((axis + 2) % 3);
            const int base = side ? bit : 0;
            const int quad[4] = {base, base | u, base | u | v, base | v};
            Vec3 outward = {0, 0, 0};
            (&outward.x)[axis] = side ? 1.0f : -1.0f;
            if (wholeSkinPerFace) {
                AddOutwardTriangle(model, box, quad[0], quad[1], quad[2], outward, {0, 1, 2});
                AddOutwardTriangle(model, box, quad[0], quad[2], quad[3], outward, {0, 2, 3});
            } else {
                AddOutwardTriangle(model, box, quad[0], quad[1], quad[2], outward);
                AddOutwardTriangle(model, box, quad[0], quad[2], quad[3], outward);
            }
        }
    }

    // Scene (x, y, z) is the file's (X, Z, -Y) times the scale; bytes 0 and 255
    // give the two ends of each axis.
    formats::MD2FileFrame frame;
    frame.scale[0] = (box.max[0] - box.min[0]) / viewerScale / 255.0f;
    frame.translate[0] = box.min[0] / viewerScale;
    frame.scale[1] = (box.max[2] - box.min[2]) / viewerScale / 255.0f;
    frame.translate[1] = -box.max[2] / viewerScale;
    frame.scale[2] = (box.max[1] - box.min[1]) / viewerScale / 255.0f;
    frame.translate[2] = box.min[1] / viewerScale;
    for (int i = 0; i < 8; ++i) {
        const uint8_t x = (i & 1) ? 255 : 0;
        const uint8_t y = (i & 4) ? 0 : 255;
        const uint8_t z = (i & 2) ? 255 : 0;
        frame.vertices.push_back({x, y, z, 0});
    }
    for (const std::string& name : frameNames) {
        frame.name = name;
        model.frames.push_back(frame);
    }
    return model;
}

} // namespace

formats::MD2File BoxModel(const Box& box, const std::vector<std::string>& frameNames)
{
    return Box8(box, frameNames, false);
}

formats::MD2File CardModel(const Box& box, const std::vector<std::string>& frameNames)
{
    return Box8(box, frameNames, true);
}

std::vector<std::string> FrameNames(const std::vector<std::pair<std::string, int>>& runs)
{
    std::vector<std::string> names;
    // Numbers restart at 1 for each run and are padded to two digits: {"stand", 3} gives stand01
    // to stand03. A count of zero adds nothing.
    for (const auto& run : runs)
        for (int i = 1; i <= run.second; ++i)
            names.push_back(run.first + (i < 10 ? "0" : "") + std::to_string(i));
    return names;
}

formats::Bytes FlatPcx(uint8_t red, uint8_t green, uint8_t blue)
{
    formats::PcxImage image;
    image.width = 8;
    image.height = 8;
    // Each pixel is palette index 1, whose colour sits in palette bytes 3 to 5.
    image.pixels.assign(64, 1);
    image.palette.assign(768, 0);
    image.palette[3] = red;
    image.palette[4] = green;
    image.palette[5] = blue;
    return formats::WritePcx(image);
}

formats::Bytes FlatBmp(uint8_t red, uint8_t green, uint8_t blue)
{
    formats::BmpImage image;
    image.width = 8;
    image.height = 8;
    image.bitCount = 24;
    for (int i = 0; i < 64; ++i) {
        // BMP stores 24-bit pixels blue first. Eight of them take 24 bytes, a multiple of four, so
        // rows need no padding.
        image.pixels.push_back(blue);
        image.pixels.push_back(green);
        image.pixels.push_back(red);
    }
    return formats::WriteBmp(image);
}

TempDir::TempDir()
{
    static std::atomic<int> counter{0};
    std::filesystem::path base = std::filesystem::temp_directory_path();
    for (;;) {
        std::filesystem::path candidate =
            base / ("md2stage-viewer-" + std::to_string(std::rand()) + "-" + std::to_string(counter++));
        // Returns false when the directory already exists, so a name left by another run leads to
        // a new candidate; other failures throw.
        if (std::filesystem::create_directory(candidate)) {
            root = candidate.string();
            break;
        }
    }
}

TempDir::~TempDir()
{
    // With an error code, remove_all reports filesystem errors there instead of throwing, which
    // would end the program from a destructor.
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
}

std::string TempDir::Path(const std::string& name) const { return (std::filesystem::path(root) / name).string(); }

std::string TempDir::MakeDirectory(const std::string& name) const
{
    std::string path = Path(name);
    // Creates one level only, so parents must be made first: "game" before "game/models".
    std::filesystem::create_directory(path);
    return path;
}

std::string TempDir::Write(const std::string& name, const formats::Bytes& bytes) const
{
    std::string path = Path(name);
    formats::WriteFileBytes(path, bytes);
    return path;
}

} // namespace fixtures
