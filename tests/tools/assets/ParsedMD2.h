// An MD2 file read straight from its bytes, independently of the library's
// loader, so the committed files are checked as written.
#pragma once

#include "tests/tools/assets/AssetFiles.h"

#include <array>
#include <string>
#include <vector>

namespace assettest {

struct ParsedMD2 {
    int32_t ident = 0, version = 0, skinWidth = 0, skinHeight = 0, frameSize = 0;
    int32_t numSkins = 0, numVertices = 0, numTexCoords = 0, numTriangles = 0, numGLCommands = 0, numFrames = 0;
    int32_t offsetSkins = 0, offsetTexCoords = 0, offsetTriangles = 0, offsetFrames = 0, offsetGLCommands = 0,
            offsetEnd = 0;
    std::vector<std::string> skins;
    std::vector<std::array<int16_t, 2>> texCoords;
    struct Triangle {
        int16_t vertex[3], texCoord[3];
    };
    std::vector<Triangle> triangles;
    struct Frame {
        float scale[3], translate[3];
        char name[16];
        std::vector<std::array<uint8_t, 4>> vertices;
        std::array<float, 3> Position(size_t i) const // file units
        {
            return {vertices[i][0] * scale[0] + translate[0], vertices[i][1] * scale[1] + translate[1],
                    vertices[i][2] * scale[2] + translate[2]};
        }
        std::string Name() const { return std::string(name, strnlen(name, sizeof name)); }
    };
    std::vector<Frame> frames;
    struct GLVertex {
        float s, t;
        int32_t vertex;
    };
    struct GLCommand {
        bool fan;
        std::vector<GLVertex> vertices;
    };
    std::vector<GLCommand> glCommands;
    int32_t glWords = 0; // words read up to and including the closing 0
    bool glTerminated = false;
    size_t fileSize = 0;
    bool truncated = false;
};

inline ParsedMD2 ParseMD2(const Bytes& bytes)
{
    Reader r(bytes);
    ParsedMD2 f;
    f.fileSize = bytes.size();
    int32_t* fields[] = {
        &f.ident,           &f.version,         &f.skinWidth,    &f.skinHeight,       &f.frameSize, &f.numSkins,
        &f.numVertices,     &f.numTexCoords,    &f.numTriangles, &f.numGLCommands,    &f.numFrames, &f.offsetSkins,
        &f.offsetTexCoords, &f.offsetTriangles, &f.offsetFrames, &f.offsetGLCommands, &f.offsetEnd};
    for (size_t i = 0; i < std::size(fields); ++i)
        *fields[i] = r.Int(4 * i);
    for (int i = 0; i < f.numSkins && !r.overrun; ++i) {
        std::string name;
        for (int k = 0; k < 64; ++k) {
            char c = static_cast<char>(r.Byte(f.offsetSkins + 64 * i + k));
            if (c == 0)
                break;
            name += c;
        }
        f.skins.push_back(name);
    }
    for (int i = 0; i < f.numTexCoords && !r.overrun; ++i)
        f.texCoords.push_back({r.Short(f.offsetTexCoords + 4 * i), r.Short(f.offsetTexCoords + 4 * i + 2)});
    for (int i = 0; i < f.numTriangles && !r.overrun; ++i) {
        ParsedMD2::Triangle t;
        for (int k = 0; k < 3; ++k) {
            t.vertex[k] = r.Short(f.offsetTriangles + 12 * i + 2 * k);
            t.texCoord[k] = r.Short(f.offsetTriangles + 12 * i + 6 + 2 * k);
        }
        f.triangles.push_back(t);
    }
    for (int i = 0; i < f.numFrames && !r.overrun; ++i) {
        size_t at = f.offsetFrames + static_cast<size_t>(i) * (40 + 4 * f.numVertices);
        ParsedMD2::Frame frame;
        for (int k = 0; k < 3; ++k) {
            frame.scale[k] = r.Float(at + 4 * k);
            frame.translate[k] = r.Float(at + 12 + 4 * k);
        }
        for (int k = 0; k < 16; ++k)
            frame.name[k] = static_cast<char>(r.Byte(at + 24 + k));
        for (int v = 0; v < f.numVertices; ++v) {
            size_t p = at + 40 + 4 * v;
            frame.vertices.push_back({r.Byte(p), r.Byte(p + 1), r.Byte(p + 2), r.Byte(p + 3)});
        }
        f.frames.push_back(frame);
    }
    size_t at = f.offsetGLCommands;
    for (;;) {
        int32_t count = r.Int(at);
        if (r.overrun)
            break;
        at += 4;
        ++f.glWords;
        if (count == 0) {
            f.glTerminated = true;
            break;
        }
        ParsedMD2::GLCommand command{count < 0, {}};
        for (int32_t k = 0; k < (count < 0 ? -count : count); ++k, at += 12) {
            command.vertices.push_back({r.Float(at), r.Float(at + 4), r.Int(at + 8)});
            f.glWords += 3;
        }
        f.glCommands.push_back(command);
    }
    f.truncated = r.overrun;
    return f;
}

} // namespace assettest
