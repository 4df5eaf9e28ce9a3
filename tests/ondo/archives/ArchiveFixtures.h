// The archives the tests build: a tank's model and skin under their game-root
// paths, and the helpers that open an archive held in memory.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ondo/archives/OpenArchive.h"
#include "tests/support/MemoryStream.h"
#include "tools/formats/Formats.h"

namespace archivetests {

inline formats::Bytes TankModel()
{
    formats::MD2File model;
    model.numVertices = 3;
    model.skins = {"models/monsters/tank/skin.pcx"};
    model.texCoords = {{{0, 0}}, {{256, 0}}, {{0, 256}}};
    model.triangles = {{{0, 1, 2}, {0, 1, 2}}};
    for (const char* name : {"stand01", "stand02", "walk01"})
        model.frames.push_back({{1, 1, 1}, {0, 0, 0}, name, {{{0, 0, 0, 0}}, {{9, 0, 0, 0}}, {{0, 9, 0, 0}}}});
    return formats::WriteMD2(model);
}

inline formats::Bytes TankSkin()
{
    formats::PcxImage image;
    image.width = 4;
    image.height = 2;
    image.pixels = {1, 2, 3, 4, 5, 6, 7, 8};
    image.palette.assign(768, 7);
    return formats::WritePcx(image);
}

inline std::vector<formats::ArchiveMember> TankMembers()
{
    return {{"models/monsters/tank/tris.md2", TankModel(), true}, {"models/monsters/tank/skin.pcx", TankSkin(), false}};
}

inline std::unique_ptr<ondo::Archive> OpenBytes(const formats::Bytes& bytes, std::string& reason,
                                                const std::string& gzipName = "")
{
    return ondo::OpenArchive(std::make_unique<testsupport::MemoryStream>(bytes), gzipName, reason);
}

} // namespace archivetests
