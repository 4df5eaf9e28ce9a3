// glTF input: files Blender wrote (a shape-key animation and an armature
// animation) and three.js's GLTFExporter wrote (a skin, node and morph
// target animation at once), converted to MD2 and held to the positions
// Blender and three.js's AnimationMixer evaluate at the sampled times; and small glTFs made here for what Blender does
// not write: CUBICSPLINE and STEP samplers, lines, mirrored nodes, external files that are not beside the glTF.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <utility>

#include <nlohmann/json.hpp>
#include <tiny_gltf.h>

#include "export/GltfDocument.h"
#include "export/GltfInput.h"
#include "export/GltfInputKeys.h"
#include "export/GltfWriter.h"
#include "export/MD2Output.h"
#include "export/MD2Writer.h"
#include "ondo/md2/MD2Animations.h"
#include "ondo/md2/MD2Model.h"

// The fixtures, compiled in (OutputFixtureFiles.cpp).
const std::vector<unsigned char>& EmbeddedFile(const char* name);

namespace {

// One scale for both the writer and the loader, so positions that were divided into the MD2's
// units come back in those of the scene and compare directly with the glTF's.
const float kScale = 0.03f;

// An empty fixture fails the test under its name, but EXPECT lets the function go on and return an
// empty vector, so the caller still gets something to convert.
std::vector<uint8_t> Fixture(const std::string& name)
{
    const std::vector<unsigned char>& bytes = EmbeddedFile(name.c_str());
    EXPECT_FALSE(bytes.empty()) << name;
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// Takes a glTF all the way round: read into an ExportModel, written as MD2 bytes, loaded again by
// the engine's own loader. False comes from any of the three steps, but error is handed only to
// the reader and the writer, so a failure to load leaves no message. The folder goes to the reader
// as the place of the glTF, for files it names.
bool ConvertToMD2(const std::vector<uint8_t>& gltf, const GltfInputOptions& options, ondo::MD2Model& md2,
                  std::string& error, const std::string& folder = "")
{
    ExportModel model;
    std::vector<std::string> warnings;
    if (!ReadGltfBytes(gltf, folder, "model", options, model, warnings, error))
        return false;
    model.md2.scale = kScale;
    std::ostringstream out;
    if (!WriteMD2(model, out, error))
        return false;
    const std::string bytes = out.str();
    return md2.LoadFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size()), kScale) == 1;
}

// The scene's position of a glTF point: x front (glTF's z), y up, z right.
std::array<float, 3> SceneOf(const nlohmann::json& p)
{
    // The point (1, 2, 3) becomes (3, 2, -1). The sign on the last one keeps the axes right-handed
    // after the swap.
    return {p[2].get<float>(), p[1].get<float>(), -p[0].get<float>()};
}

// Every point of one set lies within tolerance of a point of the other.
float FarthestApart(const std::vector<std::array<float, 3>>& a, const std::vector<std::array<float, 3>>& b)
{
    // The distance is one way: the largest gap from a point of a to its nearest point in b,
    // measured on the axis where they differ most, since rounding errs on each axis by itself.
    // Extra points in b go unseen, so callers ask in both directions. An empty a gives 0, an empty
    // b gives 1e30.
    float farthest = 0;
    for (const auto& p : a) {
        float nearest = 1e30f;
        for (const auto& q : b)
            nearest =
                std::min(nearest, std::max({std::fabs(p[0] - q[0]), std::fabs(p[1] - q[1]), std::fabs(p[2] - q[2])}));
        farthest = std::max(farthest, nearest);
    }
    return farthest;
}

// The expected positions were evaluated by other programs and list their vertices in their own
// order, possibly with a different number of duplicates, so each frame is compared as a set of
// points and not index by index.
TEST(GltfInputTest, AnimationsComeOutAsTheirExportersEvaluateThem)
{
    struct Row {
        const char* fixture;
        const char* frameName; // of the first frame
    };
    const Row rows[] = {{"shapekey", "Lift01"}, {"armature", "Bend01"}, {"three", "Sway01"}};
    for (const Row& row : rows) {
        ondo::MD2Model md2;
        std::string error;
        ASSERT_TRUE(ConvertToMD2(Fixture(std::string(row.fixture) + ".glb"), GltfInputOptions(), md2, error))
            << row.fixture << ": " << error;
        const std::vector<uint8_t> text = Fixture(std::string(row.fixture) + ".json");
        const nlohmann::json reference = nlohmann::json::parse(text.begin(), text.end());
        const nlohmann::json& frames = reference["positions"];
        // A fatal check, because the loop below indexes the reference's frames by the MD2's frame
        // count.
        ASSERT_EQ(md2.GetFrameCount(), frames.size()) << row.fixture;
        // An MD2 frame name takes up to 16 bytes; the seventeenth is for the terminator.
        char name[17];
        md2.GetFrameName(0, name);
        EXPECT_STREQ(name, row.frameName) << row.fixture;
        for (uint32_t f = 0; f < md2.GetFrameCount(); ++f) {
            std::vector<std::array<float, 3>> want, got;
            for (const nlohmann::json& p : frames[f])
                want.push_back(SceneOf(p));
            const ondo::MD2Frame& frame = md2.GetFrames()[f];
            for (int32_t v = 0; v < md2.header.numVertices; ++v)
                got.push_back(
                    {frame.vertices[v].position[0], frame.vertices[v].position[1], frame.vertices[v].position[2]});
            // Half of the frame's largest quantisation step, in scene units.
            const float halfStep = 0.5f * kScale * std::max({frame.scale[0], frame.scale[1], frame.scale[2]}) + 1e-5f;
            // Both directions are needed: the first finds a reference point that the MD2 lost, the
            // second a vertex in the MD2 that the reference does not have.
            EXPECT_LE(FarthestApart(want, got), halfStep) << row.fixture << " frame " << f;
            EXPECT_LE(FarthestApart(got, want), halfStep) << row.fixture << " frame " << f;
        }
    }
}

