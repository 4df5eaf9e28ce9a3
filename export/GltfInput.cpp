// glTF 2.0 files read into the export model.
#include "export/GltfInput.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <unordered_map>

#include <tiny_gltf.h>

#include "export/FrameRuns.h"
#include "export/GltfAccessors.h"
#include "export/GltfDocument.h"
#include "export/GltfInputFile.h"
#include "export/GltfInputKeys.h"
#include "export/GltfPose.h"

namespace {

// Frames times vertices past which a model is more than memory holds here.
const uint64_t kMostFrameVertices = uint64_t(1) << 27;
// The limit on the frames built from sampled animations, and on the targets that named animations
// choose. SampleTimes stops near it, so that a file's key times cannot make the list grow without
// bound: a span of 70000 steps gives 65536 samples and the last key, 65537 in all, which
// BuildModel then refuses.
const size_t kMostFrames = 65536;

// One triangle primitive of a node, as its accessors hold it.
struct Primitive {
    // An index into the model's nodes. GatherPrimitives makes a Primitive just for a node whose
    // mesh is there, so later code uses this index and the node's mesh without testing them again.
    int node = -1;
    std::string label; // "mesh NAME, primitive N" for messages
    // Flat arrays of 3 floats a vertex, 2 for texCoords. Normals and texture coordinates stay
    // empty when the file has none, which is what later code tests for; otherwise ReadOptional has
    // made sure that they cover every vertex.
    std::vector<float> positions, normals, texCoords;
    // One entry for each morph target, in the file's order, so that entry k goes with weight k; a
    // target without the attribute has an empty entry. Both lists stay empty when the targets were
    // skipped.
    std::vector<std::vector<float>> targetPositions, targetNormals;
    std::vector<int> targetPositionAccessors; // read only when the frames an MD2 carried are taken
    std::vector<float> joints, weights;       // 4 a vertex, for a skinned node
    std::vector<uint32_t> triangles;          // 3 corners each, counter-clockwise at rest
    int material = -1;
    // Kept after the positions are read, because PlacementOf asks for the step of the accessor
    // they came from.
    int positionAccessor = -1;
    size_t VertexCount() const { return positions.size() / 3; }
};

std::string Quoted(const std::string& name) { return "\"" + name + "\""; }

std::string MeshLabel(const tinygltf::Model& model, int mesh, size_t primitive)
{
    const std::string& name = model.meshes[static_cast<size_t>(mesh)].name;
    return "mesh " + (name.empty() ? std::to_string(mesh) : Quoted(name)) + ", primitive " + std::to_string(primitive);
}

// Gives a word for the modes that GatherPrimitives refuses, and null to go on. A mode number that
// is unknown gives null too: TriangleCorners then makes no corners of it, and the primitive is
// dropped as empty.
const char* ModeName(int mode)
{
    switch (mode) {
    case TINYGLTF_MODE_POINTS:
        return "points";
    case TINYGLTF_MODE_LINE:
    case TINYGLTF_MODE_LINE_LOOP:
    case TINYGLTF_MODE_LINE_STRIP:
        return "lines";
    default:
        return nullptr;
    }
}

// The corners of the primitive's triangles, from its mode and indices.
std::vector<uint32_t> TriangleCorners(int mode, const std::vector<uint32_t>& order)
{
    std::vector<uint32_t> corners;
    if (mode == TINYGLTF_MODE_TRIANGLES) {
        // Indices left over after the last whole triangle are dropped: of 8, the first 6 are
        // taken.
        corners.assign(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(order.size() / 3 * 3));
    } else if (mode == TINYGLTF_MODE_TRIANGLE_STRIP) {
        for (size_t i = 2; i < order.size(); ++i) {
            // In a strip every second triangle runs the other way round, so its last two corners
            // are swapped to keep one winding: the indices 0, 1, 2, 3 give (0, 1, 2) and (1, 3,
            // 2).
            const bool even = i % 2 == 0;
            corners.insert(corners.end(),
                           {order[i - 2], even ? order[i - 1] : order[i], even ? order[i] : order[i - 1]});
        }
    } else if (mode == TINYGLTF_MODE_TRIANGLE_FAN) {
        // Each further index makes a triangle with the one before it and the first: 0, 1, 2, 3
        // give (0, 1, 2) and (0, 2, 3). Starting at 2 means that fewer than 3 indices give none.
        for (size_t i = 2; i < order.size(); ++i)
            corners.insert(corners.end(), {order[0], order[i - 1], order[i]});
    }
    return corners;
}

int Attribute(const tinygltf::Primitive& primitive, const char* name)
{
    const auto found = primitive.attributes.find(name);
    return found == primitive.attributes.end() ? -1 : found->second;
}

bool ReadOptional(const tinygltf::Model& model, int accessor, int components, size_t vertices,
                  std::vector<float>& values, const std::string& what, std::string& error)
{
    // A missing attribute (-1 from Attribute) is no error: values stays empty, and the caller
    // decides what its absence means.
    if (accessor < 0)
        return true;
    if (!ReadAccessorFloats(model, accessor, components, values, error))
        return false;
    // Later loops index these arrays by vertex without a test of their own, so a count other than
    // that of the positions has to be refused here.
    if (values.size() != vertices * static_cast<size_t>(components)) {
        error = what + " of another count than POSITION";
        return false;
    }
    return true;
}

// Which of a primitive's accessors are read: for the frames an MD2 carried
// (with their normal indices), its morph targets' are read one at a time
// when the frames are made.
enum class TargetNormals { Read, Skip };

// Reads the positions first, as their count is what the other attributes, the morph targets and
// the indices are checked against. Messages are gathered in reason and get the primitive's label
// in front. On false, out is partly filled and must not be used.
bool ReadPrimitive(const tinygltf::Model& model, int node, int meshIndex, size_t index, TargetNormals targetNormals,
                   Primitive& out, std::string& error)
{
    const tinygltf::Primitive& primitive = model.meshes[static_cast<size_t>(meshIndex)].primitives[index];
    out.node = node;
    out.label = MeshLabel(model, meshIndex, index);
    out.material = primitive.material;
    std::string reason;
    const int position = Attribute(primitive, "POSITION");
    if (position < 0 || !ReadAccessorFloats(model, position, 3, out.positions, reason)) {
        error = out.label + ": " + (position < 0 ? "no POSITION" : reason);
        return false;
    }
    out.positionAccessor = position;
    const size_t vertices = out.VertexCount();
    const tinygltf::Node& gltfNode = model.nodes[static_cast<size_t>(node)];
    // Joints are read when the node has a skin and the primitive names them. A skinned node
    // without WEIGHTS_0 still passes here; PosePrimitive asks for both arrays and otherwise places
    // the vertices by the node's transform.
    const bool skinned = gltfNode.skin >= 0 && Attribute(primitive, "JOINTS_0") >= 0;
    if (!ReadOptional(model, Attribute(primitive, "NORMAL"), 3, vertices, out.normals, "NORMAL", reason) ||
        !ReadOptional(model, Attribute(primitive, "TEXCOORD_0"), 2, vertices, out.texCoords, "TEXCOORD_0", reason) ||
        (skinned &&
         (!ReadOptional(model, Attribute(primitive, "JOINTS_0"), 4, vertices, out.joints, "JOINTS_0", reason) ||
          !ReadOptional(model, Attribute(primitive, "WEIGHTS_0"), 4, vertices, out.weights, "WEIGHTS_0", reason)))) {
        error = out.label + ": " + reason;
        return false;
    }
    for (const std::map<std::string, int>& target : primitive.targets) {
        // Notes the accessor alone, with -1 for a target without positions, so that the list keeps
        // one entry for each target and its index is still the target's number.
        if (targetNormals == TargetNormals::Skip) {
            const auto p = target.find("POSITION");
            out.targetPositionAccessors.push_back(p == target.end() ? -1 : p->second);
            continue;
        }
        // Both lists grow for each target, even one that has neither attribute; otherwise the
        // targets after it would take the wrong weights.
        out.targetPositions.emplace_back();
        out.targetNormals.emplace_back();
        const auto p = target.find("POSITION"), n = target.find("NORMAL");
        if ((p != target.end() && !ReadOptional(model, p->second, 3, vertices, out.targetPositions.back(),
                                                "a morph target's POSITION", reason)) ||
            (n != target.end() && targetNormals == TargetNormals::Read &&
             !ReadOptional(model, n->second, 3, vertices, out.targetNormals.back(), "a morph target's NORMAL",
                           reason))) {
            error = out.label + ": " + reason;
            return false;
        }
    }
    std::vector<uint32_t> order;
    if (primitive.indices >= 0) {
        if (!ReadAccessorIndices(model, primitive.indices, order, reason)) {
            error = out.label + ": " + reason;
            return false;
        }
    } else {
        // Without indices the vertices are drawn in the order they are stored, so the order is 0,
        // 1, 2 and so on.
        for (uint32_t v = 0; v < vertices; ++v)
            order.push_back(v);
    }
    // The corners made below index the vertex arrays unchecked from here on (in
    // AreaWeightedNormals, for one), so a single index past the end refuses the primitive.
    for (uint32_t v : order) {
        if (v >= vertices) {
            error = out.label + ": an index past its vertices";
            return false;
        }
    }
    out.triangles = TriangleCorners(primitive.mode, order);
    return true;
}

// The nodes of the default scene, each once, depth first.
std::vector<int> SceneNodes(const tinygltf::Model& model)
{
    std::vector<int> roots;
    if (!model.scenes.empty()) {
        // A default scene that is missing or out of range falls back to the first scene.
        const size_t scene = model.defaultScene >= 0 && static_cast<size_t>(model.defaultScene) < model.scenes.size()
                                 ? static_cast<size_t>(model.defaultScene)
                                 : 0;
        roots = model.scenes[scene].nodes;
    } else {
        // Without scenes, the roots are the nodes that no other node names as a child.
        std::vector<bool> child(model.nodes.size(), false);
        for (const tinygltf::Node& node : model.nodes) {
            for (int c : node.children) {
                if (c >= 0 && static_cast<size_t>(c) < child.size())
                    child[static_cast<size_t>(c)] = true;
            }
        }
        for (size_t i = 0; i < child.size(); ++i) {
            if (!child[i])
                roots.push_back(static_cast<int>(i));
        }
    }
    std::vector<int> nodes;
    // A node reached twice, through two parents or a cycle, is taken the first time alone; without
    // this a cycle would keep the loop going for ever.
    std::vector<bool> seen(model.nodes.size(), false);
    // Pushed in reverse, because the stack gives back the last one first. With the roots 0 and 3,
    // and 1 and 2 as the children of 0, the nodes come out as 0, 1, 2, 3.
    std::vector<int> stack(roots.rbegin(), roots.rend());
    while (!stack.empty()) {
        const int node = stack.back();
        stack.pop_back();
        if (node < 0 || static_cast<size_t>(node) >= model.nodes.size() || seen[static_cast<size_t>(node)])
            continue;
        seen[static_cast<size_t>(node)] = true;
        nodes.push_back(node);
        const std::vector<int>& children = model.nodes[static_cast<size_t>(node)].children;
        stack.insert(stack.end(), children.rbegin(), children.rend());
    }
    return nodes;
}

// Collects the primitives to export in scene order, which becomes the order of their vertices in
// the model. out must come in empty: the check at the end takes an empty list to mean that nothing
// was found.
bool GatherPrimitives(const tinygltf::Model& model, const GltfInputOptions& options, TargetNormals targetNormals,
                      std::vector<Primitive>& out, std::string& error)
{
    std::set<std::string> names;
    for (int node : SceneNodes(model)) {
        const tinygltf::Node& gltfNode = model.nodes[static_cast<size_t>(node)];
        if (gltfNode.mesh < 0 || static_cast<size_t>(gltfNode.mesh) >= model.meshes.size())
            continue;
        const tinygltf::Mesh& mesh = model.meshes[static_cast<size_t>(gltfNode.mesh)];
        // Noted before the filter below, so that the message for a name that is not found can list
        // the meshes there are.
        names.insert(mesh.name.empty() ? gltfNode.name : mesh.name);
        // The name asked for may be the mesh's or the node's. Since this comes before the test of
        // the mode, lines or points in a mesh that was not asked for do not stop the export.
        if (!options.mesh.empty() && options.mesh != mesh.name && options.mesh != gltfNode.name)
            continue;
        for (size_t p = 0; p < mesh.primitives.size(); ++p) {
            if (const char* kind = ModeName(mesh.primitives[p].mode)) {
                error = MeshLabel(model, gltfNode.mesh, p) + " draws " + kind +
                        ", which MD2 does not hold (it holds triangles; --mesh takes one mesh)";
                return false;
            }
            Primitive primitive;
            if (!ReadPrimitive(model, node, gltfNode.mesh, p, targetNormals, primitive, error))
                return false;
            if (!primitive.triangles.empty())
                out.push_back(std::move(primitive));
        }
    }
    if (out.empty()) {
        std::string list;
        for (const std::string& name : names)
            list += (list.empty() ? "" : ", ") + name;
        error = !options.mesh.empty() ? "no mesh named " + Quoted(options.mesh) + " (its meshes: " + list + ")"
                                      : "no triangles in the default scene";
        return false;
    }
    return true;
}

// The joint matrices of the node's skin: each joint's world times its inverse bind matrix.
bool JointMatrices(const tinygltf::Model& model, int skinIndex, const std::vector<Mat4>& world,
                   std::vector<Mat4>& joints, std::string& error)
{
    // The skin's number, its joints and its matrices come straight from the file, so each is
    // tested before it is used as an index.
    if (skinIndex < 0 || static_cast<size_t>(skinIndex) >= model.skins.size()) {
        error = "a node names a skin that is not there";
        return false;
    }
    const tinygltf::Skin& skin = model.skins[static_cast<size_t>(skinIndex)];
    std::vector<float> inverse;
    if (skin.inverseBindMatrices >= 0) {
        if (!ReadAccessorFloats(model, skin.inverseBindMatrices, 16, inverse, error))
            return false;
        // More matrices than joints are accepted, and the surplus is not read. A skin that names
        // no matrices leaves inverse empty, and each joint's bind stays the identity.
        if (inverse.size() < 16 * skin.joints.size()) {
            error = "a skin of fewer inverse bind matrices than joints";
            return false;
        }
    }
    joints.clear();
    for (size_t j = 0; j < skin.joints.size(); ++j) {
        const int node = skin.joints[j];
        if (node < 0 || static_cast<size_t>(node) >= world.size()) {
            error = "a skin names a joint that is not there";
            return false;
        }
        Mat4 bind = Identity();
        if (!inverse.empty())
            std::copy(inverse.begin() + static_cast<std::ptrdiff_t>(16 * j),
                      inverse.begin() + static_cast<std::ptrdiff_t>(16 * j + 16), bind.begin());
        // The order matters: the inverse bind matrix first takes a vertex from the bind pose into
        // the joint's own space, and the joint's world transform then places it.
        joints.push_back(Multiply(world[static_cast<size_t>(node)], bind));
    }
    return true;
}

Mat4 BlendedJoints(const Primitive& primitive, size_t v, const std::vector<Mat4>& joints)
{
    // Starts as zeros, not the identity, since the weighted matrices are summed into it. Weights
    // of 0.75 and 0.25 give three quarters of one joint's matrix and a quarter of the other's.
    Mat4 m{};
    for (int k = 0; k < 4; ++k) {
        const double weight = primitive.weights[4 * v + static_cast<size_t>(k)];
        const double joint = primitive.joints[4 * v + static_cast<size_t>(k)];
        // The joint numbers were read as floats; they are compared with the count before the cast,
        // so that none indexes outside the skin.
        if (weight == 0 || joint < 0 || joint >= static_cast<double>(joints.size()))
            continue;
        const Mat4& j = joints[static_cast<size_t>(joint)];
        for (size_t e = 0; e < 16; ++e)
            m[e] += weight * j[e];
    }
    return m;
}

// The export model holds glTF's axes as they are.
void AppendVector(const Vec3& v, std::vector<float>& out)
{
    out.push_back(static_cast<float>(v[0]));
    out.push_back(static_cast<float>(v[1]));
    out.push_back(static_cast<float>(v[2]));
}

// Sums each triangle's unnormalised normal into its corners.
void AreaWeightedNormals(const std::vector<float>& positions, const std::vector<uint32_t>& triangles,
                         std::vector<Vec3>& normals)
{
    // A vertex of no triangle keeps this zero vector. The sums are left unnormalised for the
    // caller to normalise.
    normals.assign(positions.size() / 3, Vec3{0, 0, 0});
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
        const float* a = &positions[3 * triangles[t]];
        const float* b = &positions[3 * triangles[t + 1]];
        const float* c = &positions[3 * triangles[t + 2]];
        const double u[3] = {double(b[0]) - a[0], double(b[1]) - a[1], double(b[2]) - a[2]};
        const double w[3] = {double(c[0]) - a[0], double(c[1]) - a[1], double(c[2]) - a[2]};
        // The cross product of two edges is as long as twice the triangle's area, so large
        // triangles weigh more in a shared corner. The corners (0,0,0), (1,0,0), (0,1,0) give
        // (0,0,1): counter-clockwise corners have the normal towards the viewer.
        const Vec3 n{u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]};
        for (size_t k = 0; k < 3; ++k) {
            Vec3& sum = normals[triangles[t + k]];
            for (int axis = 0; axis < 3; ++axis)
                sum[static_cast<size_t>(axis)] += n[static_cast<size_t>(axis)];
        }
    }
}

