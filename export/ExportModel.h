// What an export writes, whatever the format: the model's mesh and its
// weapon's, each with its frames (positions and normals of every vertex),
// texture coordinates, triangles and skin, and the animations that play the
// frames. Built from the loaded MD2 models; the writers read nothing else.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "export/GltfWriteOptions.h"
#include "export/MD2WriteOptions.h"
#include "export/SkinImage.h"
#include "ondo/md2/MD2Animations.h"
#include "ondo/md2/MD2Model.h"

// The quantisation an MD2 frame was stored with, where the model came from
// one: an MD2 output stores the frame with it again.
struct ExportQuantisation {
    float scale[3];
    float translate[3];
};

// Positions and normals are in glTF's axes, the model facing +Z: the MD2
// file's x (front), y (left) and z (up) become z, x and y; the loader's scene
// axes (x front, y up, z right) turned about y, which only moves and negates
// floats, so every position is the loader's exactly.
struct ExportFrame {
    std::string name;
    std::optional<ExportQuantisation> quantisation;
    std::vector<uint8_t> normalIndices; // of each vertex, where the model came from an MD2 file; else empty
    std::vector<float> positions;       // x, y, z of each vertex, in scene units (the loader's scale)
    std::vector<float> normals;         // x, y, z of each vertex, the loader's; zero where its faces' normals cancel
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
    std::vector<float> texCoords; // s, t of each texture coordinate, as the viewer draws the corners
    // The MD2 file's own texels, s and t of each corner (three a triangle, in
    // the triangles' order), where the mesh came from one; else empty. An MD2
    // output stores them again.
    std::vector<int16_t> texels;
    int skinWidth = 0; // the skin size of the MD2 file's header, where the mesh came from one; else 0
    int skinHeight = 0;
    std::vector<ExportTriangle> triangles;
    std::shared_ptr<const SkinImage> skin; // null: untextured
    // The skins the model stores that were found, in the stored order, for a
    // mesh that has more than one (skin, the default, may be one of them);
    // empty otherwise.
    std::vector<std::shared_ptr<const SkinImage>> variants;
};

// Frames first to first + count - 1 of the model, played in turn.
struct ExportSequence {
    std::string name; // UTF-8, unique among the model's animations
    uint32_t first = 0;
    uint32_t count = 0;
    float fps = 0.0f; // frames a second; 0: the model's fps
};

// The frame rates an animation table may give that an export plays at: a
// frame lasts from a millisecond to ten seconds, as --fps allows.
const float kLowestExportFps = 0.1f;
const float kHighestExportFps = 1000.0f;

struct ExportModel {
    ExportMesh model;
    // Plays the model's frame numbers, as in the viewer: its frame i goes
    // with the model's frame i, and it has none beyond its last.
    std::optional<ExportMesh> weapon;
    std::vector<ExportSequence> sequences; // the animations, each within the model's frames
    float fps = 10.0f;                     // frames a second of those that give none
    MD2WriteOptions md2;                   // for an MD2 output
    GltfWriteOptions gltf;                 // for a glTF output
};

// A loaded model and what it is exported with.
struct ExportSource {
    const ondo::MD2Model* model = nullptr;
    std::string name;
    std::shared_ptr<const SkinImage> skin;                  // null: untextured
    std::vector<std::shared_ptr<const SkinImage>> variants; // see ExportMesh
};

// Why the model cannot be exported; empty when it can.
std::string ExportRefusal(const ondo::MD2Model& model);

// Every frame of the model, the weapon's frames of the same numbers (weapon
// may be null), and the animations in the order the viewer's A key selects
// them: all frames, then each of animations (a table's, else the frame
// names'), named as ExportAnimationNames names them, at the fps a table
// gives (held within the export's rates), else at fps. Both models must pass
// ExportRefusal; the animations must lie within the model's frames. The
// frames of a large model are copied on up to threads threads.
ExportModel BuildExportModel(const ExportSource& model, const ExportSource* weapon,
                             const std::vector<ondo::Animation>& animations, float fps, unsigned threads = 1);

// The names of an export's animations: "[All]", then each animation's as
// the viewer's overlay names it (at most 16 characters), in UTF-8 (bytes
// that are not UTF-8 read as Latin-1), made unique (ExportNames.h).
std::vector<std::string> ExportAnimationNames(const std::vector<ondo::Animation>& animations);

// The frames of one animation of the model, as a model of their own that
// plays them: the weapon's frames of the same numbers go with them.
ExportModel SequenceModel(const ExportModel& model, const ExportSequence& sequence);