// Packs three bytes into 24 bits and writes them as four digits of 6 bits each. Bytes missing at
// the end count as 0 and their digits become '='. A lone byte 0xFF gives n = 0xFF0000, digits 63
// and 48, so "/w==". An empty input gives an empty text.
std::string Base64(const std::vector<uint8_t>& bytes)
{
    static const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        // The casts come before the shifts, and << binds tighter than |, so each byte lands in its
        // own 8 bits of n.
        const uint32_t n = static_cast<uint32_t>(bytes[i]) << 16 |
                           (i + 1 < bytes.size() ? static_cast<uint32_t>(bytes[i + 1]) << 8 : 0) |
                           (i + 2 < bytes.size() ? bytes[i + 2] : 0);
        text += digits[n >> 18 & 63];
        text += digits[n >> 12 & 63];
        text += i + 1 < bytes.size() ? digits[n >> 6 & 63] : '=';
        text += i + 2 < bytes.size() ? digits[n & 63] : '=';
    }
    return text;
}

// A glTF of one triangle on a node, its floats in one buffer: the triangle's
// positions, then the animation's key times and values.
struct TriangleGltf {
    // Corners (0,0,0), (1,0,0) and (0,1,0), counter-clockwise seen from +z, so the face points
    // along +z. These 9 floats are the 36 bytes of buffer view 0; whatever Add appends must stay
    // behind them.
    std::vector<float> floats = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    // Left open to the tests, which change it before they call Bytes.
    nlohmann::json json;

    TriangleGltf()
    {
        // In these lists a brace of key and value pairs becomes an object, and one more brace
        // around it an array. The primitive has neither mode nor indices, so by glTF's defaults
        // its three vertices make one triangle. There is no "buffers" entry yet; Bytes adds it
        // when the floats are complete.
        json = {{"asset", {{"version", "2.0"}}},
                {"scene", 0},
                {"scenes", {{{"nodes", {0}}}}},
                {"nodes", {{{"mesh", 0}}}},
                {"meshes", {{{"primitives", {{{"attributes", {{"POSITION", 0}}}}}}}}},
                {"accessors",
                 {{{"bufferView", 0},
                   {"componentType", 5126},
                   {"count", 3},
                   {"type", "VEC3"},
                   {"min", {0, 0, 0}},
                   {"max", {1, 1, 0}}}}},
                {"bufferViews", {{{"buffer", 0}, {"byteOffset", 0}, {"byteLength", 36}}}}};
    }

    // A view and accessor of the floats appended; the accessor's index.
    int Add(const std::vector<float>& values, const char* type)
    {
        // Taken before the floats are appended, so it is where they begin: 36 bytes for the first
        // call, after the triangle's 9 floats.
        const size_t offset = floats.size() * 4;
        floats.insert(floats.end(), values.begin(), values.end());
        // A type other than SCALAR or VEC4 counts as three components. The element count below
        // follows from it: 18 floats of VEC3 are 6 elements, which is two CUBICSPLINE keys of
        // three vectors each.
        const int components = std::string(type) == "SCALAR" ? 1 : std::string(type) == "VEC4" ? 4 : 3;
        json["bufferViews"].push_back({{"buffer", 0}, {"byteOffset", offset}, {"byteLength", values.size() * 4}});
        nlohmann::json accessor = {{"bufferView", json["bufferViews"].size() - 1},
                                   {"componentType", 5126},
                                   {"count", values.size() / static_cast<size_t>(components)},
                                   {"type", type}};
        // glTF wants the bounds of an animation's key times. First and last value serve as least
        // and greatest, which holds only for ascending times.
        if (std::string(type) == "SCALAR") {
            accessor["min"] = {values.front()};
            accessor["max"] = {values.back()};
        }
        json["accessors"].push_back(accessor);
        return static_cast<int>(json["accessors"].size() - 1);
    }

    // Gives the file one animation, "move", with one channel on node 0. It assigns "animations" as
    // a whole, so a second call replaces the first animation, though the floats and accessors of
    // the first stay in the file.
    void Animate(const char* path, const char* interpolation, const std::vector<float>& times,
                 const std::vector<float>& values, const char* type)
    {
        const int input = Add(times, "SCALAR");
        const int output = Add(values, type);
        nlohmann::json sampler = {{"input", input}, {"output", output}, {"interpolation", interpolation}};
        nlohmann::json channel = {{"sampler", 0}, {"target", {{"node", 0}, {"path", path}}}};
        nlohmann::json animation = {{"name", "move"}};
        // The array is asked for by name because braces around a single json value can be taken as
        // a copy of that value, which would leave an object where glTF needs a list.
        animation["samplers"] = nlohmann::json::array({sampler});
        animation["channels"] = nlohmann::json::array({channel});
        json["animations"] = nlohmann::json::array({animation});
    }

    // Writes the "buffers" entry anew from the floats at each call, with the data inside the uri,
    // so the glTF needs no second file. Call it after the last Add or Animate; an entry for the
    // buffers set by hand before it is overwritten.
    std::vector<uint8_t> Bytes()
    {
        std::vector<uint8_t> raw(floats.size() * 4);
        // The floats are copied in the machine's byte order, which has to be the little-endian
        // order that glTF buffers use.
        std::memcpy(raw.data(), floats.data(), raw.size());
        json["buffers"] = {
            {{"byteLength", raw.size()}, {"uri", "data:application/octet-stream;base64," + Base64(raw)}}};
        const std::string text = json.dump();
        return std::vector<uint8_t>(text.begin(), text.end());
    }
};

// The scene x (glTF's z) of vertex 0 in each frame, which a translation along glTF's z moves.
std::vector<float> FrontOfVertex0(const ondo::MD2Model& md2)
{
    // All three corners start at z 0 and move together, so the result does not depend on which
    // corner the writer stores first.
    std::vector<float> fronts;
    for (uint32_t f = 0; f < md2.GetFrameCount(); ++f)
        fronts.push_back(md2.GetFrames()[f].vertices[0].position[0]);
    return fronts;
}

