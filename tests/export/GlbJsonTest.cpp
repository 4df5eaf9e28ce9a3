// The JSON chunk of a GLB: what tinygltf writes of the asset, the extras of
// every mesh alike, with buffer 0's entry giving the BIN chunk's length.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include <tiny_gltf.h>

#include "export/GlbJson.h"

namespace {

using tinygltf::Value;

// Extras of every kind of value tinygltf writes and leaves out: nested
// arrays and objects, empty ones (which it writes as null), null and binary
// members and elements (left out), text that needs escaping.
Value TrickyExtras()
{
    Value::Object inner;
    inner["real"] = Value(0.1);
    inner["integer"] = Value(-7);
    inner["yes"] = Value(true);
    inner["text"] = Value(std::string("a \"quoted\" \\ line\n\xc3\xa9"));
    inner["null"] = Value();
    inner["binary"] = Value(std::vector<unsigned char>{1, 2, 3});
    inner["empty array"] = Value(Value::Array{});
    inner["empty object"] = Value(Value::Object{});
    inner["only nulls"] = Value(Value::Array{Value(), Value()});
    Value::Array list{Value(1.5), Value(), Value(std::string("x")), Value(Value::Array{Value(2), Value(3e-9)})};
    inner["list"] = Value(std::move(list));
    Value::Object extras;
    extras["md2"] = Value(std::move(inner));
    extras["targetNames"] = Value(Value::Array{Value(std::string("stand1")), Value(std::string("stand1-2"))});
    return Value(std::move(extras));
}

tinygltf::Model Asset()
{
    tinygltf::Model gltf;
    gltf.asset.version = "2.0";
    gltf.buffers.emplace_back();
    for (int i = 0; i < 3; ++i) {
        tinygltf::Mesh mesh;
        mesh.name = "mesh" + std::to_string(i);
        if (i != 1) // a mesh without extras between two with
            mesh.extras = TrickyExtras();
        gltf.meshes.push_back(mesh);
    }
    return gltf;
}

TEST(GlbJsonTest, IsTinygltfsJsonWithTheBuffersLength)
{
    tinygltf::Model gltf = Asset();
    std::ostringstream text;
    tinygltf::TinyGLTF writer;
    ASSERT_TRUE(writer.WriteGltfSceneToStream(&gltf, text, false, false));
    std::string expected = text.str();
    const std::string emptyBuffer = "{\"byteLength\":0,\"uri\":\"data:application/octet-stream;base64,\"}";
    const size_t at = expected.find(emptyBuffer);
    ASSERT_NE(at, std::string::npos) << expected;
    expected.replace(at, emptyBuffer.size(), "{\"byteLength\":4321}");
    ASSERT_EQ(expected.back(), '\n');
    expected.pop_back();

    EXPECT_EQ(GlbJson(gltf, 4321), expected);
    // The extras are the meshes' again afterwards.
    const tinygltf::Model unchanged = Asset();
    for (size_t i = 0; i < gltf.meshes.size(); ++i)
        EXPECT_TRUE(gltf.meshes[i].extras == unchanged.meshes[i].extras) << "mesh " << i;
}

} // namespace