// The primitive's vertices in the pose, appended to the frame.
bool PosePrimitive(const tinygltf::Model& model, const Primitive& primitive, const std::vector<NodePose>& poses,
                   const std::vector<Mat4>& world, ExportFrame& frame, std::string& error)
{
    // Works in glTF's order: the morph targets are added to the stored positions, the node or its
    // joints then place the result, and normals come last. It appends to the frame, so the
    // primitives must come in the same order for every frame, or vertex numbers would not match
    // between frames.
    const size_t vertices = primitive.VertexCount();
    const NodePose& pose = poses[static_cast<size_t>(primitive.node)];
    // A copy, since the weights differ from sample to sample and the primitive's own arrays serve
    // them all.
    std::vector<float> local = primitive.positions;
    std::vector<float> localNormals = primitive.normals;
    // Stops at the shorter of the two lists: a target without a weight adds nothing, and a weight
    // without a target is passed over.
    for (size_t k = 0; k < primitive.targetPositions.size() && k < pose.weights.size(); ++k) {
        const double weight = pose.weights[k];
        if (weight == 0)
            continue;
        for (size_t i = 0; i < primitive.targetPositions[k].size(); ++i)
            local[i] = static_cast<float>(local[i] + weight * primitive.targetPositions[k][i]);
        // The test against localNormals covers a primitive without normals of its own, whose
        // targets' normals then have nothing to be added to.
        for (size_t i = 0; i < primitive.targetNormals[k].size() && i < localNormals.size(); ++i)
            localNormals[i] = static_cast<float>(localNormals[i] + weight * primitive.targetNormals[k][i]);
    }
    const tinygltf::Node& node = model.nodes[static_cast<size_t>(primitive.node)];
    std::vector<Mat4> joints;
    const bool skinned = !primitive.joints.empty() && !primitive.weights.empty();
    if (skinned && !JointMatrices(model, node.skin, world, joints, error))
        return false;
    std::vector<float> placed;
    placed.reserve(3 * vertices);
    std::vector<Vec3> placedNormals(vertices);
    for (size_t v = 0; v < vertices; ++v) {
        // A skinned vertex goes by its joints alone. As glTF has it, the transform of the node
        // that holds the skinned mesh is not applied as well.
        const Mat4 m = skinned ? BlendedJoints(primitive, v, joints) : world[static_cast<size_t>(primitive.node)];
        const Vec3 p = TransformPoint(m, {local[3 * v], local[3 * v + 1], local[3 * v + 2]});
        placed.insert(placed.end(), {static_cast<float>(p[0]), static_cast<float>(p[1]), static_cast<float>(p[2])});
        if (!localNormals.empty())
            placedNormals[v] =
                Normalised(TransformNormal(m, {localNormals[3 * v], localNormals[3 * v + 1], localNormals[3 * v + 2]}));
    }
    // Without stored normals they are made from the placed positions, so that they follow the
    // pose; made once at rest, they would be wrong as soon as the mesh bends.
    if (localNormals.empty()) {
        AreaWeightedNormals(placed, primitive.triangles, placedNormals);
        for (Vec3& n : placedNormals)
            n = Normalised(n);
    }
    for (size_t v = 0; v < vertices; ++v) {
        AppendVector({placed[3 * v], placed[3 * v + 1], placed[3 * v + 2]}, frame.positions);
        AppendVector(placedNormals[v], frame.normals);
    }
    return true;
}

