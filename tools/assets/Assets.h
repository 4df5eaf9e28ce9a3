// Every file the generator writes, by the name the resource script uses.
#pragma once

#include "tools/formats/Formats.h"

#include <string>
#include <vector>

namespace assets {

struct AssetFile {
    std::string name; // file name in viewer/resources
    formats::Bytes bytes;
};

// model.md2 (169), weapon.md2 (170), floor.pcx (166), model.pcx (167),
// weapon.pcx (171) and md2stage.ico (icon group 128).
std::vector<AssetFile> BuildAssetFiles();

} // namespace assets
