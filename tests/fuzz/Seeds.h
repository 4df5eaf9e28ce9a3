// Inputs of the fuzz targets: the seeds written by the format writers, and
// the texture target's input layout around an image.
#pragma once

#include <string>
#include <vector>

#include "tools/formats/Formats.h"

namespace fuzz {

struct Input {
    std::string target; // md2, pcx, bmp, texture or gltf
    std::string name;
    formats::Bytes bytes;
};

// Well-formed files for every target; each loads or decodes.
std::vector<Input> Seeds();

// The texture target's input: decoder and stream kind, maximum texture size
// as a power of two, then the image.
formats::Bytes TextureInput(bool bmp, bool resource, int maxSizeExponent, const formats::Bytes& image);

} // namespace fuzz