// One frame to be made: the animation to pose the nodes by, and the moment in it, in seconds as
// glTF counts key times.
struct Sample {
    int animation; // -1: the rest pose
    double time;
};

// One animation as the frames it becomes. ChooseRuns makes the runs, and BuildModel turns each
// into a sequence of consecutive frames.
struct Run {
    std::string name;
    std::vector<Sample> samples;
};

// From the first key to the last at the frame rate, the last key included.
std::vector<Sample> SampleTimes(int animation, double first, double last, double fps)
{
    std::vector<Sample> samples;
    const double steps = (last - first) * fps;
    // The comparison is negated so that a NaN, which fails every comparison, ends here too; steps
    // < 0 would let it through. Such an animation is held to one frame at its first key.
    if (!(steps >= 0.0)) // key times that are not finite, or the last before the first
        return {{animation, first}};
    // A file's key times may span far more frames than a model holds.
    const size_t whole =
        steps >= static_cast<double>(kMostFrames) ? kMostFrames : static_cast<size_t>(std::floor(steps + 1e-6));
    // Each time is worked out from k, so no rounding error adds up. From 0 to 0.25 at 10 frames a
    // second there are 2.5 steps: the loop gives 0, 0.1 and 0.2, and the test below adds 0.25.
    for (size_t k = 0; k <= whole && samples.size() < kMostFrames; ++k)
        samples.push_back({animation, first + static_cast<double>(k) / fps});
    // The small margin matches the one in whole: where 3 steps come out as 2.9999999, whole is 3
    // and the last key is already there, so it is not added a second time.
    if (steps - static_cast<double>(whole) > 1e-6)
        samples.push_back({animation, last});
    return samples;
}

// The first animation of the name; -1 when there is none.
int AnimationNamed(const tinygltf::Model& model, const std::string& name)
{
    for (size_t i = 0; i < model.animations.size(); ++i) {
        if (model.animations[i].name == name)
            return static_cast<int>(i);
    }
    return -1;
}

// The node of the first primitive whose mesh carries an MD2's frames (a glTF
// md2stage wrote of an MD2); -1 when none does.
int CarriedNode(const tinygltf::Model& model, const std::vector<Primitive>& primitives)
{
    // Get on a value that is no object gives a null value, so a mesh without extras simply fails
    // IsObject.
    for (const Primitive& primitive : primitives) {
        const int mesh = model.nodes[static_cast<size_t>(primitive.node)].mesh;
        if (model.meshes[static_cast<size_t>(mesh)].extras.Get("md2").IsObject())
            return primitive.node;
    }
    return -1;
}

// Each animation from its first key to its last; for one md2stage wrote of
// an MD2's frames (of carriedNode, -1 for none), to the key of its last
// frame, without the key that holds it.
bool ChooseRuns(const tinygltf::Model& model, const GltfInputOptions& options, int carriedNode,
                std::vector<GltfAnimationSampler>& samplers, std::vector<Run>& runs, std::string& error)
{
    // Without names every animation is taken in the file's order, with names those asked for, in
    // the order asked. A name given twice makes two runs, which RunBases then tells apart.
    std::vector<int> chosen;
    if (options.animations.empty()) {
        for (size_t i = 0; i < model.animations.size(); ++i)
            chosen.push_back(static_cast<int>(i));
    }
    for (const std::string& name : options.animations) {
        const int found = AnimationNamed(model, name);
        if (found < 0) {
            std::string list;
            for (const tinygltf::Animation& animation : model.animations)
                list += (list.empty() ? "" : ", ") + animation.name;
            error = "no animation named " + Quoted(name) + " (its animations: " + (list.empty() ? "none" : list) + ")";
            return false;
        }
        chosen.push_back(found);
    }
    // One place for each animation of the file, so that a sample's animation number is the index
    // here; just the chosen ones are loaded.
    samplers.resize(model.animations.size());
    for (int index : chosen) {
        GltfAnimationSampler& sampler = samplers[static_cast<size_t>(index)];
        if (!sampler.Load(model, index, error))
            return false;
        // For an animation recognised as a row of carried frames, the time of the last frame
        // replaces the last key. The key that merely holds that frame would otherwise be sampled
        // as one frame too many.
        double last = sampler.LastKey();
        KeyedFrames keyed;
        if (carriedNode >= 0 && ReadKeyedFrames(model, index, carriedNode, keyed))
            last = keyed.lastTime;
        const std::string& name = model.animations[static_cast<size_t>(index)].name;
        runs.push_back({name.empty() ? "anim" + std::to_string(index) : name,
                        SampleTimes(index, sampler.FirstKey(), last, options.fps)});
    }
    // A glTF without animations still gives one frame, the rest pose, which the animation number
    // -1 stands for.
    if (runs.empty())
        runs.push_back({"frame", {{-1, 0.0}}});
    return true;
}

