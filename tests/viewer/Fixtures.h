// Small model and skin files for the viewer tests, built in code: boxes in
// scene units (the viewer loads MD2 files at scale 0.03) with named frames,
// and flat-coloured skins.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/formats/Formats.h"

namespace fixtures {

// An axis-aligned box in scene units, Y up.
struct Box {
    float min[3];
    float max[3];
};

// A box model with one frame per name, every frame the same box. The
// triangles face outward; every vertex samples the middle of the skin.
formats::MD2File BoxModel(const Box& box, const std::vector<std::string>& frameNames);
// Of the same box only the two faces across x, which face the viewer's
// camera at the start, each wearing the whole skin: the skin's s runs up
// from the box's foot, its t along z.
formats::MD2File CardModel(const Box& box, const std::vector<std::string>& frameNames);

// count frames named prefix1, prefix2, ...; with several prefixes, one run each.
std::vector<std::string> FrameNames(const std::vector<std::pair<std::string, int>>& runs);

// An 8 by 8 paletted PCX skin of one colour.
formats::Bytes FlatPcx(uint8_t red, uint8_t green, uint8_t blue);
// An 8 by 8 24-bit BMP skin of one colour.
formats::Bytes FlatBmp(uint8_t red, uint8_t green, uint8_t blue);

// A fresh directory for one test's files, removed with the object.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // Writes bytes to name inside the directory and returns the full path.
    std::string Write(const std::string& name, const formats::Bytes& bytes) const;
    std::string Path(const std::string& name) const;
    // Creates a subdirectory and returns its full path.
    std::string MakeDirectory(const std::string& name) const;

private:
    std::string root;
};

} // namespace fixtures
