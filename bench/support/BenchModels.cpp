// Synthetic animated models for the benchmarks, and the list of every model
// the load benchmarks read.
#include "bench/support/BenchModels.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "bench/support/ScratchFiles.h"

namespace bench {
namespace {

const double kPi = 3.14159265358979323846;

// The names of the synthetic sequences; frames are spread evenly over them.
const char* const kSequenceNames[] = {"stand", "run",    "attack", "pain", "jump",
                                      "flip",  "salute", "taunt",  "wave", "death"};
const int kSequenceCount = sizeof kSequenceNames / sizeof kSequenceNames[0];

struct Point {
    double x, y, z;
};

std::string FrameName(int frame, int frameCount)
{
    const int perSequence = (frameCount + kSequenceCount - 1) / kSequenceCount;
    char name[17];
    std::snprintf(name, sizeof name, "%s%03d", kSequenceNames[frame / perSequence], frame % perSequence + 1);
    return name;
}

// Quantises the points of one frame to bytes over their bounding box, as an
// MD2 exporter does: byte = (coordinate - translate) / scale.
formats::MD2FileFrame PackFrame(const std::vector<Point>& points, const std::string& name)
{
    Point low = points[0], high = points[0];
    for (const Point& p : points) {
        low = {std::fmin(low.x, p.x), std::fmin(low.y, p.y), std::fmin(low.z, p.z)};
        high = {std::fmax(high.x, p.x), std::fmax(high.y, p.y), std::fmax(high.z, p.z)};
    }
    formats::MD2FileFrame frame;
    const double lows[3] = {low.x, low.y, low.z};
    const double highs[3] = {high.x, high.y, high.z};
    for (int axis = 0; axis < 3; ++axis) {
        const double extent = highs[axis] - lows[axis];
        frame.scale[axis] = static_cast<float>(extent > 0 ? extent / 255.0 : 1.0);
        frame.translate[axis] = static_cast<float>(lows[axis]);
    }
    frame.name = name;
    for (const Point& p : points) {
        const double coordinates[3] = {p.x, p.y, p.z};
        std::array<uint8_t, 4> packed = {0, 0, 0, 0};
        for (int axis = 0; axis < 3; ++axis) {
            const long byte = std::lround((coordinates[axis] - frame.translate[axis]) / frame.scale[axis]);
            packed[axis] = static_cast<uint8_t>(byte < 0 ? 0 : byte > 255 ? 255 : byte);
        }
        frame.vertices.push_back(packed);
    }
    return frame;
}

// A ripple that moves with the frame number, so that no two frames agree.
double Ripple(int frame, double u, double v) { return 1.0 + 0.08 * std::sin(6 * u + 4 * v + 0.2 * frame); }

// A triangle whose texture coordinates are its vertices' own.
formats::MD2FileTriangle Triangle(int a, int b, int c)
{
    const int16_t corners[3] = {static_cast<int16_t>(a), static_cast<int16_t>(b), static_cast<int16_t>(c)};
    return {{corners[0], corners[1], corners[2]}, {corners[0], corners[1], corners[2]}};
}

// One texture coordinate per vertex, from its (u, v) in 0 to 1.
void AddTexCoord(formats::MD2File& model, double u, double v)
{
    model.texCoords.push_back(
        {static_cast<int16_t>(u * (model.skinWidth - 1)), static_cast<int16_t>(v * (model.skinHeight - 1))});
}

formats::MD2FileGLVertex GLVertex(const formats::MD2File& model, int index)
{
    const auto& texCoord = model.texCoords[static_cast<size_t>(index)];
    return {static_cast<float>(texCoord[0]) / model.skinWidth, static_cast<float>(texCoord[1]) / model.skinHeight,
            index};
}

// The band of quads between ring and ring + 1, as one strip and its
// triangles; index(ring, segment) numbers the vertices, with segment
// `segments` closing the band at segment 0.
template <typename VertexIndex>
void AddBand(formats::MD2File& model, int ring, int segments, const VertexIndex& index)
{
    formats::MD2FileGLCommand strip{false, {}};
    for (int segment = 0; segment <= segments; ++segment) {
        strip.vertices.push_back(GLVertex(model, index(ring + 1, segment)));
        strip.vertices.push_back(GLVertex(model, index(ring, segment)));
        if (segment < segments) {
            model.triangles.push_back(
                Triangle(index(ring, segment), index(ring + 1, segment), index(ring, segment + 1)));
            model.triangles.push_back(
                Triangle(index(ring, segment + 1), index(ring + 1, segment), index(ring + 1, segment + 1)));
        }
    }
    model.glCommands.push_back(strip);
}

std::string ReadWholeFile(const std::string& path, formats::Bytes& bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return "cannot read " + path;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return "";
}

BenchModel DefaultAsset(const std::string& label, const std::string& fileName, int resourceId)
{
    BenchModel model{label, std::string(MD2BENCH_RESOURCES_DIR) + "/" + fileName, {}, resourceId};
    const std::string error = ReadWholeFile(model.fileName, model.bytes);
    if (!error.empty()) {
        std::fprintf(stderr, "%s\n", error.c_str());
        std::abort();
    }
    return model;
}

BenchModel Synthetic(const std::string& label, const formats::MD2File& content)
{
    BenchModel model{label, "", formats::WriteMD2(content), 0};
    model.fileName = WriteScratchFile(label + ".md2", model.bytes);
    return model;
}

} // namespace

formats::MD2File TorusModel(int frames, int rings, int segments)
{
    formats::MD2File model;
    model.numVertices = rings * segments;
    model.skins = {"models/bench/torus.pcx"};
    for (int ring = 0; ring < rings; ++ring) {
        for (int segment = 0; segment < segments; ++segment)
            AddTexCoord(model, static_cast<double>(segment) / segments, static_cast<double>(ring) / rings);
    }
    auto index = [&](int ring, int segment) { return (ring % rings) * segments + segment % segments; };
    for (int ring = 0; ring < rings; ++ring)
        AddBand(model, ring, segments, index);
    for (int frame = 0; frame < frames; ++frame) {
        std::vector<Point> points;
        for (int ring = 0; ring < rings; ++ring) {
            const double u = 2 * kPi * ring / rings;
            for (int segment = 0; segment < segments; ++segment) {
                const double v = 2 * kPi * segment / segments;
                const double tube = 8 * Ripple(frame, u, v);
                const double radius = 20 + tube * std::cos(v);
                points.push_back({radius * std::cos(u), radius * std::sin(u), tube * std::sin(v) + 24});
            }
        }
        model.frames.push_back(PackFrame(points, FrameName(frame, frames)));
    }
    return model;
}

formats::MD2File SphereModel(int frames, int segments, int rings)
{
    formats::MD2File model;
    model.numVertices = segments * rings + 2;
    model.skins = {"models/bench/sphere.pcx"};
    const int north = segments * rings;
    const int south = north + 1;
    auto index = [&](int ring, int segment) { return ring * segments + segment % segments; };
    for (int ring = 0; ring < rings; ++ring) {
        for (int segment = 0; segment < segments; ++segment)
            AddTexCoord(model, static_cast<double>(segment) / segments, (ring + 1.0) / (rings + 1.0));
    }
    AddTexCoord(model, 0.5, 0.0);
    AddTexCoord(model, 0.5, 1.0);

    // Bands between neighbouring rings, one strip each.
    for (int ring = 0; ring + 1 < rings; ++ring)
        AddBand(model, ring, segments, index);
    // The caps, one fan around each pole.
    formats::MD2FileGLCommand northFan{true, {GLVertex(model, north)}};
    formats::MD2FileGLCommand southFan{true, {GLVertex(model, south)}};
    for (int segment = 0; segment <= segments; ++segment) {
        northFan.vertices.push_back(GLVertex(model, index(0, segment)));
        southFan.vertices.push_back(GLVertex(model, index(rings - 1, segments - segment)));
        if (segment < segments) {
            model.triangles.push_back(Triangle(north, index(0, segment), index(0, segment + 1)));
            model.triangles.push_back(Triangle(south, index(rings - 1, segment + 1), index(rings - 1, segment)));
        }
    }
    model.glCommands.push_back(northFan);
    model.glCommands.push_back(southFan);

    for (int frame = 0; frame < frames; ++frame) {
        std::vector<Point> points;
        for (int ring = 0; ring < rings; ++ring) {
            const double polar = kPi * (ring + 1) / (rings + 1);
            for (int segment = 0; segment < segments; ++segment) {
                const double azimuth = 2 * kPi * segment / segments;
                const double radius = 24 * Ripple(frame, polar, azimuth);
                points.push_back({radius * std::sin(polar) * std::cos(azimuth),
                                  radius * std::sin(polar) * std::sin(azimuth), radius * std::cos(polar) + 24});
            }
        }
        points.push_back({0, 0, 24 + 24 * Ripple(frame, 0, 0)});
        points.push_back({0, 0, 24 - 24 * Ripple(frame, kPi, 0)});
        model.frames.push_back(PackFrame(points, FrameName(frame, frames)));
    }
    return model;
}

const std::vector<BenchModel>& AllModels()
{
    static const std::vector<BenchModel> models = {
        DefaultAsset("model", "model.md2", 169),
        DefaultAsset("weapon", "weapon.md2", 170),
        Synthetic("200x500", TorusModel(200, 20, 25)),
        Synthetic("1000x2000", SphereModel(1000, 54, 37)),
    };
    return models;
}

const BenchModel& ModelNamed(const std::string& label)
{
    for (const BenchModel& model : AllModels()) {
        if (model.label == label)
            return model;
    }
    std::fprintf(stderr, "no bench model %s\n", label.c_str());
    std::abort();
}

} // namespace bench