// An animation's name as the start of MD2 frame names: ASCII letters,
// digits and '_', not ending in a digit (which the numbers would join).
std::string FrameNameBase(const std::string& name)
{
    std::string base;
    for (char c : name)
        base += std::isalnum(static_cast<unsigned char>(c)) && static_cast<unsigned char>(c) < 128 ? c : '_';
    // An added '_' keeps the name apart from the number that follows: "run 2" becomes "run_2_",
    // and its first frame reads run_2_01 instead of run_201. An empty name becomes "_".
    if (base.empty() || std::isdigit(static_cast<unsigned char>(base.back())))
        base += '_';
    return base;
}

// run01, run02, ...: the base cut so that name and number fit 15
// characters, and made unique among the runs.
std::vector<std::string> RunBases(const std::vector<Run>& runs)
{
    std::vector<std::string> bases;
    std::set<std::string> used;
    for (const Run& run : runs) {
        // At least two digits, more for a run of 100 frames or more. This must agree with
        // FrameName, or name and number together would pass 15 characters: a run of 120 frames has
        // 3 digits and leaves 12 for the base.
        const size_t digits = std::max<size_t>(2, std::to_string(run.samples.size()).size());
        std::string base = FrameNameBase(run.name).substr(0, 15 - digits);
        for (char suffix = 'a'; used.count(base) && suffix <= 'z'; ++suffix) {
            // Cuts two characters more than above, to make room for '_' and the letter. Each try
            // builds on the one before it: a second "run" becomes "run_a", and a third "run_a_b".
            base = base.substr(0, std::min(base.size(), 15 - digits - 2)) + '_' + suffix;
        }
        used.insert(base);
        bases.push_back(base);
    }
    return bases;
}

std::string FrameName(const std::string& base, size_t number, size_t count)
{
    const size_t digits = std::max<size_t>(2, std::to_string(count).size());
    std::string text = std::to_string(number);
    // number must not be above count, or the subtraction would wrap round; BuildModel passes 1 to
    // count. The seventh of 120 frames of "run" is run007, and of 5 frames the fifth is run05.
    return base + std::string(digits - text.size(), '0') + text;
}

// The texture of the first primitive's base colour that has one; warnings
// for the primitives that have another, which an MD2's one skin cannot hold.
std::shared_ptr<const SkinImage> ModelSkin(const tinygltf::Model& model, const std::vector<Primitive>& primitives,
                                           const std::string& folder, std::vector<std::string>& warnings)
{
    int image = -1;
    for (const Primitive& primitive : primitives) {
        if (primitive.material < 0 || static_cast<size_t>(primitive.material) >= model.materials.size())
            continue;
        const tinygltf::TextureInfo& info =
            model.materials[static_cast<size_t>(primitive.material)].pbrMetallicRoughness.baseColorTexture;
        if (info.index < 0 || static_cast<size_t>(info.index) >= model.textures.size())
            continue;
        const int source = model.textures[static_cast<size_t>(info.index)].source;
        // The first textured primitive decides the skin. Texture coordinates other than TEXCOORD_0
        // are not read by ReadPrimitive, so they get a warning and not an error.
        if (image < 0) {
            image = source;
            if (info.texCoord != 0)
                warnings.push_back(primitive.label + ": its base colour texture reads TEXCOORD_" +
                                   std::to_string(info.texCoord) + "; TEXCOORD_0 is used");
        } else if (source != image) {
            warnings.push_back(primitive.label + ": another texture than the skin; an MD2 holds one skin");
        }
    }
    if (image < 0)
        return nullptr;
    auto skin = std::make_shared<SkinImage>();
    std::string reason;
    // A texture that does not load costs the skin alone: the reason goes to the warnings and the
    // model is still exported.
    if (!DecodeGltfImage(model, image, folder, *skin, reason)) {
        warnings.push_back("the base colour texture does not load: " + reason + "; untextured");
        return nullptr;
    }
    return skin;
}

// Vertices whose positions and normals agree in every frame become one:
// glTF splits them where texture coordinates differ, MD2 need not.
void WeldVertices(ExportMesh& mesh)
{
    // Runs when all the frames are there, since two vertices that agree at rest may part in a
    // later frame. First it hashes each vertex over every frame, then it compares those of equal
    // hash, and at last it rewrites frames and corners in the new numbering.
    const uint32_t count = mesh.vertexCount;
    std::vector<uint64_t> hashes(count, 1469598103934665603ull);
    for (const ExportFrame& frame : mesh.frames) {
        for (uint32_t v = 0; v < count; ++v) {
            for (size_t k = 0; k < 3; ++k) {
                for (const std::vector<float>* values : {&frame.positions, &frame.normals}) {
                    uint32_t bits;
                    // Hashes the bits of the float, in step with the memcmp in same: 0 and -0
                    // count as different, so vertices are merged just when their bytes agree.
                    std::memcpy(&bits, &(*values)[3 * v + k], sizeof bits);
                    hashes[v] = (hashes[v] ^ bits) * 1099511628211ull;
                }
            }
        }
    }
    // The exact test behind the hash: two vertices of one hash may still differ, and merging on
    // the hash alone would tear the mesh.
    auto same = [&](uint32_t a, uint32_t b) {
        for (const ExportFrame& frame : mesh.frames) {
            if (std::memcmp(&frame.positions[3 * a], &frame.positions[3 * b], 3 * sizeof(float)) != 0 ||
                std::memcmp(&frame.normals[3 * a], &frame.normals[3 * b], 3 * sizeof(float)) != 0)
                return false;
        }
        return true;
    };
    // By hash, the new numbers of the vertices kept so far; order gives the old vertex behind each
    // new number, and remap the new number of each old vertex. If vertex 2 of three repeats vertex
    // 0, order is {0, 1} and remap {0, 1, 0}.
    std::unordered_map<uint64_t, std::vector<uint32_t>> kept;
    std::vector<uint32_t> remap(count);
    std::vector<uint32_t> order;
    for (uint32_t v = 0; v < count; ++v) {
        std::vector<uint32_t>& candidates = kept[hashes[v]];
        const auto found =
            std::find_if(candidates.begin(), candidates.end(), [&](uint32_t k) { return same(order[k], v); });
        if (found != candidates.end()) {
            remap[v] = *found;
            continue;
        }
        remap[v] = static_cast<uint32_t>(order.size());
        candidates.push_back(remap[v]);
        order.push_back(v);
    }
    // Nothing was merged, so the old and the new numbers are the same and the arrays can stay.
    if (order.size() == count)
        return;
    for (ExportFrame& frame : mesh.frames) {
        std::vector<float> positions, normals;
        positions.reserve(3 * order.size());
        normals.reserve(3 * order.size());
        for (uint32_t v : order) {
            positions.insert(positions.end(), &frame.positions[3 * v], &frame.positions[3 * v] + 3);
            normals.insert(normals.end(), &frame.normals[3 * v], &frame.normals[3 * v] + 3);
        }
        frame.positions = std::move(positions);
        frame.normals = std::move(normals);
    }
    for (ExportTriangle& triangle : mesh.triangles) {
        // Just the vertex is renumbered. The corner's index for texture coordinates stays, since
        // those were not merged, and so corners that now share a vertex keep their different
        // coordinates.
        for (ExportCorner& corner : triangle.corners)
            corner.vertex = remap[corner.vertex];
    }
    mesh.vertexCount = static_cast<uint32_t>(order.size());
}

