// Assembling and writing the glTF asset.
#include "export/GltfWriter.h"
#include "export/ExportNames.h"
#include "export/Utf8Text.h"

#include <new>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <vector>

#include <tiny_gltf.h>

#include "export/ChunkPipe.h"
#include "export/GlbChunks.h"
#include "export/GlbJson.h"
#include "export/GltfAnimation.h"
#include "export/GltfBuffer.h"
#include "export/GltfMesh.h"
#include "export/GltfQuantize.h"
#include "export/PngEncoder.h"
#include "scene/SceneSetup.h"

namespace {

const char* const kGenerator = "md2stage-cli";
const char* const kVariants = "KHR_materials_variants";

// A GLB counts its bytes in 32 bits, and glTF text holds its buffer in
// memory, in base64 too; the same bound on both hosts keeps them alike.
const uint64_t kLargestBuffer = uint64_t(1) << 30;

// The skin's file as it is, or the PNG of its pixels, as a view of the
// buffer. The model's skins outlive the buffer's writing.
int AddImageView(GltfBuffer& buffer, const SkinImage& skin, std::string& mimeType)
{
    if (!skin.file.empty()) {
        mimeType = skin.fileMimeType;
        return buffer.AddBorrowedView(skin.file, 0);
    }
    mimeType = "image/png";
    // The encoder fails only for want of memory.
    if (skin.png.valid()) {
        const std::vector<uint8_t>& png = skin.png.get();
        if (png.empty())
            throw std::bad_alloc();
        return buffer.AddBorrowedView(png, 0);
    }
    std::vector<uint8_t> png = EncodePng(skin);
    if (png.empty())
        throw std::bad_alloc();
    return buffer.AddView(std::move(png), 0);
}

// A skin's image in the buffer, sampled as the viewer's texture is.
int AddTexture(tinygltf::Model& gltf, GltfBuffer& buffer, const SkinImage& skin)
{
    tinygltf::Image image;
    image.name = Utf8Text(skin.name);
    image.bufferView = AddImageView(buffer, skin, image.mimeType);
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

// A matte material, seen from both sides as the viewer draws the models,
// leaving out a skin's cut-out texels as the viewer does. (tinygltf leaves
// out an alphaCutoff of 0.5, glTF's default.) skin may be null.
int AddMaterial(tinygltf::Model& gltf, GltfBuffer& buffer, const std::string& name, const SkinImage* skin)
{
    tinygltf::Material material;
    material.name = Utf8Text(name);
    material.doubleSided = true;
    material.pbrMetallicRoughness.metallicFactor = 0.0;
    material.pbrMetallicRoughness.roughnessFactor = 1.0;
    if (skin)
        material.pbrMetallicRoughness.baseColorTexture.index = AddTexture(gltf, buffer, *skin);
    if (skin && skin->cutOut) {
        material.alphaMode = "MASK";
        material.alphaCutoff = sceneAlphaCutoff;
    }
    gltf.materials.push_back(material);
    return static_cast<int>(gltf.materials.size() - 1);
}

// The variants of the asset: their names, in KHR_materials_variants' order.
class MaterialVariants {
public:
    // Adds a material for each of the mesh's variants (the default's where a
    // variant is the default skin) and maps the primitive's variants to them.
    void Map(tinygltf::Model& gltf, GltfBuffer& buffer, const ExportMesh& source, int defaultMaterial,
             tinygltf::Primitive& primitive)
    {
        if (source.variants.size() < 2)
            return;
        tinygltf::Value::Array mappings;
        for (const std::shared_ptr<const SkinImage>& skin : source.variants) {
            const int material =
                skin == source.skin ? defaultMaterial : AddMaterial(gltf, buffer, skin->name, skin.get());
            tinygltf::Value::Object mapping;
            mapping["material"] = tinygltf::Value(material);
            mapping["variants"] =
                tinygltf::Value(tinygltf::Value::Array{tinygltf::Value(static_cast<int>(names_.size()))});
            mappings.emplace_back(mapping);
            names_.push_back(Utf8Text(skin->name));
        }
        tinygltf::Value::Object extension;
        extension["mappings"] = tinygltf::Value(mappings);
        primitive.extensions[kVariants] = tinygltf::Value(extension);
    }

    // The variants' names, each once, at the asset's root.
    void Declare(tinygltf::Model& gltf) const
    {
        if (names_.empty())
            return;
        tinygltf::Value::Array variants;
        for (const std::string& name : UniqueNames(names_, "variant")) {
            tinygltf::Value::Object variant;
            variant["name"] = tinygltf::Value(name);
            variants.emplace_back(variant);
        }
        tinygltf::Value::Object extension;
        extension["variants"] = tinygltf::Value(variants);
        gltf.extensions[kVariants] = tinygltf::Value(extension);
        gltf.extensionsUsed.push_back(kVariants);
    }

private:
    std::vector<std::string> names_;
};

MorphNode AddMeshNode(tinygltf::Model& gltf, GltfBuffer& buffer, const ExportMesh& source, const UnweldedMesh& mesh,
                      MaterialVariants& variants, bool quantize)
{
    const int material = AddMaterial(gltf, buffer, source.name, source.skin.get());
    tinygltf::Node node;
    node.name = Utf8Text(source.name);
    const PositionBox box = quantize ? QuantisationBox(source, mesh) : PositionBox();
    if (quantize)
        PlaceQuantised(box, node);
    node.mesh = AddMorphMesh(gltf, buffer, source, mesh, material, quantize ? &box : nullptr);
    variants.Map(gltf, buffer, source, material, gltf.meshes[static_cast<size_t>(node.mesh)].primitives[0]);
    gltf.nodes.push_back(node);
    gltf.scenes[0].nodes.push_back(static_cast<int>(gltf.nodes.size() - 1));

    MorphNode morph;
    morph.node = static_cast<int>(gltf.nodes.size() - 1);
    morph.frames = static_cast<uint32_t>(source.frames.size());
    morph.scale = box.scale;
    return morph;
}

// Animation names of [A-Za-z0-9_-], as engines take them, each once; the
// name as the model gives it in extras.name.
void NamePortably(tinygltf::Model& gltf)
{
    std::vector<std::string> portable;
    for (const tinygltf::Animation& animation : gltf.animations)
        portable.push_back(PortableName(animation.name));
    portable = UniqueNames(portable, "animation");
    for (size_t i = 0; i < gltf.animations.size(); ++i) {
        tinygltf::Value::Object extras;
        extras["name"] = tinygltf::Value(gltf.animations[i].name);
        gltf.animations[i].extras = tinygltf::Value(extras);
        gltf.animations[i].name = portable[i];
    }
}

// The weapon, when it has frames to play.
const ExportMesh* WeaponOf(const ExportModel& model)
{
    return model.weapon && !model.weapon->frames.empty() ? &*model.weapon : nullptr;
}

// A mesh's share of the buffer: its vertices of every frame and its skin.
uint64_t MeshBytes(const ExportMesh& source, const UnweldedMesh& mesh)
{
    const uint64_t vertices = mesh.sourceVertex.size();
    uint64_t bytes = vertices * 32 + mesh.indices.size() * 4 + source.frames.size() * vertices * 24;
    // A PNG takes at most a little more than its pixels.
    if (source.skin)
        bytes += EmbeddedSkinBound(*source.skin);
    for (const std::shared_ptr<const SkinImage>& variant : source.variants) {
        if (variant != source.skin)
            bytes += EmbeddedSkinBound(*variant);
    }
    return bytes;
}

// The bytes of the buffer: the meshes' and the key weights; uint64, since a
// hostile file may ask for far more than exists.
uint64_t BufferBytes(const ExportModel& model, const UnweldedMesh& modelMesh, const ExportMesh* weapon,
                     const UnweldedMesh& weaponMesh)
{
    uint64_t bytes = MeshBytes(model.model, modelMesh);
    if (weapon)
        bytes += MeshBytes(*weapon, weaponMesh);
    for (const ExportSequence& sequence : model.sequences)
        bytes += AnimationBytes(sequence);
    return bytes;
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

uint64_t GltfBufferBytes(const ExportModel& model)
{
    const ExportMesh* weapon = WeaponOf(model);
    const UnweldedMesh weaponMesh = weapon ? Unweld(*weapon) : UnweldedMesh();
    return BufferBytes(model, Unweld(model.model), weapon, weaponMesh);
}

bool WriteGltf(const ExportModel& model, GltfContainer container, std::ostream& out, std::string& error)
{
    const UnweldedMesh modelMesh = Unweld(model.model);
    const ExportMesh* weapon = WeaponOf(model);
    const UnweldedMesh weaponMesh = weapon ? Unweld(*weapon) : UnweldedMesh();
    const uint64_t bytes = BufferBytes(model, modelMesh, weapon, weaponMesh);
    if (bytes > kLargestBuffer) {
        error = "its glTF buffer would take " + std::to_string(bytes) + " bytes, more than the " +
                std::to_string(kLargestBuffer) + " a file may have here";
        return false;
    }

    for (const ExportSequence& sequence : model.sequences) {
        error = WeightsRefusal(sequence, model.model.frames.size());
        if (!error.empty())
            return false;
    }

    tinygltf::Model gltf;
    gltf.asset.version = "2.0";
    gltf.asset.generator = kGenerator;
    gltf.scenes.emplace_back();
    gltf.defaultScene = 0;
    GltfBuffer buffer(gltf);
    // Two accessors a morph target and each animation's few, reserved at once.
    const size_t targets = model.model.frames.size() + (weapon ? weapon->frames.size() : 0);
    gltf.accessors.reserve(16 + 2 * targets + 4 * model.sequences.size());
    gltf.bufferViews.reserve(16 + 4 * model.sequences.size());

    MaterialVariants variants;
    const bool quantize = model.gltf.quantize;
    const MorphNode modelNode = AddMeshNode(gltf, buffer, model.model, modelMesh, variants, quantize);
    MorphNode weaponNode;
    if (weapon)
        weaponNode = AddMeshNode(gltf, buffer, *weapon, weaponMesh, variants, quantize);
    variants.Declare(gltf);
    if (quantize)
        RequireMeshQuantization(gltf);

    AnimationBuilder animations(gltf, buffer, model.fps);
    for (const ExportSequence& sequence : DistinctAnimations(model))
        animations.Add(sequence, modelNode, weapon ? &weaponNode : nullptr);
    NamePortably(gltf);

    const bool written =
        container == GltfContainer::Binary ? WriteBinary(gltf, buffer, out) : WriteText(gltf, buffer, out);
    if (!written || !out.good()) {
        error = "the output could not be written";
        return false;
    }
    return true;
}