// Each row moves the triangle along z between the same two keys, and only the sampler's
// interpolation differs. The frames in between therefore show which formula was used.
TEST(GltfInputTest, SamplersInterpolateAsGltfDefines)
{
    struct Row {
        const char* interpolation;
        std::vector<float> values;   // translations (VEC3) at keys 0 s and 0.4 s, tangents around for CUBICSPLINE
        std::vector<float> expected; // glTF z at 0, 0.1, 0.2, 0.3, 0.4 s
    };
    // STEP keeps the first value up to the second key, so 0.3 s still gives 0. CUBICSPLINE stores
    // in-tangent, value and out-tangent for each key, so the 4 at place 14 is the z of the second
    // key's value. At 0.1 s, u is 0.25 and 4 (0.1875 - 0.03125) = 0.625.
    const std::vector<Row> rows = {
        {"LINEAR", {0, 0, 0, 0, 0, 4}, {0, 1, 2, 3, 4}},
        {"STEP", {0, 0, 0, 0, 0, 4}, {0, 0, 0, 0, 4}},
        // Hermite from 0 to 4 with tangents of 0: 4 (3u^2 - 2u^3).
        {"CUBICSPLINE", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0, 0, 0}, {0, 0.625f, 2, 3.375f, 4}},
    };
    for (const Row& row : rows) {
        TriangleGltf gltf;
        gltf.Animate("translation", row.interpolation, {0.0f, 0.4f}, row.values, "VEC3");
        ondo::MD2Model md2;
        std::string error;
        GltfInputOptions options;
        // Ten frames a second over 0.4 s put the samples at 0, 0.1, 0.2, 0.3 and 0.4 s, five
        // frames with both keys among them.
        options.fps = 10;
        ASSERT_TRUE(ConvertToMD2(gltf.Bytes(), options, md2, error)) << row.interpolation << ": " << error;
        const std::vector<float> fronts = FrontOfVertex0(md2);
        // The sizes must agree before the loop uses one index for both lists.
        ASSERT_EQ(fronts.size(), row.expected.size()) << row.interpolation;
        // Half a step of frame 0 on the front axis. The comparison allows at least 4 * 0.5 / 255,
        // about 0.0078, which is half a step if one byte had to span the whole movement of 4.
        const float halfStep = 0.5f * kScale * md2.GetFrames()[0].scale[0] + 1e-5f;
        for (size_t i = 0; i < fronts.size(); ++i)
            EXPECT_NEAR(fronts[i], row.expected[i], std::max(halfStep, 4 * 0.5f / 255 + 1e-4f))
                << row.interpolation << " at " << i;
    }
}

// The keys begin at 0.5 s, so sampling from 0 would add still frames at the front, and they end
// off the 0.1 s grid, so stopping at the last full step would lose the final pose. The options are
// left at their defaults, which makes the expected count depend on the default frame rate.
TEST(GltfInputTest, SampledFromFirstKeyToLastIncluded)
{
    TriangleGltf gltf;
    gltf.Animate("translation", "LINEAR", {0.5f, 0.75f}, {0, 0, 0, 0, 0, 1}, "VEC3");
    ondo::MD2Model md2;
    std::string error;
    ASSERT_TRUE(ConvertToMD2(gltf.Bytes(), GltfInputOptions(), md2, error)) << error;
    // 0.5, 0.6, 0.7 and the last key, 0.75.
    ASSERT_EQ(md2.GetFrameCount(), 4u);
    const std::vector<float> fronts = FrontOfVertex0(md2);
    // The last frame has to be the last key's exact value, 1. The sample at 0.7 s alone would give
    // only 0.8.
    EXPECT_NEAR(fronts.back(), 1.0f, 1e-4f);
    char name[17];
    md2.GetFrameName(3, name);
    // Frame names count from 1, so the frame at index 3 is "move04".
    EXPECT_STREQ(name, "move04");
}

// Each row breaks one thing in a glTF that otherwise converts, and looks for a part of the message
// that names that fault, so a refusal for some other reason does not pass.
TEST(GltfInputTest, RefusesWhatMD2CannotHoldAndFilesOutsideItsFolder)
{
    struct Row {
        const char* what;
        // A plain function pointer, which the lambdas below turn into because they capture
        // nothing.
        void (*change)(nlohmann::json&);
        const char* reason;
    };
    // Four positions need 4 * 12 = 48 bytes, but their view has 36. The indices row points at
    // accessor 0, the positions themselves, whose components are floats and cannot be vertex
    // numbers.
    const Row rows[] = {
        {"lines", [](nlohmann::json& j) { j["meshes"][0]["primitives"][0]["mode"] = 1; }, "draws lines"},
        {"points", [](nlohmann::json& j) { j["meshes"][0]["primitives"][0]["mode"] = 0; }, "draws points"},
        {"an absolute buffer", [](nlohmann::json& j) { j["buffers"][0]["uri"] = "/etc/passwd"; }, "outside"},
        {"a buffer above", [](nlohmann::json& j) { j["buffers"][0]["uri"] = "../secret.bin"; }, "outside"},
        {"a buffer of another scheme", [](nlohmann::json& j) { j["buffers"][0]["uri"] = "http://host/a.bin"; },
         "outside"},
        {"an accessor past its view", [](nlohmann::json& j) { j["accessors"][0]["count"] = 4; }, "past"},
        {"indices of floats", [](nlohmann::json& j) { j["meshes"][0]["primitives"][0]["indices"] = 0; }, "unsigned"},
        {"an image past its buffer",
         [](nlohmann::json& j) {
             // Bytes 8 to 4104 of a buffer that has 36. The triangle's own view stays as it was,
             // so the image is the only thing to object to. The new view is number 1, the one the
             // image names.
             j["bufferViews"].push_back({{"buffer", 0}, {"byteOffset", 8}, {"byteLength", 4096}});
             j["images"] = {{{"bufferView", 1}, {"mimeType", "image/png"}}};
         },
         "image 0: its buffer view reaches past its buffer"},
    };
    for (const Row& row : rows) {
        TriangleGltf gltf;
        std::vector<uint8_t> bytes = gltf.Bytes();
        // The row's change is made to the finished text, since Bytes writes the buffer's uri
        // itself and would undo a change made to gltf.json before.
        nlohmann::json json = nlohmann::json::parse(bytes.begin(), bytes.end());
        row.change(json);
        const std::string text = json.dump();
        ondo::MD2Model md2;
        std::string error;
        EXPECT_FALSE(
            ConvertToMD2(std::vector<uint8_t>(text.begin(), text.end()), GltfInputOptions(), md2, error, "fixtures"))
            << row.what;
        EXPECT_NE(error.find(row.reason), std::string::npos) << row.what << ": " << error;
    }
}