// The triangles of every primitive, counter-clockwise in the scene: glTF's
// winding, turned where a node's transform mirrors.
void AppendTriangles(const Primitive& primitive, const std::vector<Mat4>& restWorld, uint32_t first, ExportMesh& mesh)
{
    // A negative determinant means that the node mirrors its mesh, which turns the winding round.
    // The rest pose decides for every frame, as the triangles are stored once. A primitive with
    // joints is left alone, since the node's transform does not place it.
    const bool mirrored = primitive.joints.empty() && Determinant3(restWorld[static_cast<size_t>(primitive.node)]) < 0;
    for (size_t t = 0; t + 2 < primitive.triangles.size(); t += 3) {
        ExportTriangle triangle;
        for (size_t k = 0; k < 3; ++k) {
            // For a mirrored node k = 0, 1, 2 picks the corners 0, 2, 1: the first stays and the
            // other two change places. first shifts the primitive's own numbers to where its
            // vertices begin in the whole mesh.
            const uint32_t v = first + primitive.triangles[t + (mirrored ? (3 - k) % 3 : k)];
            triangle.corners[k] = {v, v};
        }
        mesh.triangles.push_back(triangle);
    }
}

// More MD2 vertices than triangles can index.
const int kMostCarriedVertices = 32768;

// The frames a glTF of an MD2 carries in its one mesh's extras.
struct CarriedFrames {
    std::vector<std::array<float, 6>> quantisation;  // scale, translate of each frame
    std::vector<std::vector<uint8_t>> normalIndices; // of each frame's MD2 vertices; none when not carried
    std::vector<uint32_t> md2Vertex;                 // of each glTF vertex
    std::vector<std::string> names;                  // the MD2's own frame names
    std::vector<int16_t> texels;                     // s, t of each corner, as the MD2 stored them; empty: not carried
    int skinWidth = 0;                               // the MD2's skin size, which its texture coordinates are over
    int skinHeight = 0;
    std::string axes; // "x front, y up" or "z front, y up"; empty: not said
};

// The frames' own names, where the target names were made unique: kept
// when every frame has one.
void ReadCarriedNames(const tinygltf::Value& names, size_t targets, CarriedFrames& carried)
{
    // Any fault leaves carried.names as ReadCarriedFrames filled it from the target names: the new
    // list is built aside and moved in at the end.
    if (!names.IsArray() || names.ArrayLen() != targets)
        return;
    std::vector<std::string> own;
    for (size_t f = 0; f < targets; ++f) {
        const tinygltf::Value& name = names.Get(static_cast<int>(f));
        if (!name.IsString())
            return;
        own.push_back(name.Get<std::string>());
    }
    carried.names = std::move(own);
}

// The file's texels, two of each corner; none at all when any does not read.
void ReadCarriedTexels(const tinygltf::Value& texels, size_t corners, CarriedFrames& carried)
{
    if (!texels.IsArray() || texels.ArrayLen() != 2 * corners)
        return;
    std::vector<int16_t> all;
    all.reserve(2 * corners);
    for (size_t i = 0; i < 2 * corners; ++i) {
        const tinygltf::Value& texel = texels.Get(static_cast<int>(i));
        // Tested before the cast, as a value outside 16 bits would come out as another coordinate.
        // One bad value gives up the whole list, so the texels are either complete or empty.
        if (!texel.IsInt() || texel.Get<int>() < -32768 || texel.Get<int>() > 32767)
            return;
        all.push_back(static_cast<int16_t>(texel.Get<int>()));
    }
    carried.texels = std::move(all);
}

// Takes lower-case digits alone; any other character gives -1, on which the caller drops the
// indices of all frames.
int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// The frames' normal indices: a byte of each MD2 vertex, a frame after the
// other, in the buffer view that normalIndices names, or, as files written
// before held them, two hexadecimal digits each in a string a frame. None
// at all when any frame's do not read.
void ReadCarriedNormalIndices(const tinygltf::Model& gltf, const tinygltf::Value& frames, size_t targets,
                              CarriedFrames& carried)
{
    if (frames.IsObject()) {
        const tinygltf::Value& view = frames.Get("bufferView");
        size_t size = 0;
        const unsigned char* bytes = view.IsInt() ? BufferViewBytes(gltf, view.Get<int>(), size) : nullptr;
        // targets must not be 0 here, as it divides; BuildCarriedModel has ruled that out before.
        // A size that does not divide evenly cannot hold the same count of vertices for each
        // frame, and none are taken.
        if (!bytes || size == 0 || size % targets != 0)
            return;
        const size_t perFrame = size / targets;
        std::vector<std::vector<uint8_t>> all(targets);
        // Frame f has the bytes from f * perFrame: 500 bytes for 10 frames are 50 each, and frame
        // 2 has bytes 100 to 149.
        for (size_t f = 0; f < targets; ++f)
            all[f].assign(bytes + f * perFrame, bytes + (f + 1) * perFrame);
        carried.normalIndices = std::move(all);
        return;
    }
    if (!frames.IsArray() || frames.ArrayLen() != targets)
        return;
    std::vector<std::vector<uint8_t>> all;
    for (size_t f = 0; f < targets; ++f) {
        const tinygltf::Value& text = frames.Get(static_cast<int>(f));
        if (!text.IsString())
            return;
        const std::string& hex = text.Get<std::string>();
        std::vector<uint8_t> indices;
        // Two digits make one index: "0a1f" gives 0 * 16 + 10 = 10 and 1 * 16 + 15 = 31. The lists
        // are built aside, so a digit that does not read leaves carried without any.
        for (size_t i = 0; i + 1 < hex.size(); i += 2) {
            const int high = HexValue(hex[i]), low = HexValue(hex[i + 1]);
            if (high < 0 || low < 0)
                return;
            indices.push_back(static_cast<uint8_t>(high * 16 + low));
        }
        all.push_back(std::move(indices));
    }
    carried.normalIndices = std::move(all);
}

// Tells what a carried model cannot do without from what it can. The scales, the target names and
// the vertex numbers must be there in the right count, or the answer is false. Normal indices, own
// frame names, texels, axes and skin size are taken when they read and otherwise left at their
// defaults. carried must come in empty, since rows are appended to it.
bool ReadCarriedFrames(const tinygltf::Model& gltf, const tinygltf::Mesh& mesh, size_t targets, size_t vertices,
                       size_t corners, CarriedFrames& carried)
{
    const tinygltf::Value& md2 = mesh.extras.Get("md2");
    const tinygltf::Value& names = mesh.extras.Get("targetNames");
    const tinygltf::Value& quantisation = md2.Get("quantisation");
    const tinygltf::Value& md2Vertices = md2.Get("vertices");
    // The counts tie the extras to the mesh as it is now: if a tool has added or removed targets
    // or vertices, they no longer match and the extras are not used.
    if (!quantisation.IsArray() || !md2Vertices.IsArray() || !names.IsArray() || quantisation.ArrayLen() != targets ||
        names.ArrayLen() != targets || md2Vertices.ArrayLen() != vertices)
        return false;
    for (size_t f = 0; f < targets; ++f) {
        const tinygltf::Value& row = quantisation.Get(static_cast<int>(f));
        if (!row.IsArray() || row.ArrayLen() != 6 || !names.Get(static_cast<int>(f)).IsString())
            return false;
        std::array<float, 6> values;
        for (int k = 0; k < 6; ++k) {
            if (!row.Get(k).IsNumber())
                return false;
            values[static_cast<size_t>(k)] = static_cast<float>(row.Get(k).GetNumberAsDouble());
        }
        carried.quantisation.push_back(values);
        carried.names.push_back(names.Get(static_cast<int>(f)).Get<std::string>());
    }
    for (size_t v = 0; v < vertices; ++v) {
        const tinygltf::Value& index = md2Vertices.Get(static_cast<int>(v));
        // MD2 vertices of no triangle have no glTF vertex: an index may pass the glTF's count.
        if (!index.IsInt() || index.Get<int>() < 0 || index.Get<int>() >= kMostCarriedVertices)
            return false;
        carried.md2Vertex.push_back(static_cast<uint32_t>(index.Get<int>()));
    }
    ReadCarriedNormalIndices(gltf, md2.Get("normalIndices"), targets, carried);
    // After the loop above, since it replaces the target names that the loop has stored.
    ReadCarriedNames(md2.Get("frameNames"), targets, carried);
    ReadCarriedTexels(md2.Get("texels"), corners, carried);
    if (md2.Get("axes").IsString())
        carried.axes = md2.Get("axes").Get<std::string>();
    const tinygltf::Value& skinSize = md2.Get("skinSize");
    if (skinSize.IsArray() && skinSize.ArrayLen() == 2 && skinSize.Get(0).IsInt() && skinSize.Get(1).IsInt()) {
        carried.skinWidth = skinSize.Get(0).Get<int>();
        carried.skinHeight = skinSize.Get(1).Get<int>();
    }
    return true;
}

