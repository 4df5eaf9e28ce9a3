// The plainest reading of an MD2 file, written straight from the format and
// the loader's arithmetic with no regard for speed: every frame decoded with
// the same double-precision steps, normals summed triangle by triangle into
// the vertices, sequences from the frame names, the GL command list. The
// equivalence tests hold the optimised loader and animator to it bit for bit.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "ondo/md2/MD2Model.h"
#include "tools/formats/Formats.h"

namespace reference {

struct Vertex {
    float position[3];
    float normal[3];
};

struct Frame {
    char name[16];
    std::vector<Vertex> vertices;
};

struct Sequence {
    std::string name;
    uint32_t firstFrame;
    uint32_t lastFrame;
};

struct GLCommand {
    GLenum primitive;
    std::vector<std::array<float, 2>> texCoords;
    std::vector<int32_t> vertexIndices;
};

struct Model {
    ondo::MD2Header header;
    std::vector<ondo::MD2Triangle> triangles;
    std::vector<Frame> frames;
    std::vector<Sequence> sequences;
    std::vector<GLCommand> glCommands;
};

template <typename T>
T At(const formats::Bytes& bytes, size_t offset)
{
    T value;
    std::memcpy(&value, &bytes[offset], sizeof value);
    return value;
}

inline void ComputeNormals(const std::vector<ondo::MD2Triangle>& triangles, std::vector<Vertex>& vertices)
{
    for (Vertex& vertex : vertices)
        vertex.normal[0] = vertex.normal[1] = vertex.normal[2] = 0.0f;
    for (const ondo::MD2Triangle& triangle : triangles) {
        const float* p0 = vertices[triangle.vertexIndex[0]].position;
        const float* p1 = vertices[triangle.vertexIndex[1]].position;
        const float* p2 = vertices[triangle.vertexIndex[2]].position;
        float u[3], v[3];
        for (int axis = 0; axis < 3; ++axis) {
            u[axis] = p2[axis] - p0[axis];
            v[axis] = p2[axis] - p1[axis];
        }
        const float n[3] = {v[1] * u[2] - v[2] * u[1], v[2] * u[0] - v[0] * u[2], v[0] * u[1] - v[1] * u[0]};
        for (int k = 0; k < 3; ++k) {
            for (int axis = 0; axis < 3; ++axis)
                vertices[triangle.vertexIndex[k]].normal[axis] += n[axis];
        }
    }
    for (Vertex& vertex : vertices) {
        float* n = vertex.normal;
        const float inverseLength = 1.0f / std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        float unit[3] = {n[0] * inverseLength, n[1] * inverseLength, n[2] * inverseLength};
        if (!std::isfinite(unit[0]) || !std::isfinite(unit[1]) || !std::isfinite(unit[2]))
            unit[0] = unit[1] = unit[2] = 0.0f;
        std::memcpy(n, unit, sizeof unit);
    }
}

inline std::string BaseName(const char (&name)[16])
{
    std::string base(name, strnlen(name, sizeof name));
    while (!base.empty() && base.back() >= '0' && base.back() <= '9')
        base.pop_back();
    return base;
}

inline std::vector<Sequence> BuildSequences(const std::vector<Frame>& frames)
{
    std::vector<Sequence> sequences;
    std::string previous;
    for (uint32_t i = 0; i < frames.size(); ++i) {
        const std::string base = BaseName(frames[i].name);
        if (base != previous) {
            if (!sequences.empty())
                sequences.back().lastFrame = i - 1;
            sequences.push_back({base, i, 0});
        }
        previous = base;
    }
    if (!sequences.empty())
        sequences.back().lastFrame = static_cast<uint32_t>(frames.size() - 1);
    return sequences;
}

// Reads a well-formed file (every block inside it, every index inside its array).
inline Model Load(const formats::Bytes& file, float scale)
{
    Model model;
    std::memcpy(&model.header, file.data(), sizeof model.header);
    const ondo::MD2Header& header = model.header;

    model.triangles.resize(static_cast<size_t>(header.numTriangles));
    if (!model.triangles.empty())
        std::memcpy(model.triangles.data(), &file[static_cast<size_t>(header.offsetTriangles)],
                    model.triangles.size() * sizeof(ondo::MD2Triangle));

    const size_t frameBytes = 40 + 4 * static_cast<size_t>(header.numVertices);
    for (int32_t f = 0; f < header.numFrames; ++f) {
        const size_t at = static_cast<size_t>(header.offsetFrames) + f * frameBytes;
        Frame frame;
        std::memcpy(frame.name, &file[at + 24], sizeof frame.name);
        for (int32_t i = 0; i < header.numVertices; ++i) {
            const uint8_t* packed = &file[at + 40 + 4 * static_cast<size_t>(i)];
            double decoded[3];
            for (int axis = 0; axis < 3; ++axis)
                decoded[axis] = packed[axis] * static_cast<double>(At<float>(file, at + 4 * axis)) +
                                At<float>(file, at + 12 + 4 * axis);
            Vertex vertex;
            vertex.position[0] = static_cast<float>(scale * decoded[0]);
            vertex.position[1] = static_cast<float>(scale * decoded[2]);
            vertex.position[2] = static_cast<float>(-static_cast<double>(scale) * decoded[1]);
            frame.vertices.push_back(vertex);
        }
        ComputeNormals(model.triangles, frame.vertices);
        model.frames.push_back(frame);
    }
    model.sequences = BuildSequences(model.frames);

    if (header.numGLCommands != 0) {
        size_t at = static_cast<size_t>(header.offsetGLCommands);
        while (at + 4 <= file.size()) {
            const int32_t count = At<int32_t>(file, at);
            at += 4;
            if (count == 0)
                break;
            GLCommand command;
            command.primitive = count > 0 ? GL_TRIANGLE_STRIP : GL_TRIANGLE_FAN;
            for (int32_t j = 0; j < std::abs(count); ++j, at += 12) {
                command.texCoords.push_back({At<float>(file, at), At<float>(file, at + 4)});
                command.vertexIndices.push_back(At<int32_t>(file, at + 8));
            }
            model.glCommands.push_back(command);
        }
    }
    return model;
}

} // namespace reference
