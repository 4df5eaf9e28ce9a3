// Small MD2 files for the model tests, written with tools/formats so every
// test shows the bytes it feeds.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "ondo/md2/MD2Model.h"
#include "tools/formats/Formats.h"

namespace md2test {

// A packed vertex at scene position (x, y, z) for a frame made by
// SceneFrame: scale 1 and translate (0, -128, 0), so that the scene's
// (x, y, z) = (file x, file z, 128 - file y).
inline std::array<uint8_t, 4> Packed(int x, int y, int z)
{
    return {static_cast<uint8_t>(x), static_cast<uint8_t>(128 - z), static_cast<uint8_t>(y), 0};
}

inline formats::MD2FileFrame SceneFrame(const std::string& name, std::vector<std::array<uint8_t, 4>> vertices)
{
    formats::MD2FileFrame frame = {{1, 1, 1}, {0, -128, 0}, name, std::move(vertices)};
    return frame;
}

// A 10 by 10 square in the scene's XY plane: vertices (0,0), (10,0), (10,10),
// (0,10) moved right by 10 per frame, two triangles, the same square as one
// triangle strip, and a skin of 64 by 32 texels.
inline formats::MD2File SquareModel(const std::vector<std::string>& frameNames)
{
    formats::MD2File model;
    model.skinWidth = 64;
    model.skinHeight = 32;
    model.numVertices = 4;
    model.skins = {"models/square/skin.pcx"};
    model.texCoords = {{{0, 0}}, {{64, 0}}, {{64, 32}}, {{0, 32}}};
    model.triangles = {{{0, 1, 2}, {0, 1, 2}}, {{0, 2, 3}, {0, 2, 3}}};
    for (size_t i = 0; i < frameNames.size(); ++i) {
        const int x = 10 * static_cast<int>(i);
        model.frames.push_back(SceneFrame(
            frameNames[i], {Packed(x, 0, 0), Packed(x + 10, 0, 0), Packed(x + 10, 10, 0), Packed(x, 10, 0)}));
    }
    model.glCommands = {{false, {{0, 0, 0}, {1, 0, 1}, {0, 1, 3}, {1, 1, 2}}}};
    return model;
}

inline void PatchInt32(formats::Bytes& bytes, size_t offset, int32_t value)
{
    std::memcpy(&bytes[offset], &value, sizeof value);
}

inline void PatchFloat(formats::Bytes& bytes, size_t offset, float value)
{
    std::memcpy(&bytes[offset], &value, sizeof value);
}

inline int32_t ReadInt32(const formats::Bytes& bytes, size_t offset)
{
    int32_t value;
    std::memcpy(&value, &bytes[offset], sizeof value);
    return value;
}

// The one-frame square model with a GL command list that cannot be drawn, in
// the ways real files have them; each loads and draws through its triangles,
// for the reason given.
struct UndrawableList {
    const char* what;
    formats::Bytes bytes;
    const char* fallback;
};

inline std::vector<UndrawableList> UndrawableGLCommandLists()
{
    using namespace formats;
    MD2File indexFirst = SquareModel({"a"});
    indexFirst.glVertexIndexFirst = true;
    MD2File outside = SquareModel({"a"});
    outside.glCommands.push_back({true, {{0, 0, 0}, {1, 0, 1}, {1, 1, 812}}});
    MD2File below = SquareModel({"a"});
    below.glCommands[0].vertices[1].vertexIndex = -1;
    MD2File empty = SquareModel({"a"});
    empty.glCommands.clear(); // the list is the closing 0 alone, one word
    // The list starts at byte 228 of the 284 of the square model's file.
    const auto patched = [](size_t field, int32_t value) {
        Bytes bytes = WriteMD2(SquareModel({"a"}));
        PatchInt32(bytes, field, value);
        return bytes;
    };
    Bytes cut = WriteMD2(SquareModel({"a"}));
    cut.resize(cut.size() - 16); // the closing 0 and the strip's last record
    return {
        {"records stored as (vertex index, s, t)", WriteMD2(indexFirst), "command 0 names vertex 1065353216 of 4"},
        {"a record past the end of the list", cut,
         "command 0 runs past the end of the list: 4 vertices need 12 words, the file has 9 left"},
        {"a negative GL command count", patched(kMD2NumGLCommands, -14), "GL command count -14 is negative"},
        {"a vertex index outside the model", WriteMD2(outside), "command 1 names vertex 812 of 4"},
        {"a vertex index below 0", WriteMD2(below), "command 0 names vertex -1 of 4"},
        {"GL commands at a negative offset", patched(kMD2OffsetGLCommands, -4),
         "GL commands at offset -4 start before the file"},
        {"GL commands past the end of the file", patched(kMD2OffsetGLCommands, 285),
         "GL commands at offset 285 start past the end of the file, which has 284 bytes"},
        {"a list of the closing 0 alone", WriteMD2(empty), "the GL command list holds no strips or fans"},
        {"GL commands at the end of the file", patched(kMD2OffsetGLCommands, 284),
         "the GL command list holds no strips or fans"},
    };
}

inline int Load(ondo::MD2Model& model, const formats::Bytes& bytes, float scale = 1.0f)
{
    return model.LoadFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size()), scale);
}

inline std::string FrameName(const ondo::MD2Model& model, uint32_t index)
{
    char name[17];
    model.GetFrameName(index, name);
    return name;
}

} // namespace md2test