// A glTF position in the MD2's units and axes, under one of the two ways a
// glTF of an MD2 may face: glTF's z front, or x front (the loader's scene
// axes, which earlier glTF of MD2 files were written in).
void FileAxes(const float* p, bool xFront, float scale, float* file)
{
    // p holds glTF's x, y, z.
    const float front = xFront ? p[0] : p[2];
    const float left = xFront ? -p[2] : p[0];
    // The file's order is front, left, up. With p = (1, 2, 3) and a scale of 2, z front gives
    // (1.5, 0.5, 1) and x front gives (0.5, -1.5, 1). Dividing undoes the scale of the export, so
    // the result can be compared with the stored scale and translate.
    file[0] = front / scale;
    file[1] = left / scale;
    file[2] = p[1] / scale;
}

// slack: how far the positions may lie off the MD2's, in its units, where
// they were stored as integers (KHR_mesh_quantization); 0 for floats.
bool FitsSteps(const std::vector<float>& positions, const std::array<float, 6>& q, bool xFront, float scale,
               double slack)
{
    // Tells whether the positions can be those the MD2 stored: each coordinate must be translate
    // plus a whole number of steps, from 0 to 255, times scale. One that is not, in any vertex,
    // fails the whole frame.
    for (size_t v = 0; v + 2 < positions.size(); v += 3) {
        float file[3];
        FileAxes(&positions[v], xFront, scale, file);
        for (int axis = 0; axis < 3; ++axis) {
            const float s = q[static_cast<size_t>(axis)], t = q[static_cast<size_t>(axis) + 3];
            // The slack is in the MD2's units; divided by the size of a step it becomes a share of
            // one, which widens the tolerances below.
            const double off = s == 0 ? 0.0 : slack / std::fabs(double(s));
            // A flat axis (a scale of 0) holds its translate, to the float's rounding.
            const double flat = std::fabs(double(file[axis]) - t) <= 1e-4 * std::max(1.0, std::fabs(double(t))) + slack;
            // With a scale of 0.5 and a translate of -10, the coordinate 2.5 is step 25 and fits,
            // while 2.6 is step 25.2 and does not. For a flat axis there is no step to find: 0
            // passes the test below and -1 fails it.
            const double step = s == 0 ? (flat ? 0.0 : -1.0) : (double(file[axis]) - t) / s;
            if (step < -0.01 - off || step > 255.01 + off || std::fabs(step - std::round(step)) > 0.01 + off)
                return false;
        }
    }
    return true;
}

// Every frame's steps are more than twice as far apart as the positions
// may lie off them, so that rounding to the nearest finds each one.
bool TellsStepsApart(const std::vector<std::array<float, 6>>& quantisation, double slack)
{
    for (const std::array<float, 6>& frame : quantisation) {
        for (size_t axis = 0; axis < 3; ++axis) {
            // A flat axis has one value and nothing to tell apart. Otherwise a slack of 0.1 passes
            // with steps of 0.5 (a share of 0.2) and fails with steps of 0.2 (a share of 0.5).
            if (frame[axis] != 0 && slack / std::fabs(double(frame[axis])) >= 0.49)
                return false;
        }
    }
    return true;
}

// How a node places the positions its mesh stores: its world transform at
// rest (a quantised file's node brings its integers back), and how far a
// position may lie off what was stored, in the MD2's units.
struct Placement {
    bool moved = false; // else the transform is the identity, and positions stay as they are
    Mat4 world = Identity();
    double slack = 0;
};

// Works out where the node puts its mesh at rest and how exact the stored positions can be.
// firstTarget is -1 when the targets were read into memory and have no accessor noted.
Placement PlacementOf(const tinygltf::Model& gltf, const Primitive& primitive, int firstTarget, float scale)
{
    Placement placement;
    placement.world = WorldMatrices(gltf, RestPoses(gltf))[static_cast<size_t>(primitive.node)];
    placement.moved = placement.world != Identity();
    double largest = 0;
    // The first three columns are where the transform sends the axes, so the longest of them is
    // the most it stretches an axis.
    for (int column = 0; column < 3; ++column) {
        const double* c = &placement.world[4 * static_cast<size_t>(column)];
        largest = std::max(largest, std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]));
    }
    const double step = std::max(AccessorStep(gltf, primitive.positionAccessor), AccessorStep(gltf, firstTarget));
    // An error in the stored integers grows with the node's stretch and shrinks with the export's
    // scale: a step of 0.01, a stretch of 2 and a scale of 0.5 give a slack of 0.04.
    placement.slack = step * largest / scale;
    return placement;
}

void Place(const Placement& placement, const float* local, float* out)
{
    if (!placement.moved) {
        std::copy(local, local + 3, out);
        return;
    }
    // The result is complete before out is written, because BuildCarriedModel passes one array as
    // both local and out.
    const Vec3 placed = TransformPoint(placement.world, {local[0], local[1], local[2]});
    for (int axis = 0; axis < 3; ++axis)
        out[axis] = static_cast<float>(placed[static_cast<size_t>(axis)]);
}

void PlaceNormal(const Placement& placement, const float* local, float* out)
{
    if (!placement.moved) {
        std::copy(local, local + 3, out);
        return;
    }
    // Brought back to length 1, since the transform may scale. A node that does not move its mesh
    // passes the normal on as it came.
    const Vec3 placed = Normalised(TransformNormal(placement.world, {local[0], local[1], local[2]}));
    for (int axis = 0; axis < 3; ++axis)
        out[axis] = static_cast<float>(placed[static_cast<size_t>(axis)]);
}

// Some mesh of the glTF carries an MD2's normal indices.
bool CarriesNormalIndices(const tinygltf::Model& gltf)
{
    // A cheap look at the extras by which BuildModel decides whether a first attempt without the
    // targets' arrays is worth making.
    for (const tinygltf::Mesh& mesh : gltf.meshes) {
        const tinygltf::Value& normalIndices = mesh.extras.Get("md2").Get("normalIndices");
        if (normalIndices.IsArray() || normalIndices.IsObject())
            return true;
    }
    return false;
}

// The morph targets, one a frame, that the named animations show in turn,
// or all of them when none is named; false when an animation is not one
// md2stage wrote of the frames.
bool ChosenTargets(const tinygltf::Model& gltf, const Primitive& primitive, size_t targets,
                   const GltfInputOptions& options, std::vector<uint32_t>& chosen)
{
    chosen.clear();
    // Without names each target is taken once, in the order of the file.
    if (options.animations.empty()) {
        for (size_t t = 0; t < targets; ++t)
            chosen.push_back(static_cast<uint32_t>(t));
        return true;
    }
    for (const std::string& name : options.animations) {
        const int animation = AnimationNamed(gltf, name);
        KeyedFrames keyed;
        if (animation < 0 || !ReadKeyedFrames(gltf, animation, primitive.node, keyed))
            return false;
        // The targets are listed as the animations show them, one animation after the other, so a
        // frame that two of them share is exported twice.
        for (uint32_t target : keyed.targets) {
            if (target >= targets)
                return false;
            chosen.push_back(target);
        }
    }
    // Too many frames count as a refusal like the others: BuildCarriedModel gives up, and
    // BuildModel goes on to its next way.
    return chosen.size() <= kMostFrames;
}

