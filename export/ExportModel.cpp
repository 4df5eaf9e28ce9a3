// Building the export model from loaded MD2 models.
#include "export/ExportModel.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <unordered_map>

#include "export/ExportNames.h"
#include "export/FrameRuns.h"
#include "export/Utf8Text.h"

namespace {

// The overlay's label of an animation: at most 16 characters.
std::string OverlayLabel(const std::string& name) { return name.substr(0, 16); }

// A table's rate, held within the rates an export plays at; 0 for none.
float TableFps(float fps)
{
    if (!(fps > 0.0f))
        return 0.0f;
    return std::min(std::max(fps, kLowestExportFps), kHighestExportFps);
}

// The triangle path's texture coordinate: texels over the skin size; 0 for
// a skin size of 0.
float NormalisedTexCoord(int16_t texel, int32_t skinSize)
{
    if (skinSize == 0)
        return 0.0f;
    return static_cast<float>(texel) / static_cast<float>(skinSize);
}

// The loader's scene axes (x front, y up, z right) to glTF's (z front, y up,
// x left): exact, a move and a negation.
void ToGltfAxes(const float scene[3], float* out)
{
    out[0] = -scene[2];
    out[1] = scene[1];
    out[2] = scene[0];
}

// Below this share of the sum of its faces' lengths a vertex's summed normal
// is taken as cancelled.
const double kCancelledShare = 1e-6;

// Where a vertex's faces point opposite ways (back-to-back faces) their
// normals cancel: the loader's single-precision sum is then rounding noise,
// whose direction jumps from frame to frame. Summed in double precision the
// faces give zero there; such a vertex gets the zero normal. The faces of
// each vertex are listed once for all frames, in triangle order, so that a
// frame takes its faces' normals in one pass and sums them vertex by vertex
// in registers, in the order of adding each face to its three corners.
class CancelledNormals {
public:
    explicit CancelledNormals(const ondo::MD2Model& model)
        : model_(model),
          firstFace_(static_cast<size_t>(model.header.numVertices) + 1, 0),
          faceOf_(3 * static_cast<size_t>(model.header.numTriangles)),
          faces_(static_cast<size_t>(model.header.numTriangles))
    {
        const ondo::MD2Triangle* triangles = model.GetTriangles();
        for (size_t i = 0; i < faces_.size(); ++i) {
            for (int16_t vertex : triangles[i].vertexIndex)
                ++firstFace_[static_cast<size_t>(vertex) + 1];
        }
        for (size_t v = 1; v < firstFace_.size(); ++v)
            firstFace_[v] += firstFace_[v - 1];
        std::vector<uint32_t> next(firstFace_.begin(), firstFace_.end() - 1);
        for (size_t i = 0; i < faces_.size(); ++i) {
            for (int16_t vertex : triangles[i].vertexIndex)
                faceOf_[next[static_cast<size_t>(vertex)]++] = static_cast<uint32_t>(i);
        }
    }

    // Zeroes the normals (x, y, z of each vertex) where the frame's faces cancel.
    void Zero(const ondo::MD2Vertex* vertices, float* normals)
    {
        TakeFaces(vertices);
        for (size_t v = 0; v + 1 < firstFace_.size(); ++v) {
            if (Cancelled(v))
                std::fill(normals + 3 * v, normals + 3 * v + 3, 0.0f);
        }
    }

private:
    struct Face {
        double x, y, z; // n = v x u with u = P2 - P0 and v = P2 - P1
        double bound;   // |x| + |y| + |z|, no less than the length of n
    };

    static double LengthOf(const Face& face) { return std::sqrt(face.x * face.x + face.y * face.y + face.z * face.z); }

    // Whether the vertex's summed normal is at most kCancelledShare of the
    // sum of its faces' lengths. A sum longer than twice that share of the
    // faces' bounds, which are no shorter than their lengths, is far from
    // cancelled whatever the rounding: the square roots of the lengths are
    // taken only for the few vertices it leaves open.
    bool Cancelled(size_t v) const
    {
        double x = 0.0, y = 0.0, z = 0.0, bounds = 0.0;
        for (uint32_t corner = firstFace_[v]; corner < firstFace_[v + 1]; ++corner) {
            const Face& face = faces_[faceOf_[corner]];
            x += face.x;
            y += face.y;
            z += face.z;
            bounds += face.bound;
        }
        const double squared = x * x + y * y + z * z;
        const double farBound = 2 * kCancelledShare * bounds;
        if (squared > farBound * farBound)
            return false;
        double lengths = 0.0;
        for (uint32_t corner = firstFace_[v]; corner < firstFace_[v + 1]; ++corner)
            lengths += LengthOf(faces_[faceOf_[corner]]);
        return lengths > 0.0 && std::sqrt(squared) <= kCancelledShare * lengths;
    }

