// PcxLoader: decodes run-length encoded PCX images of one 8-bit plane (with
// the 256-colour palette at the end of version 5 files, behind the marker byte
// 12) or three 8-bit planes.
#pragma once

#include "ondo/textures/TextureLoader.h"

namespace ondo {

class PcxLoader : public TextureLoader {
public:
    int Decode(Stream& stream, std::vector<BYTE>& pixels, std::vector<BYTE>& palette, ImageSize& size,
               DWORD& bitsPerPixel) override;
};

} // namespace ondo
