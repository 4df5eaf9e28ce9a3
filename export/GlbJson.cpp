// The JSON chunk of a GLB, written once.
#include "export/GlbJson.h"

#include <sstream>
#include <stdexcept>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

// What tinygltf writes of buffer 0, which holds no data here: an empty data
// URI. The text can be nothing else, as every quote inside a JSON string is
// escaped; the same holds for the stand-ins of the extras below.
const char* const kEmptyBufferEntry =
    "\"buffers\":[{\"byteLength\":0,\"uri\":\"data:application/octet-stream;base64,\"}]";

// The key of the object that stands for a mesh's extras while tinygltf writes.
const char* const kExtrasStandIn = "md2stage-extras";

std::string StandInText(size_t mesh)
{
    return "{\"" + std::string(kExtrasStandIn) + "\":" + std::to_string(mesh) + "}";
}

// The JSON of a value as tinygltf writes it, without the copies tinygltf
// makes of every nested object and element on the way (the md2 extras of a
// mesh of a thousand frames are megabytes): false for what it leaves out
// (null and binary values), and an array or object with nothing else null.
bool ToJson(const tinygltf::Value& value, nlohmann::json& out)
{
    switch (value.Type()) {
    case tinygltf::REAL_TYPE:
        out = value.Get<double>();
        return true;
    case tinygltf::INT_TYPE:
        out = value.Get<int>();
        return true;
    case tinygltf::BOOL_TYPE:
        out = value.Get<bool>();
        return true;
    case tinygltf::STRING_TYPE:
        out = value.Get<std::string>();
        return true;
    case tinygltf::ARRAY_TYPE: {
        nlohmann::json::array_t elements;
        elements.reserve(value.ArrayLen());
        for (const tinygltf::Value& element : value.Get<tinygltf::Value::Array>()) {
            nlohmann::json json;
            if (ToJson(element, json))
                elements.push_back(std::move(json));
        }
        out = elements.empty() ? nlohmann::json() : nlohmann::json(std::move(elements));
        return true;
    }
    case tinygltf::OBJECT_TYPE: {
        nlohmann::json::object_t members;
        for (const auto& member : value.Get<tinygltf::Value::Object>()) {
            nlohmann::json json;
            if (ToJson(member.second, json))
                members.emplace(member.first, std::move(json));
        }
        out = members.empty() ? nlohmann::json() : nlohmann::json(std::move(members));
        return true;
    }
    default:
        return false;
    }
}

// The meshes' extras, set aside for the stand-ins while tinygltf writes, and
// put back however the writing ends.
class SetAsideExtras {
public:
    explicit SetAsideExtras(tinygltf::Model& gltf) : gltf_(gltf), extras_(gltf.meshes.size())
    {
        for (size_t i = 0; i < gltf.meshes.size(); ++i) {
            if (gltf.meshes[i].extras.Type() == tinygltf::NULL_TYPE)
                continue;
            std::swap(extras_[i], gltf.meshes[i].extras);
            gltf.meshes[i].extras = tinygltf::Value(tinygltf::Value::Object{{kExtrasStandIn, tinygltf::Value(int(i))}});
        }
    }
    ~SetAsideExtras()
    {
        for (size_t i = 0; i < extras_.size(); ++i) {
            if (extras_[i].Type() != tinygltf::NULL_TYPE)
                std::swap(extras_[i], gltf_.meshes[i].extras);
        }
    }
    SetAsideExtras(const SetAsideExtras&) = delete;
    SetAsideExtras& operator=(const SetAsideExtras&) = delete;

    // Each stand-in of the text replaced by its extras' JSON.
    void WriteIn(std::string& json) const
    {
        for (size_t i = 0; i < extras_.size(); ++i) {
            nlohmann::json extras;
            if (extras_[i].Type() == tinygltf::NULL_TYPE || !ToJson(extras_[i], extras))
                continue;
            Replace(json, StandInText(i), extras.dump());
        }
    }

    static void Replace(std::string& json, const std::string& standIn, const std::string& text)
    {
        const size_t at = json.find(standIn);
        if (at == std::string::npos)
            throw std::runtime_error("tinygltf wrote the asset in an unknown form");
        json.replace(at, standIn.size(), text);
    }

private:
    tinygltf::Model& gltf_;
    std::vector<tinygltf::Value> extras_;
};

} // namespace

std::string GlbJson(tinygltf::Model& gltf, uint64_t bufferBytes)
{
    std::string json;
    {
        const SetAsideExtras extras(gltf);
        std::ostringstream text;
        tinygltf::TinyGLTF writer;
        if (!writer.WriteGltfSceneToStream(&gltf, text, false, false))
            throw std::runtime_error("tinygltf wrote no JSON");
        json = text.str();
        extras.WriteIn(json);
    }
    SetAsideExtras::Replace(json, kEmptyBufferEntry,
                            "\"buffers\":[{\"byteLength\":" + std::to_string(bufferBytes) + "}]");
    if (!json.empty() && json.back() == '\n') // the end of tinygltf's text
        json.pop_back();
    return json;
}
