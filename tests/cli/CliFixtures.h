// Small models and images for the md2stage-cli tests, written with
// tools/formats, and a scratch folder of each test's own.
#pragma once

#include <string>
#include <vector>

#include "ondo/md2/MD2Model.h"
#include "tools/formats/Formats.h"

namespace clitest {

// The fixture's bytes loaded into model at the glTF output's scale, as a
// test's fatal failure when they do not load.
void LoadFixture(ondo::MD2Model& model, const formats::MD2File& fixture);

// A square of two triangles whose frames move it along x and tilt it, so
// that every frame differs; named after frameNames. Vertex 0 meets its two
// triangles with different texture coordinates (a seam), so it becomes two
// glTF vertices. Skin 64 x 32 texels, one GL command strip.
formats::MD2File SeamModel(const std::vector<std::string>& frameNames);

// Frame names base1, base2, ... for count frames.
std::vector<std::string> Numbered(const std::string& base, int count);

// A 4 x 2 PCX of 8 bits with a palette, of distinct colours.
formats::Bytes SmallPcx();

// Writes into folder a model of three stored skins, a.pcx, b.pcx and
// c.pcx, with a.pcx and b.pcx beside it (c.pcx is not found), and frames
// named "FRAME 000", "FRAME 000", "" and "FRAME 000", as game files name
// them; returns its path.
std::string VariantsModel(const std::string& folder);

// A folder of the running test's own in the build tree, emptied.
std::string ScratchFolder();

// Writes the bytes to a file in the folder and returns its path.
std::string WriteFixture(const std::string& folder, const std::string& name, const formats::Bytes& bytes);

formats::Bytes ReadBytes(const std::string& path);

bool FileExists(const std::string& path);

// The files of a folder, by name, sorted.
std::vector<std::string> FolderEntries(const std::string& folder);

// Whether part stands anywhere in text.
bool Contains(const std::string& text, const std::string& part);

} // namespace clitest

namespace ondo {
class MD2Model;
}

namespace clitest {

// The loader's positions of a frame at the triangle corners, in the order
// the exported triangles take them (corners 0, 2, 1), in glTF's axes: the
// scene's (x, y, z) as (-z, y, x), the model facing +Z.
std::vector<float> GltfCorners(const ondo::MD2Model& model, uint32_t frame);

} // namespace clitest
