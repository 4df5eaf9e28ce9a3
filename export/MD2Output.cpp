// glTF input and MD2 output of a conversion.
#include "export/MD2Output.h"

#include <cctype>
#include <sstream>

#include "export/MD2Skin.h"
#include "export/MD2Writer.h"
#include "ondo/md2/MD2EngineRules.h"

bool IsMD2Path(const std::string& path)
{
    if (path.size() < 4)
        return false;
    std::string ending = path.substr(path.size() - 4);
    for (char& c : ending)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ending == ".md2";
}

MD2WriteOptions MD2OptionsFor(const ConversionRequest& request, int skinWidth, int skinHeight)
{
    MD2WriteOptions options = request.md2Output;
    options.scale = request.scale;
    options.skinWidth = skinWidth;
    options.skinHeight = skinHeight;
    options.threads = request.threads;
    if (IsMD2Path(request.output))
        options.skinName = MD2StoredSkinName(request.output, request.md2Output);
    return options;
}

void AttachNormalIndices(const std::vector<uint8_t>& bytes, ExportMesh& mesh)
{
    if (bytes.size() < 68)
        return;
    auto field = [&](size_t offset) {
        return static_cast<uint32_t>(bytes[offset]) | static_cast<uint32_t>(bytes[offset + 1]) << 8 |
               static_cast<uint32_t>(bytes[offset + 2]) << 16 | static_cast<uint32_t>(bytes[offset + 3]) << 24;
    };
    const uint64_t vertices = field(24), frames = field(40), offset = field(56);
    const uint64_t frameSize = 40 + 4 * vertices;
    if (vertices != mesh.vertexCount || frames < mesh.frames.size() ||
        offset + frameSize * mesh.frames.size() > bytes.size())
        return;
    for (size_t f = 0; f < mesh.frames.size(); ++f) {
        std::vector<uint8_t>& indices = mesh.frames[f].normalIndices;
        indices.resize(vertices);
        for (uint64_t v = 0; v < vertices; ++v)
            indices[v] = bytes[offset + frameSize * f + 40 + 4 * v + 3];
    }
}

bool LoadGltfExportModel(const ConversionRequest& request, ExportModel& model, ConversionResult& result)
{
    GltfInputOptions options = request.gltfInput;
    options.threads = request.threads;
    options.fps = request.fps;
    options.scale = request.scale;
    std::vector<std::string> warnings;
    std::string error;
    if (!ReadGltfModel(request.model, options, model, warnings, error)) {
        result.refusal = {request.model, error};
        return false;
    }
    for (const std::string& warning : warnings)
        result.warnings.push_back({request.model, warning});
    model.md2 = MD2OptionsFor(request, 0, 0);
    if (!model.model.skin)
        model.md2.skinName.clear();
    return true;
}

bool CheckMD2Output(const ConversionRequest& request, const ExportModel& model, ConversionResult& result)
{
    if (request.engine.empty())
        return true;
    const ondo::MD2EngineRules* rules = ondo::EngineRulesNamed(request.engine);
    if (!rules) {
        result.refusal = {request.output, "no engine named " + request.engine};
        return false;
    }
    std::ostringstream bytes;
    std::string error;
    if (!WriteMD2(model, bytes, error)) {
        result.refusal = {request.model, error};
        return false;
    }
    const std::string data = bytes.str();
    const std::vector<std::string> reasons =
        ondo::CheckMD2ForEngine(reinterpret_cast<const uint8_t*>(data.data()), data.size(), *rules);
    if (reasons.empty())
        return true;
    std::string joined;
    for (const std::string& reason : reasons)
        joined += (joined.empty() ? "" : "; ") + reason;
    result.refusal = {request.model, std::string(rules->name) + " would not load the MD2: " + joined};
    return false;
}

bool WriteMD2SkinBeside(const ConversionRequest& request, const ExportModel& model, ConversionResult& result)
{
    if (!model.model.skin)
        return true;
    const std::string path = MD2SkinPath(request.output, request.md2Output);
    std::string error;
    if (!WriteMD2Skin(*model.model.skin, path, request.md2Output, error)) {
        result.refusal = {path, error};
        return false;
    }
    result.outputs.push_back(path);
    return true;
}
