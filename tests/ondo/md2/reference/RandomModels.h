// Models of random content from a seed, for the equivalence tests: random
// packed vertices under random frame scales and offsets, random triangles
// (with repeated and degenerate corners among them), frame names that make
// sequences, and strips and fans over the vertices.
#pragma once

#include <cstdint>
#include <string>

#include "tools/formats/Formats.h"

namespace refmodels {

// Uses only unsigned 32-bit arithmetic, which wraps by definition, so a seed gives the same
// integers on every platform and a failing case can be repeated.
class Random32 {
public:
    // The multiplication spreads neighbouring seeds far apart, and the + 1 makes seed 0 start from
    // 1.
    explicit Random32(uint32_t seed) : state_(seed * 2654435761u + 1) { }
    uint32_t Next()
    {
        state_ = state_ * 1664525u + 1013904223u;
        // Drops the low 8 bits, which repeat after short periods in a generator of this kind; the
        // lowest one merely alternates. Results stay below 2^24.
        return state_ >> 8;
    }
    // 0 to bound - 1; bound must be positive.
    int Below(int bound) { return static_cast<int>(Next() % static_cast<uint32_t>(bound)); }
    // Both ends can occur: a remainder of 0 gives low and 65535 gives high.
    float Between(float low, float high) { return low + (high - low) * static_cast<float>(Next() % 65536) / 65535.0f; }

private:
    uint32_t state_;
};

inline std::string RandomFrameName(Random32& random, int frame)
{
    static const char* const bases[] = {"stand", "run", "", "pain", "jump1a", "sixteencharacter"};
    // Groups of four frames share a choice of two neighbouring bases, so runs of equal names form
    // sequences with ragged edges. Frames 0 to 3 take "stand" or "run", frames 4 to 7 "run" or the
    // empty base.
    const std::string base = bases[(frame / 4 + random.Below(2)) % 6];
    if (base.size() == 16)
        return base; // no NUL: a full-width name
    return base + std::to_string(random.Below(120));
}

// Everything comes from one generator in a fixed order, so adding, removing or moving a draw
// changes all content after it for every seed.
inline formats::MD2File Random(uint32_t seed, int frames, int vertices, int triangles)
{
    Random32 random(seed);
    formats::MD2File model;
    model.numVertices = vertices;
    model.skins = {"models/random/skin.pcx"};
    // At least one, because Below cannot take a bound of 0.
    const int texCoords = vertices > 0 ? vertices : 1;
    for (int i = 0; i < texCoords; ++i)
        model.texCoords.push_back({static_cast<int16_t>(random.Below(256)), static_cast<int16_t>(random.Below(256))});
    for (int i = 0; i < triangles && vertices > 0; ++i) {
        formats::MD2FileTriangle triangle;
        for (int k = 0; k < 3; ++k) {
            triangle.vertexIndex[k] = static_cast<int16_t>(random.Below(vertices));
            triangle.texCoordIndex[k] = static_cast<int16_t>(random.Below(texCoords));
        }
        // Hits triangles 3, 10, 17 and so on; the next test makes all three corners equal in 5,
        // 28, 51.
        if (i % 7 == 3)
            triangle.vertexIndex[2] = triangle.vertexIndex[0]; // a corner twice
        if (i % 23 == 5)
            triangle.vertexIndex[1] = triangle.vertexIndex[2] = triangle.vertexIndex[0];
        model.triangles.push_back(triangle);
    }
    for (int f = 0; f < frames; ++f) {
        formats::MD2FileFrame frame;
        for (int axis = 0; axis < 3; ++axis) {
            frame.scale[axis] = random.Between(0.01f, 1.5f);
            frame.translate[axis] = random.Between(-100.0f, 100.0f);
        }
        frame.name = RandomFrameName(random, f);
        for (int v = 0; v < vertices; ++v) {
            // Braced lists are evaluated from left to right, which fixes the order of the three
            // draws for every compiler.
            frame.vertices.push_back({static_cast<uint8_t>(random.Below(256)), static_cast<uint8_t>(random.Below(256)),
                                      static_cast<uint8_t>(random.Below(256)), 0});
        }
        model.frames.push_back(frame);
    }
    // Five commands whose flag alternates, starting with false, so both kinds occur. Each has 3 to
    // 10 vertices.
    for (int c = 0; c < 5 && vertices > 0; ++c) {
        formats::MD2FileGLCommand command{c % 2 == 1, {}};
        const int length = 3 + random.Below(8);
        for (int j = 0; j < length; ++j)
            command.vertices.push_back({random.Between(0, 1), random.Between(0, 1), random.Below(vertices)});
        model.glCommands.push_back(command);
    }
    return model;
}

} // namespace refmodels
