// Assembling and writing the glTF asset.
#include "cli/GltfExport.h"
#include "cli/Utf8Text.h"

#include <algorithm>
#include <new>
#include <sstream>
#include <stdexcept>
#include <thread>

#include <nlohmann/json.hpp>

#include "cli/ChunkPipe.h"
#include "cli/GlbChunks.h"
#include "cli/ModelFiles.h"
#include "cli/ModelReport.h"
#include "cli/PngEncoder.h"

const char* const kAllFramesName = "[All]";

namespace {

const char* const kGenerator = "md2stage-cli";

// A GLB counts its bytes in 32 bits, and glTF text holds its buffer in
// memory, in base64 too; the same bound on both hosts keeps them alike.
const uint64_t kLargestBuffer = uint64_t(1) << 30;

// A skin's PNG as an image in the buffer, sampled as the viewer's texture is.
int AddTexture(tinygltf::Model& gltf, GltfBuffer& buffer, const SkinImage& skin)
{
    const std::vector<uint8_t> png = EncodePng(skin);
    if (png.empty())
        throw std::bad_alloc(); // stb_image_write fails only for want of memory
    tinygltf::Image image;
    image.name = Utf8Text(skin.name);
    image.mimeType = "image/png";
    image.bufferView = buffer.AddView(png.data(), png.size(), 0);
    gltf.images.push_back(image);

    if (gltf.samplers.empty()) {
        tinygltf::Sampler sampler;
        sampler.magFilter = TINYGLTF_TEXTURE_FILTER_LINEAR;
        sampler.minFilter = TINYGLTF_TEXTURE_FILTER_LINEAR;
        sampler.wrapS = TINYGLTF_TEXTURE_WRAP_REPEAT;
        sampler.wrapT = TINYGLTF_TEXTURE_WRAP_REPEAT;
        gltf.samplers.push_back(sampler);
    }
    tinygltf::Texture texture;
    texture.source = static_cast<int>(gltf.images.size() - 1);
    texture.sampler = 0;
    gltf.textures.push_back(texture);
    return static_cast<int>(gltf.textures.size() - 1);
}

// A matte material, seen from both sides as the viewer draws the models.
int AddMaterial(tinygltf::Model& gltf, GltfBuffer& buffer, const ExportedModel& exported)
{
    tinygltf::Material material;
    material.name = Utf8Text(exported.name);
    material.doubleSided = true;
    material.pbrMetallicRoughness.metallicFactor = 0.0;
    material.pbrMetallicRoughness.roughnessFactor = 1.0;
    if (exported.skin)
        material.pbrMetallicRoughness.baseColorTexture.index = AddTexture(gltf, buffer, *exported.skin);
    gltf.materials.push_back(material);
    return static_cast<int>(gltf.materials.size() - 1);
}

MorphNode AddModelNode(tinygltf::Model& gltf, GltfBuffer& buffer, const ExportedModel& exported,
                       const UnweldedMesh& mesh, FrameRange frames)
{
    const int material = AddMaterial(gltf, buffer, exported);
    tinygltf::Node node;
    node.name = Utf8Text(exported.name);
    node.mesh = AddMorphMesh(gltf, buffer, *exported.model, mesh, frames, material, exported.name);
    gltf.nodes.push_back(node);
    gltf.scenes[0].nodes.push_back(static_cast<int>(gltf.nodes.size() - 1));

    MorphNode morph;
    morph.node = static_cast<int>(gltf.nodes.size() - 1);
    morph.carried = frames;
    morph.frameCount = exported.model->GetFrameCount();
    return morph;
}

// The bytes of the buffer: vertices of every carried frame, key weights
// and skins; uint64, since a hostile file may ask for far more than exists.
uint64_t BufferBytes(const GltfScene& scene, const UnweldedMesh& model, const UnweldedMesh* weapon,
                     FrameRange weaponFrames)
{
    const auto meshBytes = [](const UnweldedMesh& mesh, FrameRange frames, const SkinImage* skin) {
        const uint64_t vertices = mesh.sourceVertex.size();
        uint64_t bytes =
            vertices * 32 + mesh.indices.size() * 4 + static_cast<uint64_t>(frames.Count()) * vertices * 24;
        if (skin)
            bytes += skin->pixels.size() + 1024; // the PNG, at most a little more than the pixels
        return bytes;
    };
    uint64_t bytes = meshBytes(model, scene.frames, scene.model.skin);
    uint64_t targets = scene.frames.Count();
    if (weapon) {
        bytes += meshBytes(*weapon, weaponFrames, scene.weapon.skin);
        targets += weaponFrames.Count();
    }
    for (const AnimationRange& range : scene.animations)
        bytes += (static_cast<uint64_t>(range.frames.Count()) + 1) * (targets + 4) * 4 + 16 * 4;
    return bytes;
}

// The JSON of a GLB whose buffer is to follow as its BIN chunk: tinygltf's
// JSON of the asset without its buffer, which has no data here, and the
// buffer's entry with its length added to it as JSON.
std::string GlbJson(tinygltf::Model& gltf, uint64_t bufferBytes)
{
    std::vector<tinygltf::Buffer> buffers;
    buffers.swap(gltf.buffers);
    std::ostringstream text;
    tinygltf::TinyGLTF writer;
    const bool written = writer.WriteGltfSceneToStream(&gltf, text, false, false);
    buffers.swap(gltf.buffers);
    if (!written)
        throw std::runtime_error("tinygltf wrote no JSON");
    nlohmann::json json = nlohmann::json::parse(text.str());
    nlohmann::json buffer;
    buffer["byteLength"] = bufferBytes;
    json["buffers"] = nlohmann::json::array({buffer});
    return json.dump();
}

// Below this size a buffer is written on the calling thread after the JSON:
// handing it over costs more than making it alongside saves.
const uint64_t kOverlappedBuffer = 16u << 20;

// GLB: the JSON, then the buffer as the BIN chunk straight from its views,
// without a copy of it in memory. A large buffer's bytes are made on a
// second thread while the JSON is serialised and while the chunks before
// them are written.
bool WriteBinary(tinygltf::Model& gltf, const GltfBuffer& buffer, std::ostream& out)
{
    if (buffer.Size() < kOverlappedBuffer) {
        WriteGlbHead(GlbJson(gltf, buffer.Size()), buffer.Size(), out);
        buffer.Write(out);
        WriteGlbTail(buffer.Size(), out);
        return true;
    }

    ChunkPipe pipe(1 << 20, 8);
    std::thread maker([&buffer, &pipe] {
        try {
            std::ostream bytes(&pipe.Input());
            buffer.Write(bytes);
            pipe.Close();
        } catch (...) {
            pipe.Fail();
        }
    });
    std::string json;
    try {
        json = GlbJson(gltf, buffer.Size());
    } catch (...) {
        pipe.Abandon();
        maker.join();
        throw;
    }
    WriteGlbHead(json, buffer.Size(), out);
    const bool drained = pipe.Drain(out);
    maker.join();
    WriteGlbTail(buffer.Size(), out);
    return drained;
}

// glTF text: the buffer embedded in it, base64 in a data URI, by tinygltf.
bool WriteText(tinygltf::Model& gltf, const GltfBuffer& buffer, std::ostream& out)
{
    std::ostringstream bytes;
    buffer.Write(bytes);
    const std::string data = bytes.str();
    gltf.buffers[0].data.assign(data.begin(), data.end());
    tinygltf::TinyGLTF writer;
    return writer.WriteGltfSceneToStream(&gltf, out, true, false);
}

} // namespace