    void TakeFaces(const ondo::MD2Vertex* vertices)
    {
        const ondo::MD2Triangle* triangles = model_.GetTriangles();
        for (size_t i = 0; i < faces_.size(); ++i) {
            const int16_t* index = triangles[i].vertexIndex;
            const float* p0 = vertices[index[0]].position;
            const float* p1 = vertices[index[1]].position;
            const float* p2 = vertices[index[2]].position;
            const double ux = double(p2[0]) - p0[0], uy = double(p2[1]) - p0[1], uz = double(p2[2]) - p0[2];
            const double vx = double(p2[0]) - p1[0], vy = double(p2[1]) - p1[1], vz = double(p2[2]) - p1[2];
            Face& face = faces_[i];
            face.x = vy * uz - vz * uy;
            face.y = vz * ux - vx * uz;
            face.z = vx * uy - vy * ux;
            face.bound = std::fabs(face.x) + std::fabs(face.y) + std::fabs(face.z);
        }
    }

    const ondo::MD2Model& model_;
    std::vector<uint32_t> firstFace_; // of each vertex in faceOf_, and the end
    std::vector<uint32_t> faceOf_;    // the triangle of each corner, grouped by vertex
    std::vector<Face> faces_;         // of the current frame
};

ExportFrame FrameOf(const ondo::MD2Model& model, uint32_t index, CancelledNormals& cancelled)
{
    ExportFrame frame;
    char name[17];
    model.GetFrameName(index, name);
    frame.name = name;
    const ondo::MD2Frame& stored = model.GetFrames()[index];
    ExportQuantisation quantisation;
    std::copy(stored.scale, stored.scale + 3, quantisation.scale);
    std::copy(stored.translate, stored.translate + 3, quantisation.translate);
    frame.quantisation = quantisation;
    const size_t count = static_cast<size_t>(model.header.numVertices);
    frame.positions.resize(3 * count);
    frame.normals.resize(3 * count);
    const ondo::MD2Vertex* vertices = stored.vertices.get();
    for (size_t v = 0; v < count; ++v) {
        ToGltfAxes(vertices[v].position, &frame.positions[3 * v]);
        ToGltfAxes(vertices[v].normal, &frame.normals[3 * v]);
    }
    cancelled.Zero(vertices, frame.normals.data());
    return frame;
}

// Triangles are stored clockwise seen from the side the normals point to.
ExportTriangle TriangleOf(const ondo::MD2Triangle& triangle)
{
    const int corners[3] = {0, 2, 1};
    ExportTriangle turned;
    for (int k = 0; k < 3; ++k) {
        turned.corners[k].vertex = static_cast<uint32_t>(triangle.vertexIndex[corners[k]]);
        turned.corners[k].texCoord = static_cast<uint32_t>(triangle.texCoordIndex[corners[k]]);
    }
    return turned;
}

// The texture coordinates of a mesh as a list the corners index, each pair
// once.
class TexCoordList {
public:
    uint32_t Add(float s, float t)
    {
        uint32_t bits[2];
        std::memcpy(&bits[0], &s, sizeof s);
        std::memcpy(&bits[1], &t, sizeof t);
        const uint64_t key = static_cast<uint64_t>(bits[0]) << 32 | bits[1];
        const auto found = indices_.try_emplace(key, static_cast<uint32_t>(values_.size() / 2));
        if (found.second) {
            values_.push_back(s);
            values_.push_back(t);
        }
        return found.first->second;
    }
    std::vector<float> Take() { return std::move(values_); }

private:
    std::unordered_map<uint64_t, uint32_t> indices_;
    std::vector<float> values_;
};

// A triangle of the GL command list: a vertex and its coordinates a corner.
struct DrawnCorner {
    int32_t vertex;
    float s, t;
};
using DrawnTriangle = std::array<DrawnCorner, 3>;
using VertexCycle = std::array<int32_t, 3>;

// The vertices of a triangle in their turning order, from the smallest.
VertexCycle CycleOf(int32_t a, int32_t b, int32_t c)
{
    if (a <= b && a <= c)
        return {a, b, c};
    if (b <= a && b <= c)
        return {b, c, a};
    return {c, a, b};
}

// The triangles the strips and fans draw, by their vertices in turning
// order; the first of any that repeat.
std::map<VertexCycle, DrawnTriangle> DrawnTriangles(const std::vector<ondo::MD2GLCommand>& commands)
{
    std::map<VertexCycle, DrawnTriangle> drawn;
    for (const ondo::MD2GLCommand& command : commands) {
        const auto corner = [&command](size_t j) {
            return DrawnCorner{command.vertexIndices[j], command.texCoords[j][0], command.texCoords[j][1]};
        };
        for (size_t j = 2; j < command.vertexIndices.size(); ++j) {
            DrawnTriangle triangle;
            if (command.primitive == GL_TRIANGLE_FAN)
                triangle = {corner(0), corner(j - 1), corner(j)};
            else if (j % 2 == 0)
                triangle = {corner(j - 2), corner(j - 1), corner(j)};
            else
                triangle = {corner(j - 1), corner(j - 2), corner(j)};
            drawn.try_emplace(CycleOf(triangle[0].vertex, triangle[1].vertex, triangle[2].vertex), triangle);
        }
    }
    return drawn;
}

// The drawn triangle of the stored one: of its vertices in the same turning
// order, else in the other; null when the strips and fans do not draw it.
const DrawnTriangle* DrawnTriangleOf(const std::map<VertexCycle, DrawnTriangle>& drawn,
                                     const ondo::MD2Triangle& triangle)
{
    const int16_t* v = triangle.vertexIndex;
    auto found = drawn.find(CycleOf(v[0], v[1], v[2]));
    if (found == drawn.end())
        found = drawn.find(CycleOf(v[0], v[2], v[1]));
    return found == drawn.end() ? nullptr : &found->second;
}

// The coordinates of a stored corner as the triangle path draws it.
uint32_t TriangleTexCoord(const ondo::MD2Model& model, int16_t record, TexCoordList& list)
{
    const ondo::MD2TexCoord& texel = model.GetTexCoords()[record];
    return list.Add(NormalisedTexCoord(texel.s, model.header.skinWidth),
                    NormalisedTexCoord(texel.t, model.header.skinHeight));
}

// The viewer draws through the GL command list where the model can, with
// the coordinates the list stores (most files store (s + 0.5) / width),
// else through the triangles, with texels over the skin size: each corner
// takes the coordinates its vertex is drawn with. A triangle the strips and
// fans leave out keeps the triangle path's.
void TakeDrawnTexCoords(const ondo::MD2Model& model, ExportMesh& mesh)
{
    const std::map<VertexCycle, DrawnTriangle> drawn = DrawnTriangles(model.GetGLCommands());
    TexCoordList list;
    for (int32_t i = 0; i < model.header.numTriangles; ++i) {
        const ondo::MD2Triangle& stored = model.GetTriangles()[i];
        const DrawnTriangle* triangle = DrawnTriangleOf(drawn, stored);
        for (ExportCorner& corner : mesh.triangles[static_cast<size_t>(i)].corners) {
            const DrawnCorner* match = nullptr;
            for (int k = 0; triangle && k < 3 && !match; ++k) {
                if ((*triangle)[k].vertex == static_cast<int32_t>(corner.vertex))
                    match = &(*triangle)[k];
            }
            corner.texCoord = match ? list.Add(match->s, match->t)
                                    : TriangleTexCoord(model, static_cast<int16_t>(corner.texCoord), list);
        }
    }
    mesh.texCoords = list.Take();
}

// The file's own texels of each corner, which an MD2 output stores again.
void TakeStoredTexels(const ondo::MD2Model& model, ExportMesh& mesh)
{
    mesh.texels.reserve(6 * mesh.triangles.size());
    for (const ExportTriangle& triangle : mesh.triangles) {
        for (const ExportCorner& corner : triangle.corners) {
            const ondo::MD2TexCoord& texel = model.GetTexCoords()[corner.texCoord];
            mesh.texels.push_back(texel.s);
            mesh.texels.push_back(texel.t);
        }
    }
}

// Frames 0 to end - 1 of the model; those of a model of many vertices in
// runs of neighbouring frames on up to threads threads.
std::vector<ExportFrame> FramesOf(const ondo::MD2Model& model, uint32_t end, unsigned threads)
{
    std::vector<ExportFrame> frames(end);
    const CancelledNormals faces(model);
    ForRunsOfFrames(end, static_cast<size_t>(model.header.numVertices), threads, [&](size_t first, size_t last) {
        CancelledNormals cancelled(faces); // the face lists, and sums of its own
        for (size_t frame = first; frame < last; ++frame)
            frames[frame] = FrameOf(model, static_cast<uint32_t>(frame), cancelled);
        return true;
    });
    return frames;
}

// The mesh with the model's frames first to end - 1.
ExportMesh MeshOf(const ExportSource& source, uint32_t end, unsigned threads)
{
    const ondo::MD2Model& model = *source.model;
    const ondo::MD2Header& header = model.header;
    ExportMesh mesh;
    mesh.name = source.name;
    mesh.skin = source.skin;
    mesh.variants = source.variants;
    mesh.vertexCount = static_cast<uint32_t>(header.numVertices);
    mesh.skinWidth = header.skinWidth;
    mesh.skinHeight = header.skinHeight;
    mesh.frames = FramesOf(model, end, threads);
    for (int32_t i = 0; i < header.numTriangles; ++i)
        mesh.triangles.push_back(TriangleOf(model.GetTriangles()[i]));
    TakeStoredTexels(model, mesh);
    if (model.DrawsGLCommands()) {
        TakeDrawnTexCoords(model, mesh);
        return mesh;
    }
    for (int32_t i = 0; i < header.numTexCoords; ++i) {
        mesh.texCoords.push_back(NormalisedTexCoord(model.GetTexCoords()[i].s, header.skinWidth));
        mesh.texCoords.push_back(NormalisedTexCoord(model.GetTexCoords()[i].t, header.skinHeight));
    }
    return mesh;
}

// The mesh with only its frames first to end - 1.
ExportMesh WithFrames(const ExportMesh& mesh, uint32_t first, uint32_t end)
{
    ExportMesh part;
    part.name = mesh.name;
    part.vertexCount = mesh.vertexCount;
    part.frames.assign(mesh.frames.begin() + first, mesh.frames.begin() + end);
    part.texCoords = mesh.texCoords;
    part.texels = mesh.texels;
    part.skinWidth = mesh.skinWidth;
    part.skinHeight = mesh.skinHeight;
    part.triangles = mesh.triangles;
    part.skin = mesh.skin;
    part.variants = mesh.variants;
    return part;
}

} // namespace

