// Small MD2 files for the model tests, written with tools/formats so every
// test shows the bytes it feeds.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "md2/MD2Model.h"
#include "tools/formats/Formats.h"

namespace md2test {

// A packed vertex at scene position (x, y, z) for a frame made by
// SceneFrame: scale 1 and translate (0, -128, 0), so that the scene's
// (x, y, z) = (file x, file z, 128 - file y).
inline std::array<uint8_t, 4> Packed(int x, int y, int z)
{
    return {static_cast<uint8_t>(x), static_cast<uint8_t>(128 - z), static_cast<uint8_t>(y), 0};
}

inline formats::Md2Frame SceneFrame(const std::string& name, std::vector<std::array<uint8_t, 4>> vertices)
{
    formats::Md2Frame frame = {{1, 1, 1}, {0, -128, 0}, name, std::move(vertices)};
    return frame;
}

// A 10 by 10 square in the scene's XY plane: vertices (0,0), (10,0), (10,10),
// (0,10) moved right by 10 per frame, two triangles, the same square as one
// triangle strip, and a skin of 64 by 32 texels.
inline formats::Md2Model SquareModel(const std::vector<std::string>& frameNames)
{
    formats::Md2Model model;
    model.skinWidth = 64;
    model.skinHeight = 32;
    model.numVertices = 4;
    model.skins = {"models/square/skin.pcx"};
    model.texCoords = {{{0, 0}}, {{64, 0}}, {{64, 32}}, {{0, 32}}};
    model.triangles = {{{0, 1, 2}, {0, 1, 2}}, {{0, 2, 3}, {0, 2, 3}}};
    for (size_t i = 0; i < frameNames.size(); ++i) {
        const int x = 10 * static_cast<int>(i);
        model.frames.push_back(
            SceneFrame(frameNames[i], {Packed(x, 0, 0), Packed(x + 10, 0, 0), Packed(x + 10, 10, 0), Packed(x, 10, 0)}));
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