// Overwrites four bytes in place, lowest byte first as GLB stores its numbers: 1 becomes 01 00 00
// 00. The vector is not enlarged, so at + 4 must not exceed its size.
void SetU32(std::vector<uint8_t>& bytes, size_t at, uint32_t value)
{
    for (size_t i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// A GLB of the triangle: its JSON chunk, then its floats as the binary chunk.
std::vector<uint8_t> TriangleGlb(TriangleGltf& gltf)
{
    gltf.Bytes();
    std::vector<uint8_t> binary(gltf.floats.size() * 4);
    std::memcpy(binary.data(), gltf.floats.data(), binary.size());
    // A buffer without a uri is how a GLB's JSON refers to the binary chunk that follows it.
    gltf.json["buffers"] = {{{"byteLength", binary.size()}}};
    std::string text = gltf.json.dump();
    // Chunks are padded to a multiple of four bytes, the JSON with spaces, which a parser skips. A
    // text of 301 bytes gets 3, one of 300 gets none because of the outer % 4. The binary chunk is
    // made of whole floats and needs no padding.
    text.append((4 - text.size() % 4) % 4, ' ');
    std::vector<uint8_t> glb;
    auto u32 = [&](uint32_t value) {
        for (int i = 0; i < 4; ++i)
            glb.push_back(static_cast<uint8_t>(value >> (8 * i)));
    };
    // The header takes bytes 0 to 11: magic, version at 4, total length at 8. The JSON chunk's
    // length follows at 12, its type at 16 and its text at 20. The test's rows below change the
    // file at these offsets.
    glb.insert(glb.end(), {'g', 'l', 'T', 'F'});
    u32(2);
    // The length counts the whole file: the 12-byte header, and for each chunk 8 bytes of length
    // and type before its data. The chunk lengths below count their data alone.
    u32(static_cast<uint32_t>(12 + 8 + text.size() + 8 + binary.size()));
    u32(static_cast<uint32_t>(text.size()));
    glb.insert(glb.end(), {'J', 'S', 'O', 'N'});
    glb.insert(glb.end(), text.begin(), text.end());
    u32(static_cast<uint32_t>(binary.size()));
    glb.insert(glb.end(), {'B', 'I', 'N', 0});
    glb.insert(glb.end(), binary.begin(), binary.end());
    return glb;
}

// Starts from a file that converts and changes one length, version or type at a time. The first
// row changes nothing, which shows that the refusals of the others come from their changes and not
// from the file itself.
TEST(GltfInputTest, GlbChunksMustLieInsideTheFile)
{
    struct Row {
        const char* what;
        // binaryHeader is the offset of the binary chunk's length field; its type's letters B, I,
        // N are at + 4, + 5 and + 6.
        void (*change)(std::vector<uint8_t>& glb, size_t binaryHeader);
        const char* reason; // empty: converts
    };
    const Row rows[] = {
        {"sound", [](std::vector<uint8_t>&, size_t) {}, ""},
        {"version 1", [](std::vector<uint8_t>& g, size_t) { SetU32(g, 4, 1); }, "version 1"},
        {"longer than the file",
         [](std::vector<uint8_t>& g, size_t) { SetU32(g, 8, static_cast<uint32_t>(g.size() + 4)); },
         "longer than the file"},
        {"first chunk not JSON", [](std::vector<uint8_t>& g, size_t) { g[16] = 'X'; }, "first chunk is not JSON"},
        {"JSON chunk past the length",
         [](std::vector<uint8_t>& g, size_t) { SetU32(g, 12, static_cast<uint32_t>(g.size())); },
         "JSON chunk reaches past"},
        // Its data starts after its header: 8 bytes more than the file holds.
        {"binary chunk as long as what follows the JSON",
         [](std::vector<uint8_t>& g, size_t at) { SetU32(g, at, static_cast<uint32_t>(g.size() - at)); },
         "binary chunk reaches past"},
        {"second chunk not BIN", [](std::vector<uint8_t>& g, size_t at) { g[at + 6] = 'X'; },
         "second chunk is not BIN"},
    };
    for (const Row& row : rows) {
        TriangleGltf gltf;
        std::vector<uint8_t> glb = TriangleGlb(gltf);
        // The JSON text starts at 20 and its length is at 12, so their sum is where the next chunk
        // begins. Three of the four length bytes are enough for a text this short. It has to be
        // worked out before the change, as one row overwrites that length.
        const size_t binaryHeader = 20 + (glb[12] | glb[13] << 8 | glb[14] << 16);
        row.change(glb, binaryHeader);
        ondo::MD2Model md2;
        std::string error;
        // A row with an empty reason is expected to convert; any other must fail with its reason
        // in the message.
        const bool reasoned = *row.reason != 0;
        EXPECT_EQ(ConvertToMD2(glb, GltfInputOptions(), md2, error), !reasoned) << row.what << ": " << error;
        if (reasoned) {
            EXPECT_NE(error.find(row.reason), std::string::npos) << row.what << ": " << error;
        }
    }
}

// Only paths that stay below their folder pass. "a/../../b" goes down one folder and up two, so it
// ends above its start though it does not begin with "..". "C:a.bin" has no slash at all and still
// names a drive. An empty uri names no file.
TEST(GltfInputTest, SafeUris)
{
    struct Row {
        const char* uri;
        bool safe;
    };
    const Row rows[] = {{"a.bin", true},        {"textures/skin.png", true}, {"/a.bin", false},
                        {"\\\\host\\a", false}, {"../a.bin", false},         {"a/../../b", false},
                        {"C:a.bin", false},     {"file:///a", false},        {"", false}};
    for (const Row& row : rows)
        EXPECT_EQ(IsSafeRelativeUri(row.uri), row.safe) << row.uri;
}

// An empty mesh name or an empty list of animations asks for nothing in particular and is no error
// by itself. A name that is not in the glTF is refused, with a message that lists the names it
// has.
TEST(GltfInputTest, AnimationsAndMeshesByName)
{
    TriangleGltf gltf;
    gltf.Animate("translation", "LINEAR", {0.0f, 0.2f}, {0, 0, 0, 0, 0, 1}, "VEC3");
    gltf.json["meshes"][0]["name"] = "body";
    const std::vector<uint8_t> bytes = gltf.Bytes();
    struct Row {
        std::string mesh;
        std::vector<std::string> animations;
        bool converts;
        const char* reason;
    };
    const std::vector<Row> rows = {{"body", {"move"}, true, ""},
                                   {"head", {}, false, "no mesh named \"head\" (its meshes: body)"},
                                   {"", {"walk"}, false, "no animation named \"walk\" (its animations: move)"}};
    for (const Row& row : rows) {
        GltfInputOptions options;
        options.mesh = row.mesh;
        options.animations = row.animations;
        ondo::MD2Model md2;
        std::string error;
        EXPECT_EQ(ConvertToMD2(bytes, options, md2, error), row.converts) << row.mesh << error;
        // For the row that converts the reason is empty, and find of an empty text succeeds on any
        // message, so this checks only the two refusals.
        EXPECT_NE(error.find(row.reason), std::string::npos) << error;
    }
}

TEST(GltfInputTest, MirroredNodesKeepTheirFacesOutward)
{
    for (const float flip : {1.0f, -1.0f}) {
        TriangleGltf gltf;
        // A scale of -1 in x turns the corners (0,0), (1,0), (0,1) into (0,0), (-1,0), (0,1),
        // which run clockwise seen from +z. Unless the reader turns the winding back, the stored
        // triangle faces away.
        gltf.json["nodes"][0]["scale"] = {flip, 1, 1};
        ondo::MD2Model md2;
        std::string error;
        ASSERT_TRUE(ConvertToMD2(gltf.Bytes(), GltfInputOptions(), md2, error)) << error;
        // The triangle faces glTF's +z (the scene's +x) whichever way x is mirrored;
        // the loader's normals follow the stored winding.
        EXPECT_GT(md2.GetFrames()[0].vertices[0].normal[0], 0.9f) << "scale x " << flip;
    }
}

} // namespace

namespace {

// The frames, triangles and texture coordinates of an MD2 file's bytes, as
// they decide what a game draws: every frame's scale, translate, name and
// packed vertices with their normal indices; each triangle's vertices and
// the texels of its corners.
struct DrawnMD2 {
    // Each frame's record as raw bytes, so comparing two strings compares everything in the frame
    // bit for bit.
    std::vector<std::string> frames;
    std::vector<std::array<int16_t, 3>> triangles;
    // Holds s and t of each corner and not the index of the pair, so two files that list their
    // texture coordinates in a different order still compare equal if they draw the same.
    std::vector<std::array<int16_t, 6>> cornerTexels;

    explicit DrawnMD2(const std::string& bytes)
    {
        // Reads one 32-bit number of the header at a byte offset. memcpy is used because the
        // string's bytes need not be aligned for an int32_t.
        auto field = [&](size_t at) {
            int32_t value;
            std::memcpy(&value, bytes.data() + at, 4);
            return static_cast<size_t>(value);
        };
        // Header offsets: frame size at 16, number of triangles at 32, number of frames at 40. The
        // offsets at which the texture coordinates, triangles and frames begin are read from 48,
        // 52 and 56 below. The bytes must be those of a complete MD2 file.
        const size_t frameSize = field(16), triangleCount = field(32), frameCount = field(40);
        for (size_t f = 0; f < frameCount; ++f)
            frames.push_back(bytes.substr(field(56) + f * frameSize, frameSize));
        for (size_t t = 0; t < triangleCount; ++t) {
            // A triangle takes 12 bytes: three vertex indices, then three indices of texture
            // coordinates. Corner k takes its s and t, 4 bytes together, from the pair numbered
            // record[3 + k], and they land in texels[2k] and texels[2k + 1].
            int16_t record[6];
            std::memcpy(record, bytes.data() + field(52) + 12 * t, sizeof record);
            triangles.push_back({record[0], record[1], record[2]});
            std::array<int16_t, 6> texels;
            for (int k = 0; k < 3; ++k)
                std::memcpy(&texels[2 * static_cast<size_t>(k)],
                            bytes.data() + field(48) + 4 * static_cast<size_t>(record[3 + k]), 4);
            cornerTexels.push_back(texels);
        }
    }
};

// The default model as the glTF output exports it, with the file's own
// normal indices, as convert attaches them.
void ExportDefaultModel(ExportModel& exported)
{
    // A failed ASSERT in here ends this function alone. Callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE, or they would go on with a model that was not filled.
    const std::vector<unsigned char>& original = EmbeddedFile("model.md2");
    ondo::MD2Model source;
    ASSERT_EQ(source.LoadFromMemory(original.data(), static_cast<uint32_t>(original.size()), kScale), 1);
    exported = BuildExportModel({&source, "model", nullptr, {}}, nullptr, {}, 10.0f);
    AttachNormalIndices(std::vector<uint8_t>(original.begin(), original.end()), exported.model);
}

// Also quantised: the integers' step is far finer than the frames', so
// rounding to the frames' steps finds every byte again.
TEST(GltfInputTest, OurGltfOfAnMD2GivesItBack)
{
    // Takes the MD2 to glTF and back and compares the bytes of the frames, the triangles and the
    // corners' texels. The order of the texture coordinates and other parts of the file are left
    // out, as they do not decide what is drawn.
    const std::vector<unsigned char>& original = EmbeddedFile("model.md2");
    ondo::MD2Model source;
    ASSERT_EQ(source.LoadFromMemory(original.data(), static_cast<uint32_t>(original.size()), kScale), 1);
    ExportModel exported = BuildExportModel({&source, "model", nullptr, {}}, nullptr, {}, 10.0f);
    AttachNormalIndices(std::vector<uint8_t>(original.begin(), original.end()), exported.model);
    // The text and the binary form both run with floats, to show that the container makes no
    // difference; quantised integers run once, in the binary form.
    for (const auto& [container, quantize] :
         {std::pair(GltfContainer::Binary, false), std::pair(GltfContainer::Text, false),
          std::pair(GltfContainer::Binary, true)}) {
        SCOPED_TRACE(quantize ? "quantised" : "floats");
        exported.gltf.quantize = quantize;
        std::ostringstream gltf;
        std::string error;
        ASSERT_TRUE(WriteGltf(exported, container, gltf, error)) << error;
        const std::string gltfBytes = gltf.str();
        ExportModel back;
        std::vector<std::string> warnings;
        ASSERT_TRUE(ReadGltfBytes(std::vector<uint8_t>(gltfBytes.begin(), gltfBytes.end()), "", "model",
                                  GltfInputOptions(), back, warnings, error))
            << error;
        // The reader's result is given the source's scale and skin size by hand. glTF's texture
        // coordinates are fractions of the skin, so they come back as the same texels only when
        // multiplied by the same width and height.
        back.md2.scale = kScale;
        back.md2.skinWidth = source.header.skinWidth;
        back.md2.skinHeight = source.header.skinHeight;
        std::ostringstream md2;
        ASSERT_TRUE(WriteMD2(back, md2, error)) << error;
        const DrawnMD2 want(std::string(original.begin(), original.end())), got(md2.str());
        ASSERT_EQ(got.frames.size(), want.frames.size());
        // One comparison for each frame, so a failure names the frame that differs.
        for (size_t f = 0; f < want.frames.size(); ++f)
            EXPECT_EQ(got.frames[f], want.frames[f]) << "frame " << f;
        EXPECT_EQ(got.triangles, want.triangles);
        EXPECT_EQ(got.cornerTexels, want.cornerTexels);
    }
}

// A frame whose steps are finer than the quantised integers tell apart is
// not taken as it was: the frames are sampled as any glTF's are.
TEST(GltfInputTest, QuantisedFramesFinerThanTheIntegersAreSampled)
{
    // Both rounds use the same exported model and change the step of one axis in frame 5. With
    // 1e-2 the frames keep their quantisation through the glTF, with 1e-5 they do not.
    ExportModel exported;
    ASSERT_NO_FATAL_FAILURE(ExportDefaultModel(exported));
    exported.gltf.quantize = true;
    for (const float finest : {1e-2f, 1e-5f}) {
        // quantisation is an optional and must hold a value here, as -> does not check it.
        // ExportDefaultModel's model has it from the MD2.
        exported.model.frames[5].quantisation->scale[1] = finest;
        std::ostringstream gltf;
        std::string error;
        ASSERT_TRUE(WriteGltf(exported, GltfContainer::Binary, gltf, error)) << error;
        const std::string bytes = gltf.str();
        ExportModel back;
        std::vector<std::string> warnings;
        ASSERT_TRUE(ReadGltfBytes(std::vector<uint8_t>(bytes.begin(), bytes.end()), "", "model", GltfInputOptions(),
                                  back, warnings, error))
            << error;
        ASSERT_FALSE(back.model.frames.empty());
        // Looks at frame 0 although frame 5 was changed: a single frame that is too fine makes the
        // reader give up the carried frames of the others too. The bound 1e-3 only tells the two
        // cases of the loop apart.
        EXPECT_EQ(back.model.frames[0].quantisation.has_value(), finest > 1e-3f) << "a frame's step of " << finest;
    }
}

// The normal indices lie in a view of the buffer; files written before held
// them as hexadecimal digits, and are read alike. A view that is not there
// leaves them to be worked out from the normals.
TEST(GltfInputTest, NormalIndicesComeFromTheirViewOrFromHexadecimalDigits)
{
    ExportModel exported;
    ASSERT_NO_FATAL_FAILURE(ExportDefaultModel(exported));
    std::ostringstream gltf;
    std::string error;
    ASSERT_TRUE(WriteGltf(exported, GltfContainer::Text, gltf, error)) << error;
    const nlohmann::json written = nlohmann::json::parse(gltf.str());
    // Makes sure that the writer does use a view; otherwise the first case below would not test
    // one.
    ASSERT_TRUE(written["meshes"][0]["extras"]["md2"]["normalIndices"].contains("bufferView"));

    // Both variants start as copies of the written glTF and differ from it in the normal indices'
    // entry alone, so a different result can only come from there.
    nlohmann::json hex = written;
    nlohmann::json digits = nlohmann::json::array();
    for (const ExportFrame& frame : exported.model.frames) {
        std::string text;
        // Two digits for each index, with a leading zero, so that the text can be split without
        // separators: 10 becomes "0a" and 161 becomes "a1". pair has room for the two digits and
        // the terminator.
        for (uint8_t index : frame.normalIndices) {
            char pair[3];
            std::snprintf(pair, sizeof pair, "%02x", index);
            text += pair;
        }
        digits.push_back(text);
    }
    hex["meshes"][0]["extras"]["md2"]["normalIndices"] = digits;
    nlohmann::json missing = written;
    // No view has this number. The file must still be read without an error, with normal indices
    // that are found in another way.
    missing["meshes"][0]["extras"]["md2"]["normalIndices"]["bufferView"] = 999;

    const struct {
        const char* name;
        const nlohmann::json& json;
        bool carried;
    } cases[] = {{"in a view", written, true}, {"as digits", hex, true}, {"a view not there", missing, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = c.json.dump();
        ExportModel back;
        std::vector<std::string> warnings;
        ASSERT_TRUE(ReadGltfBytes(std::vector<uint8_t>(text.begin(), text.end()), "", "model", GltfInputOptions(), back,
                                  warnings, error))
            << error;
        ASSERT_EQ(back.model.frames.size(), exported.model.frames.size());
        // True only if the indices of every frame agree. For the missing view the test expects
        // false, which asks for a difference in at least one frame, not in all of them.
        bool same = true;
        for (size_t f = 0; f < back.model.frames.size(); ++f)
            same = same && back.model.frames[f].normalIndices == exported.model.frames[f].normalIndices;
        EXPECT_EQ(same, c.carried);
    }
}

// Our glTF of an MD2 whose node was moved since: the frames are where the
// node places them, not where its mesh alone has them.
TEST(GltfInputTest, OurGltfOfAnMD2IsPlacedByItsNode)
{
    ExportModel exported;
    ASSERT_NO_FATAL_FAILURE(ExportDefaultModel(exported));
    std::ostringstream gltf;
    std::string error;
    ASSERT_TRUE(WriteGltf(exported, GltfContainer::Text, gltf, error)) << error;
    nlohmann::json json = nlohmann::json::parse(gltf.str());
    // The node alone is moved, by 0.5 along x. The mesh and the MD2 extras stay as written, so a
    // reader that took the carried frames without looking at the node would return the old
    // positions.
    json["nodes"][0]["translation"] = {0.5, 0.0, 0.0};
    const std::string moved = json.dump();
    ExportModel back;
    std::vector<std::string> warnings;
    ASSERT_TRUE(ReadGltfBytes(std::vector<uint8_t>(moved.begin(), moved.end()), "", "model", GltfInputOptions(), back,
                              warnings, error))
        << error;
    // positions is a flat list of x, y, z, so steps of 3 visit the x of each vertex. The least x
    // is the same whatever order the vertices come back in.
    const auto leftmost = [](const ExportFrame& frame) {
        float least = 1e9f;
        for (size_t i = 0; i < frame.positions.size(); i += 3)
            least = std::min(least, frame.positions[i]);
        return least;
    };
    ASSERT_FALSE(back.model.frames.empty());
    EXPECT_NEAR(leftmost(back.model.frames[0]), leftmost(exported.model.frames[0]) + 0.5f, 1e-5f);
}

// The glTF's target names are unique ("-2" for a repeat, "frameN" for an
// empty one); the frames come back with their own.
TEST(GltfInputTest, OurGltfGivesBackRepeatedAndEmptyFrameNames)
{
    ExportModel exported;
    ASSERT_NO_FATAL_FAILURE(ExportDefaultModel(exported));
    // A reference into exported, so the names set here are the ones that are written and, at the
    // end, the ones compared with.
    std::vector<ExportFrame>& frames = exported.model.frames;
    frames[1].name = frames[0].name;
    frames[2].name = "";
    std::ostringstream gltf;
    std::string error;
    ASSERT_TRUE(WriteGltf(exported, GltfContainer::Text, gltf, error)) << error;
    const nlohmann::json json = nlohmann::json::parse(gltf.str());
    const nlohmann::json& targetNames = json["meshes"][0]["extras"]["targetNames"];
    // First shows that the glTF did change the names. Without this the comparison below could pass
    // with names that never needed restoring.
    EXPECT_EQ(targetNames[1], frames[0].name + "-2");
    EXPECT_EQ(targetNames[2], "frame2");
    const std::string gltfBytes = gltf.str();
    ExportModel back;
    std::vector<std::string> warnings;
    ASSERT_TRUE(ReadGltfBytes(std::vector<uint8_t>(gltfBytes.begin(), gltfBytes.end()), "", "model", GltfInputOptions(),
                              back, warnings, error))
        << error;
    // Must hold before the loop, which indexes both lists by the same number.
    ASSERT_EQ(back.model.frames.size(), frames.size());
    for (size_t f = 0; f < frames.size(); ++f)
        EXPECT_EQ(back.model.frames[f].name, frames[f].name) << "frame " << f;
}

// Our glTF of an MD2 ends each animation with a key that holds its last
// frame. Converted back, an animation gives exactly the frames of its
// sequence: as the MD2 held them where the glTF still carries them, else
// sampled, but to the key of the last frame. A foreign glTF (no MD2 extras)
// is sampled to its last key, the held one included.
TEST(GltfInputTest, OurAnimationsComeBackWithExactlyTheirFrames)
{
    const std::vector<unsigned char>& original = EmbeddedFile("model.md2");
    ondo::MD2Model source;
    ASSERT_EQ(source.LoadFromMemory(original.data(), static_cast<uint32_t>(original.size()), kScale), 1);
    const std::vector<ondo::Animation> animations =
        ondo::ConventionAnimations(source.GetFrames(), source.GetFrameCount());
    // The first two animations are used by reference below, so a model with fewer has to end the
    // test here.
    ASSERT_GE(animations.size(), 3u);
    ExportModel exported = BuildExportModel({&source, "model", nullptr, {}}, nullptr, animations, 10.0f);
    AttachNormalIndices(std::vector<uint8_t>(original.begin(), original.end()), exported.model);
    std::ostringstream gltf;
    std::string error;
    ASSERT_TRUE(WriteGltf(exported, GltfContainer::Text, gltf, error)) << error;
    const nlohmann::json ours = nlohmann::json::parse(gltf.str());
    const DrawnMD2 want(std::string(original.begin(), original.end()));
    const ondo::Animation& stand = animations[0];
    const ondo::Animation& run = animations[1];
    // last is the index of the last frame itself, not one past it, hence the - 1, and hence the +
    // 1 wherever frames are counted from first and last below.
    const ondo::Animation all{"All", 0, source.GetFrameCount() - 1, 0};

    // Carried leaves the glTF as written, Edited removes the stored quantisation but keeps the
    // other MD2 extras, and Foreign removes the MD2 extras altogether.
    enum class Kind { Carried, Edited, Foreign };
    struct Row {
        Kind kind;
        std::vector<ondo::Animation> asked; // empty: no --animation
        size_t frames;                      // how many come back
    };
    // An animation of frames 40 to 45 gives 45 - 40 + 1 = 6 frames. Without the MD2 extras the key
    // that holds the last frame is sampled as well, which makes 7, hence the + 2. The row with run
    // before stand shows that the frames follow the order asked for and not the file's.
    const std::vector<Row> rows = {
        {Kind::Carried, {}, source.GetFrameCount()},
        {Kind::Carried, {run}, run.last - run.first + 1},
        {Kind::Carried, {all}, source.GetFrameCount()},
        {Kind::Carried, {run, stand}, (run.last - run.first + 1) + (stand.last - stand.first + 1)},
        {Kind::Edited, {run}, run.last - run.first + 1},
        {Kind::Foreign, {run}, run.last - run.first + 2},
    };
    for (const Row& row : rows) {
        nlohmann::json json = ours;
        // A reference into this row's own copy, so the erasing below changes the text that is read
        // but not the glTF of the next row.
        nlohmann::json& extras = json["meshes"][0]["extras"];
        if (row.kind == Kind::Edited)
            extras["md2"].erase("quantisation"); // its frames no longer carried, but still our glTF
        if (row.kind == Kind::Foreign)
            extras.erase("md2");
        const std::string text = json.dump();
        GltfInputOptions options;
        for (const ondo::Animation& animation : row.asked)
            options.animations.push_back(animation.name);
        const std::string label = std::to_string(static_cast<int>(row.kind)) + " " +
                                  (row.asked.empty() ? std::string("all") : row.asked.front().name);
        ExportModel back;
        std::vector<std::string> warnings;
        ASSERT_TRUE(
            ReadGltfBytes(std::vector<uint8_t>(text.begin(), text.end()), "", "model", options, back, warnings, error))
            << label << ": " << error;
        back.md2.scale = kScale;
        back.md2.skinWidth = source.header.skinWidth;
        back.md2.skinHeight = source.header.skinHeight;
        std::ostringstream md2;
        ASSERT_TRUE(WriteMD2(back, md2, error)) << label << ": " << error;
        const DrawnMD2 got(md2.str());
        ASSERT_EQ(got.frames.size(), row.frames) << label;
        // Sampled frames need not match the MD2's bytes, so for the other kinds the number of
        // frames is all that is checked.
        if (row.kind != Kind::Carried)
            continue;
        // The expected frames are cut from the original's and joined in the order asked for. The
        // end is last + 1 because insert stops before its end iterator.
        std::vector<std::string> expected;
        for (const ondo::Animation& animation : row.asked)
            expected.insert(expected.end(), want.frames.begin() + animation.first,
                            want.frames.begin() + animation.last + 1);
        if (row.asked.empty())
            expected = want.frames;
        EXPECT_EQ(got.frames, expected) << label;
    }
}

// A glTF whose node 1 (a child of node 0; node 2 stands apart) has a mesh
// of two morph targets, and one animation of its weights: three keys,
// showing target 0, target 1, and target 1 held.
struct KeyedGltf {
    tinygltf::Model model;
    // Three key times at places 0 to 2, then the weights of the three keys as pairs (1,0), (0,1),
    // (0,1) at 3 to 8, then three translations of zero at 9 to 17. In bytes they begin at 0, 12
    // and 36, the offsets given to AddAccessor. The test's rows change single floats by these
    // places.
    std::vector<float> floats = {0.0f, 0.1f, 0.2f, 1, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0};

    KeyedGltf()
    {
        model.nodes.resize(3);
        model.nodes[0].children = {1};
        model.nodes[1].mesh = 0;
        model.meshes.resize(1);
        model.meshes[0].primitives.resize(1);
        model.meshes[0].primitives[0].targets.resize(2);
        AddAccessor(0, 3, TINYGLTF_TYPE_SCALAR);  // 0: key times
        AddAccessor(12, 6, TINYGLTF_TYPE_SCALAR); // 1: weights, two a key
        AddAccessor(36, 3, TINYGLTF_TYPE_VEC3);   // 2: translations
        tinygltf::Animation animation;
        animation.samplers.resize(1);
        animation.samplers[0].input = 0;
        animation.samplers[0].output = 1;
        animation.samplers[0].interpolation = "LINEAR";
        model.animations.push_back(animation);
        // Comes after the push_back, since AddChannel adds to animation 0 and needs it to exist.
        AddChannel(0, 1, "weights");
    }
    // Gives each accessor a view of its own: 12 bytes an element for VEC3, 4 for anything else.
    // View and accessor therefore share one number, and the order of the calls decides the numbers
    // the samplers use.
    void AddAccessor(size_t offset, size_t count, int type)
    {
        tinygltf::BufferView view;
        view.buffer = 0;
        view.byteOffset = offset;
        view.byteLength = count * (type == TINYGLTF_TYPE_VEC3 ? 12 : 4);
        model.bufferViews.push_back(view);
        tinygltf::Accessor accessor;
        accessor.bufferView = static_cast<int>(model.bufferViews.size() - 1);
        accessor.componentType = TINYGLTF_COMPONENT_TYPE_FLOAT;
        accessor.count = count;
        accessor.type = type;
        model.accessors.push_back(accessor);
    }
    void AddChannel(int sampler, int node, const char* path)
    {
        tinygltf::AnimationChannel channel;
        channel.sampler = sampler;
        channel.target_node = node;
        channel.target_path = path;
        model.animations[0].channels.push_back(channel);
    }
    // A translation channel on the node, keyed as the weights are.
    void Move(int node)
    {
        // Copies sampler 0 for its key times and interpolation and replaces its output with the
        // translations. The channel names sampler 1, the first one added after the weights'
        // sampler.
        model.animations[0].samplers.push_back(model.animations[0].samplers[0]);
        model.animations[0].samplers.back().output = 2;
        AddChannel(1, node, "translation");
    }
    // Copies the floats into the buffer only now, so that what a row changed in them or in the
    // model counts.
    bool Read(KeyedFrames& keyed)
    {
        model.buffers.resize(1);
        model.buffers[0].data.resize(floats.size() * 4);
        std::memcpy(model.buffers[0].data.data(), floats.data(), model.buffers[0].data.size());
        return ReadKeyedFrames(model, 0, 1, keyed);
    }
};

// Keys count as stored frames when each shows one target with weight 1 and nothing else moves the
// mesh. Each refused row breaks one of these conditions; the accepted rows show what may vary.
TEST(GltfInputTest, KeyedFramesAreTheTargetsOfOneHotKeysBeforeTheHeldOne)
{
    struct Row {
        const char* what;
        void (*change)(KeyedGltf&);
        bool keyed;
        std::vector<uint32_t> targets;
        float lastTime;
    };
    // As written, the third key repeats target 1 of the second and only holds it, so two frames
    // remain and the last is at 0.1 s. A node that is not above the mesh may move. A translation
    // on the node or its parent is refused even though its values are all zero.
    const Row rows[] = {
        {"as md2stage writes it", [](KeyedGltf&) {}, true, {0, 1}, 0.1f},
        {"a last key of a frame of its own",
         [](KeyedGltf& g) {
             // Places 7 and 8 are the third key's weights. With (1,0) it shows target 0, not the
             // target before it, so it counts as a frame: three frames, the last at 0.2 s.
             g.floats[7] = 1;
             g.floats[8] = 0;
         },
         true,
         {0, 1, 0},
         0.2f},
        {"a node apart moved", [](KeyedGltf& g) { g.Move(2); }, true, {0, 1}, 0.1f},
        {"the node moved", [](KeyedGltf& g) { g.Move(1); }, false, {}, 0},
        {"its parent moved", [](KeyedGltf& g) { g.Move(0); }, false, {}, 0},
        {"a key blending two targets",
         [](KeyedGltf& g) {
             // Places 5 and 6 are the second key's weights. Half of each target is a pose that
             // neither target holds, so no single target can stand for the key.
             g.floats[5] = 0.5f;
             g.floats[6] = 0.5f;
         },
         false,
         {},
         0},
        {"a key of no target", [](KeyedGltf& g) { g.floats[3] = 0; }, false, {}, 0},
        {"cubic splines",
         [](KeyedGltf& g) { g.model.animations[0].samplers[0].interpolation = "CUBICSPLINE"; },
         false,
         {},
         0},
        {"two weights channels", [](KeyedGltf& g) { g.AddChannel(0, 1, "weights"); }, false, {}, 0},
    };
    for (const Row& row : rows) {
        KeyedGltf gltf;
        row.change(gltf);
        KeyedFrames keyed;
        ASSERT_EQ(gltf.Read(keyed), row.keyed) << row.what;
        // A refusal is complete once Read has returned false; what keyed holds then is not looked
        // at.
        if (!row.keyed)
            continue;
        EXPECT_EQ(keyed.targets, row.targets) << row.what;
        // The key times are stored as floats, so the comparison is made in float precision, where
        // 0.1 is the same number on both sides.
        EXPECT_FLOAT_EQ(static_cast<float>(keyed.lastTime), row.lastTime) << row.what;
    }
}

} // namespace