uint64_t GltfBufferBytes(const GltfScene& scene)
{
    FrameRange weaponFrames;
    const bool withWeapon = scene.weapon.model && WeaponFrames(*scene.weapon.model, scene.frames, weaponFrames);
    const UnweldedMesh weaponMesh = withWeapon ? Unweld(*scene.weapon.model) : UnweldedMesh();
    return BufferBytes(scene, Unweld(*scene.model.model), withWeapon ? &weaponMesh : nullptr, weaponFrames);
}

std::vector<AnimationRange> ViewerAnimations(const ondo::MD2Model& model)
{
    std::vector<AnimationRange> animations;
    for (const SequenceRow& row : ViewerSequences(model)) {
        if (row.frames > 0)
            animations.push_back({row.name, {row.first, row.last}});
    }
    return animations;
}

std::string ExportRefusal(const ondo::MD2Model& model)
{
    if (model.GetFrameCount() == 0)
        return "the model has no frames";
    if (model.header.numTriangles == 0)
        return "the model has no triangles";
    return "";
}

bool WeaponFrames(const ondo::MD2Model& weapon, FrameRange modelFrames, FrameRange& weaponFrames)
{
    const uint32_t count = weapon.GetFrameCount();
    if (modelFrames.first >= count)
        return false;
    weaponFrames = {modelFrames.first, std::min(modelFrames.last, count - 1)};
    return true;
}

GltfContainer ContainerForPath(const std::string& path)
{
    return HasEnding(path, ".gltf") ? GltfContainer::Text : GltfContainer::Binary;
}

bool WriteGltf(const GltfScene& scene, GltfContainer container, std::ostream& out, std::string& error)
{
    const UnweldedMesh modelMesh = Unweld(*scene.model.model);
    FrameRange weaponFrames;
    const bool withWeapon = scene.weapon.model && WeaponFrames(*scene.weapon.model, scene.frames, weaponFrames);
    const UnweldedMesh weaponMesh = withWeapon ? Unweld(*scene.weapon.model) : UnweldedMesh();
    const uint64_t bytes = BufferBytes(scene, modelMesh, withWeapon ? &weaponMesh : nullptr, weaponFrames);
    if (bytes > kLargestBuffer) {
        error = "its glTF buffer would take " + std::to_string(bytes) + " bytes, more than the " +
                std::to_string(kLargestBuffer) + " a file may have here";
        return false;
    }

    tinygltf::Model gltf;
    gltf.asset.version = "2.0";
    gltf.asset.generator = kGenerator;
    gltf.scenes.emplace_back();
    gltf.defaultScene = 0;
    GltfBuffer buffer(gltf);
    // Two accessors a morph target and each animation's few, reserved at once.
    const size_t targets = scene.frames.Count() + (withWeapon ? weaponFrames.Count() : 0);
    gltf.accessors.reserve(16 + 2 * targets + 4 * scene.animations.size());
    gltf.bufferViews.reserve(16 + 4 * scene.animations.size());

    const MorphNode model = AddModelNode(gltf, buffer, scene.model, modelMesh, scene.frames);
    MorphNode weapon;
    if (withWeapon)
        weapon = AddModelNode(gltf, buffer, scene.weapon, weaponMesh, weaponFrames);

    AnimationBuilder animations(gltf, buffer, scene.fps);
    for (const AnimationRange& range : scene.animations)
        animations.Add(range, model, withWeapon ? &weapon : nullptr);

    const bool written =
        container == GltfContainer::Binary ? WriteBinary(gltf, buffer, out) : WriteText(gltf, buffer, out);
    if (!written || !out.good()) {
        error = "the output could not be written";
        return false;
    }
    return true;
}
