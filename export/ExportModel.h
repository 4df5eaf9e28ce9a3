// What an export writes, whatever the format: the model's mesh and its
// weapon's, each with its frames (positions and normals of every vertex),
// texture coordinates, triangles and skin, and the sequences that play the
// frames. Built from the loaded MD2 models; the writers read nothing else.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "export/SkinImage.h"
#include "ondo/md2/MD2Model.h"

struct ExportFrame {
    std::string name;
    std::vector<float> positions; // x, y, z of each vertex: scene units, Y up, as the viewer draws them
    std::vector<float> normals;   // x, y, z of each vertex, as the loader gives them
};

// A corner of a triangle: a vertex of the frames and a texture coordinate.
struct ExportCorner {
    uint32_t vertex = 0;
    uint32_t texCoord = 0;
};

// Counter-clockwise seen from the side its normals point to.
struct ExportTriangle {
    ExportCorner corners[3];
};

struct ExportMesh {
    std::string name; // of the mesh and what a format makes of it (node, material)
    uint32_t vertexCount = 0;
    std::vector<ExportFrame> frames;
    std::vector<float> texCoords; // s, t of each texture coordinate, over the skin size of the header
    std::vector<ExportTriangle> triangles;
    std::shared_ptr<const SkinImage> skin; // null: untextured
};

// Frames first to first + count - 1 of the model, played in turn.
struct ExportSequence {
    std::string name;
    uint32_t first = 0;
    uint32_t count = 0;
};

struct ExportModel {
    ExportMesh model;
    // Plays the model's frame numbers, as in the viewer: its frame i goes
    // with the model's frame i, and it has none beyond its last.
    std::optional<ExportMesh> weapon;
    std::vector<ExportSequence> sequences; // each within the model's frames
    float fps = 10.0f;                     // frames a second the sequences play at
};

// A loaded model and what it is exported with.
struct ExportSource {
    const ondo::MD2Model* model = nullptr;
    std::string name;
    std::shared_ptr<const SkinImage> skin; // null: untextured
};

// Why the model cannot be exported; empty when it can.
std::string ExportRefusal(const ondo::MD2Model& model);

// Every frame of the model, the weapon's frames of the same numbers (weapon
// may be null), and the sequences the viewer plays, in the order its A key
// selects them: all frames, then each sequence, named as the overlay names
// them. Both models must pass ExportRefusal.
ExportModel BuildExportModel(const ExportSource& model, const ExportSource* weapon, float fps);

// The frames of one sequence of the model, as a model of their own that
// plays them: the weapon's frames of the same numbers go with them.
ExportModel SequenceModel(const ExportModel& model, const ExportSequence& sequence);