// The MD2 frames a glTF of an MD2 carries, each as it was, all of them or
// those of the animations asked for; false when it carries none, or its
// positions no longer fit them.
bool BuildCarriedModel(const tinygltf::Model& gltf, const std::vector<Primitive>& primitives, const std::string& folder,
                       const std::string& name, const GltfInputOptions& options, ExportModel& model,
                       std::vector<std::string>& warnings)
{
    // The extras describe one mesh of one primitive; with several, their vertex numbers could not
    // be matched to the vertices here.
    if (primitives.size() != 1)
        return false;
    const Primitive& primitive = primitives.front();
    const tinygltf::Node& node = gltf.nodes[static_cast<size_t>(primitive.node)];
    const tinygltf::Mesh& mesh = gltf.meshes[static_cast<size_t>(node.mesh)];
    const size_t vertices = primitive.VertexCount();
    // Which list is filled depends on how GatherPrimitives was asked to treat the targets:
    // accessors when they were skipped, positions when they were read.
    const size_t targets = primitive.targetPositionAccessors.empty() ? primitive.targetPositions.size()
                                                                     : primitive.targetPositionAccessors.size();
    CarriedFrames carried;
    std::vector<uint32_t> chosen;
    // The test for no targets has to come first: a frame 0 is used below, and
    // ReadCarriedNormalIndices divides by the count.
    if (targets == 0 || !ReadCarriedFrames(gltf, mesh, targets, vertices, primitive.triangles.size(), carried) ||
        !ChosenTargets(gltf, primitive, targets, options, chosen))
        return false;
    // A target's position differences: where they lie in the buffer, else read.
    auto targetPositionsOf = [&](size_t f, std::vector<float>& read) -> const float* {
        // Gives null for a target whose count is not the mesh's, so callers may read 3 * vertices
        // floats. The pointer may lead into read, which the caller must therefore keep, unchanged,
        // as long as it uses the result.
        if (primitive.targetPositionAccessors.empty())
            return primitive.targetPositions[f].size() == 3 * vertices ? primitive.targetPositions[f].data() : nullptr;
        const int accessor = primitive.targetPositionAccessors[f];
        size_t count = 0;
        if (const float* inPlace = FloatsInPlace(gltf, accessor, 3, count))
            return count == vertices ? inPlace : nullptr;
        std::string unused;
        if (accessor < 0 || !ReadAccessorFloats(gltf, accessor, 3, read, unused) || read.size() != 3 * vertices)
            return nullptr;
        return read.data();
    };
    // A frame's normals: the base and the frame's target.
    auto add = [](const std::vector<float>& base, const std::vector<float>& target, size_t i) {
        return i < target.size() ? base[i] + target[i] : base[i];
    };
    std::vector<float> firstRead;
    // Frame 0 stands for them all in the checks that follow: its positions decide the facing and
    // whether the extras still fit.
    const float* firstTarget = targetPositionsOf(0, firstRead);
    if (!firstTarget)
        return false;
    const Placement placement = PlacementOf(
        gltf, primitive, primitive.targetPositionAccessors.empty() ? -1 : primitive.targetPositionAccessors[0],
        options.scale);
    // If the stored integers are coarser than the MD2's steps, a position no longer tells which
    // step it was, and the frames cannot be restored as they were.
    if (!TellsStepsApart(carried.quantisation, placement.slack))
        return false;
    std::vector<float> firstFrame(primitive.positions.size());
    for (size_t i = 0; i < firstFrame.size(); ++i)
        firstFrame[i] = primitive.positions[i] + firstTarget[i];
    for (size_t i = 0; i + 2 < firstFrame.size(); i += 3)
        Place(placement, &firstFrame[i], &firstFrame[i]);
    // The axes the extras name, else the first of glTF's z front and x front
    // the positions fit.
    bool xFront = carried.axes == "x front, y up";
    // With no axes named, z front is tried, and x front is assumed when it does not fit. The test
    // below then runs for whichever was taken, so a named axis has to fit as well.
    if (carried.axes.empty() &&
        !FitsSteps(firstFrame, carried.quantisation.front(), false, options.scale, placement.slack))
        xFront = true;
    if (!FitsSteps(firstFrame, carried.quantisation.front(), xFront, options.scale, placement.slack))
        return false;
    // The MD2's vertices: as many as its normal indices, which also count
    // the vertices of no triangle after the last one that has a glTF vertex.
    uint32_t md2Vertices = 0;
    // One more than the largest number in use. If that is 99, there are at least 100 vertices;
    // normal indices of 104 a frame then raise the count to 104.
    for (uint32_t v : carried.md2Vertex)
        md2Vertices = std::max(md2Vertices, v + 1);
    if (!carried.normalIndices.empty() && carried.normalIndices.front().size() >= md2Vertices &&
        carried.normalIndices.front().size() <= static_cast<size_t>(kMostCarriedVertices))
        md2Vertices = static_cast<uint32_t>(carried.normalIndices.front().size());
    ExportMesh& out = model.model;
    out.name = name;
    out.vertexCount = md2Vertices;
    out.skinWidth = carried.skinWidth;
    out.skinHeight = carried.skinHeight;
    out.texels = carried.texels;
    // Compared by count, so that the loop below can index the base normals by vertex.
    const bool hasNormals = primitive.normals.size() == primitive.positions.size();
    const std::vector<float> none;
    // Frame f of the glTF's targets; read holds a target that does not lie in place.
    auto carriedFrame = [&](uint32_t f, std::vector<float>& read, ExportFrame& frame) {
        const float* targetPositions = targetPositionsOf(f, read);
        if (!targetPositions)
            return false;
        frame.name = carried.names[f];
        frame.quantisation =
            ExportQuantisation{{carried.quantisation[f][0], carried.quantisation[f][1], carried.quantisation[f][2]},
                               {carried.quantisation[f][3], carried.quantisation[f][4], carried.quantisation[f][5]}};
        // Indices are taken when they cover exactly the vertices counted above. A frame that has
        // them leaves its normals array empty; without them the normals come from the glTF.
        if (f < carried.normalIndices.size() && carried.normalIndices[f].size() == md2Vertices)
            frame.normalIndices = carried.normalIndices[f];
        // The resize fills with zeros, so a vertex of no glTF vertex lies at the origin. Several
        // glTF vertices may name one MD2 vertex; each writes the same place, and the last one
        // stays.
        frame.positions.resize(3 * static_cast<size_t>(md2Vertices));
        if (frame.normalIndices.empty())
            frame.normals.resize(3 * static_cast<size_t>(md2Vertices));
        const std::vector<float>& targetNormals =
            f < primitive.targetNormals.size() ? primitive.targetNormals[f] : none;
        for (size_t v = 0; v < vertices; ++v) {
            float p[3] = {primitive.positions[3 * v] + targetPositions[3 * v],
                          primitive.positions[3 * v + 1] + targetPositions[3 * v + 1],
                          primitive.positions[3 * v + 2] + targetPositions[3 * v + 2]};
            Place(placement, p, p);
            // glTF's axes; the loader's scene axes (x front, y up, z right) turned.
            float* position = &frame.positions[3 * carried.md2Vertex[v]];
            // For x front, the mesh is turned to face z: (1, 2, 3) becomes (-3, 2, 1), so what
            // pointed along x now points along z. The normals below take the same turn.
            position[0] = xFront ? -p[2] : p[0];
            position[1] = p[1];
            position[2] = xFront ? p[0] : p[2];
            if (hasNormals && frame.normalIndices.empty()) {
                float n[3] = {add(primitive.normals, targetNormals, 3 * v),
                              add(primitive.normals, targetNormals, 3 * v + 1),
                              add(primitive.normals, targetNormals, 3 * v + 2)};
                PlaceNormal(placement, n, n);
                float* normal = &frame.normals[3 * carried.md2Vertex[v]];
                normal[0] = xFront ? -n[2] : n[0];
                normal[1] = n[1];
                normal[2] = xFront ? n[0] : n[2];
            }
        }
        return true;
    };
    // Sized before the work is split, so that each run of frames fills its own entries and the
    // vector does not move under another.
    out.frames.resize(chosen.size());
    if (!ForRunsOfFrames(chosen.size(), vertices, options.threads, [&](size_t first, size_t end) {
            // One buffer for each run: targetPositionsOf may return a pointer into it, and sharing
            // it between runs would overwrite a target still in use.
            std::vector<float> read;
            for (size_t i = first; i < end; ++i) {
                if (!carriedFrame(chosen[i], read, out.frames[i]))
                    return false;
            }
            return true;
        })) {
        // Some frames may be filled already; the model is emptied so that the caller can start
        // anew with it.
        model = ExportModel();
        return false;
    }
    for (size_t v = 0; v < vertices; ++v) {
        const bool has = primitive.texCoords.size() >= 2 * (v + 1);
        out.texCoords.push_back(has ? primitive.texCoords[2 * v] : 0.0f);
        out.texCoords.push_back(has ? primitive.texCoords[2 * v + 1] : 0.0f);
    }
    for (size_t t = 0; t + 2 < primitive.triangles.size(); t += 3) {
        ExportTriangle triangle;
        for (size_t k = 0; k < 3; ++k) {
            const uint32_t v = primitive.triangles[t + k];
            // The position goes by the MD2's vertex and the texture coordinates by the glTF's, so
            // that vertices split at a texture seam come together again and the seam stays.
            triangle.corners[k] = {carried.md2Vertex[v], v};
        }
        out.triangles.push_back(triangle);
    }
    // Done when nothing can fail any more, so that an attempt that is given up leaves no warnings
    // about the skin behind.
    out.skin = ModelSkin(gltf, primitives, folder, warnings);
    model.fps = options.fps;
    return true;
}

