// Assembling and writing the glTF asset.
#include "cli/GltfExport.h"

#include <algorithm>

#include "cli/ModelFiles.h"
#include "cli/ModelReport.h"
#include "cli/PngEncoder.h"

const char* const kAllFramesName = "[All]";

namespace {

const char* const kGenerator = "md2stage-cli";

// A GLB counts its bytes in 32 bits, and the writer holds the buffer twice;
// the same bound on both hosts keeps their outputs alike.
const uint64_t kLargestBuffer = uint64_t(1) << 30;

// A skin's PNG as an image in the buffer, sampled as the viewer's texture is.
int AddTexture(tinygltf::Model& gltf, GltfBuffer& buffer, const SkinImage& skin)
{
    const std::vector<uint8_t> png = EncodePng(skin);
    tinygltf::Image image;
    image.name = skin.name;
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
    material.name = exported.name;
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
    node.name = exported.name;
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
        uint64_t bytes = vertices * 32 + mesh.indices.size() * 4 + static_cast<uint64_t>(frames.Count()) * vertices * 24;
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

} // namespace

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
    buffer.Reserve(static_cast<size_t>(bytes));

    const MorphNode model = AddModelNode(gltf, buffer, scene.model, modelMesh, scene.frames);
    MorphNode weapon;
    if (withWeapon)
        weapon = AddModelNode(gltf, buffer, scene.weapon, weaponMesh, weaponFrames);

    AnimationBuilder animations(gltf, buffer, scene.fps);
    for (const AnimationRange& range : scene.animations)
        animations.Add(range, model, withWeapon ? &weapon : nullptr);

    tinygltf::TinyGLTF writer;
    const bool binary = container == GltfContainer::Binary;
    if (!writer.WriteGltfSceneToStream(&gltf, out, !binary, binary) || !out.good()) {
        error = "the output could not be written";
        return false;
    }
    return true;
}