std::string ExportRefusal(const ondo::MD2Model& model)
{
    if (model.GetFrameCount() == 0)
        return "the model has no frames";
    if (model.header.numTriangles == 0)
        return "the model has no triangles";
    return "";
}

ExportModel BuildExportModel(const ExportSource& model, const ExportSource* weapon,
                             const std::vector<ondo::Animation>& animations, float fps, unsigned threads)
{
    ExportModel exported;
    const uint32_t frames = model.model->GetFrameCount();
    exported.model = MeshOf(model, frames, threads);
    if (weapon)
        exported.weapon = MeshOf(*weapon, std::min(frames, weapon->model->GetFrameCount()), threads);
    const std::vector<std::string> names = ExportAnimationNames(animations);
    exported.sequences.push_back({names[0], 0, frames});
    for (size_t i = 0; i < animations.size(); ++i) {
        const ondo::Animation& animation = animations[i];
        exported.sequences.push_back(
            {names[i + 1], animation.first, animation.last - animation.first + 1, TableFps(animation.fps)});
    }
    exported.fps = fps;
    return exported;
}

std::vector<std::string> ExportAnimationNames(const std::vector<ondo::Animation>& animations)
{
    std::vector<std::string> names = {"[All]"};
    for (const ondo::Animation& animation : animations)
        names.push_back(Utf8Text(OverlayLabel(animation.name)));
    return UniqueNames(names, "animation");
}

ExportModel SequenceModel(const ExportModel& model, const ExportSequence& sequence)
{
    ExportModel part;
    const uint32_t end = sequence.first + sequence.count;
    part.model = WithFrames(model.model, sequence.first, end);
    const uint32_t weaponFrames = model.weapon ? static_cast<uint32_t>(model.weapon->frames.size()) : 0;
    if (sequence.first < weaponFrames)
        part.weapon = WithFrames(*model.weapon, sequence.first, std::min(end, weaponFrames));
    part.sequences.push_back({sequence.name, 0, sequence.count, sequence.fps});
    part.fps = model.fps;
    part.gltf = model.gltf;
    return part;
}