// Tries up to three ways. If normal indices are carried, the MD2's frames are first taken without
// reading the targets into memory. If that does not work, everything is read and the carried
// frames are tried again. Failing that, the animations are sampled at the frame rate and each
// sample is posed and stored as a frame.
bool BuildModel(const tinygltf::Model& gltf, const std::string& folder, const std::string& name,
                const GltfInputOptions& options, ExportModel& model, std::vector<std::string>& warnings,
                std::string& error)
{
    std::vector<Primitive> primitives;
    if (CarriesNormalIndices(gltf)) {
        if (!GatherPrimitives(gltf, options, TargetNormals::Skip, primitives, error))
            return false;
        if (BuildCarriedModel(gltf, primitives, folder, name, options, model, warnings))
            return true;
        // Both are cleared because the next GatherPrimitives appends to the list, and a half-built
        // model must not leak into the next attempt.
        model = ExportModel();
        primitives.clear();
    }
    if (!GatherPrimitives(gltf, options, TargetNormals::Read, primitives, error))
        return false;
    if (BuildCarriedModel(gltf, primitives, folder, name, options, model, warnings))
        return true;
    std::vector<GltfAnimationSampler> samplers;
    std::vector<Run> runs;
    if (!ChooseRuns(gltf, options, CarriedNode(gltf, primitives), samplers, runs, error))
        return false;
    size_t vertices = 0, frames = 0;
    for (const Primitive& primitive : primitives)
        vertices += primitive.VertexCount();
    for (const Run& run : runs)
        frames += run.samples.size();
    // Refused before any frame is built. The product is taken in 64 bits: 500 frames of 200000
    // vertices are 100 million and pass, while 1000 frames are 200 million, above 2^27 (about 134
    // million). Since there is at least one frame, the vertex count also fits the 32 bits it is
    // cast to below.
    if (frames > kMostFrames || static_cast<uint64_t>(frames) * vertices > kMostFrameVertices) {
        error = std::to_string(frames) + " frames of " + std::to_string(vertices) + " vertices, more than is held here";
        return false;
    }

    ExportMesh& mesh = model.model;
    mesh.name = name;
    mesh.vertexCount = static_cast<uint32_t>(vertices);
    const std::vector<NodePose> rest = RestPoses(gltf);
    const std::vector<Mat4> restWorld = WorldMatrices(gltf, rest);
    // Where the current primitive's vertices begin in the mesh. Texture coordinates, triangles
    // and, in each frame, PosePrimitive go through the primitives in the same order, which is what
    // makes the numbers agree.
    uint32_t first = 0;
    for (const Primitive& primitive : primitives) {
        for (size_t v = 0; v < primitive.VertexCount(); ++v) {
            // A primitive without texture coordinates still adds a pair of zeros for each vertex,
            // or the coordinates of the primitives after it would slip.
            const bool has = primitive.texCoords.size() >= 2 * (v + 1);
            mesh.texCoords.push_back(has ? primitive.texCoords[2 * v] : 0.0f);
            mesh.texCoords.push_back(has ? primitive.texCoords[2 * v + 1] : 0.0f);
        }
        AppendTriangles(primitive, restWorld, first, mesh);
        first += static_cast<uint32_t>(primitive.VertexCount());
    }
    const std::vector<std::string> bases = RunBases(runs);
    for (size_t r = 0; r < runs.size(); ++r) {
        // The first frame's number is taken before the run's frames are added: runs of 10 and 5
        // samples start at 0 and 10.
        model.sequences.push_back({bases[r], static_cast<uint32_t>(mesh.frames.size()),
                                   static_cast<uint32_t>(runs[r].samples.size()), options.fps});
        for (size_t s = 0; s < runs[r].samples.size(); ++s) {
            const Sample& sample = runs[r].samples[s];
            // Each sample starts from the rest pose, so that nothing of the sample before it
            // remains in nodes the animation does not move.
            std::vector<NodePose> poses = rest;
            if (sample.animation >= 0)
                samplers[static_cast<size_t>(sample.animation)].Apply(sample.time, poses);
            const std::vector<Mat4> world = WorldMatrices(gltf, poses);
            ExportFrame frame;
            frame.name = FrameName(bases[r], s + 1, runs[r].samples.size());
            frame.positions.reserve(3 * vertices);
            frame.normals.reserve(3 * vertices);
            for (const Primitive& primitive : primitives) {
                if (!PosePrimitive(gltf, primitive, poses, world, frame, error))
                    return false;
            }
            mesh.frames.push_back(std::move(frame));
        }
    }
    // Needs the finished frames and triangles, and may lower the mesh's vertexCount; no vertex may
    // be added after it.
    WeldVertices(mesh);
    mesh.skin = ModelSkin(gltf, primitives, folder, warnings);
    model.fps = options.fps;
    return true;
}

} // namespace

bool IsGltfPath(const std::string& path)
{
    std::string lower;
    // The cast matters: tolower is undefined for a negative char, which a path beyond ASCII can
    // contain.
    for (char c : path)
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    auto ends = [&](const std::string& ending) {
        // The length is tested first, as the subtraction would wrap round for a path shorter than
        // the ending.
        return lower.size() >= ending.size() && lower.compare(lower.size() - ending.size(), ending.size(), ending) == 0;
    };
    return ends(".glb") || ends(".gltf");
}

namespace {

bool ReadGltfMemory(const uint8_t* bytes, size_t size, const std::string& folder, const std::string& name,
                    const GltfInputOptions& options, ExportModel& model, std::vector<std::string>& warnings,
                    std::string& error)
{
    // Written as a negated comparison so that a NaN is refused too. SampleTimes divides by the
    // rate, so zero must not get through.
    if (!(options.fps > 0.0f) || !std::isfinite(options.fps)) {
        error = "the frame rate is not positive";
        return false;
    }
    tinygltf::Model gltf;
    if (!ParseGltf(bytes, size, folder, gltf, warnings, error))
        return false;
    // Emptied after the parse, so that a file that does not parse leaves the caller's model as it
    // was.
    model = ExportModel();
    return BuildModel(gltf, folder, name, options, model, warnings, error);
}

} // namespace

bool ReadGltfBytes(const std::vector<uint8_t>& bytes, const std::string& folder, const std::string& name,
                   const GltfInputOptions& options, ExportModel& model, std::vector<std::string>& warnings,
                   std::string& error)
{
    return ReadGltfMemory(bytes.data(), bytes.size(), folder, name, options, model, warnings, error);
}

bool ReadGltfModel(const std::string& path, const GltfInputOptions& options, ExportModel& model,
                   std::vector<std::string>& warnings, std::string& error)
{
    // Must live until the end of the function: ReadGltfMemory gets a pointer into it.
    GltfFileBytes bytes;
    if (!bytes.Read(path, error))
        return false;
    const std::filesystem::path file(path);
    // Forward slashes on every platform, as InsideFolder compares the path with the folder and a
    // forward slash.
    std::string folder = file.parent_path().generic_string();
    // A bare file name has no parent path, and an empty folder would mean that no external file is
    // read; "." lets model.gltf find the buffers and images beside it.
    if (folder.empty())
        folder = ".";
    return ReadGltfMemory(bytes.Data(), bytes.Size(), folder, file.stem().string(), options, model, warnings, error);
}
