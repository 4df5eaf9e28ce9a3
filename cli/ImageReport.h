// What md2stage-cli info tells about an image file (a skin or a floor):
// its format, size, depth and palette as decoded, and whether the viewer
// would load it, and if not, why.
#pragma once

#include <cstdint>
#include <string>

struct ImageReport {
    std::string path;
    uint64_t bytesOnDisk = 0;
    bool opened = false; // the file opens: its bytes on disk are known
    std::string format;  // the decoder the ending names: "PCX", "BMP", "PNG", "TGA", "JPEG"
    bool decodes = false;
    int32_t width = 0;
    int32_t height = 0;
    uint32_t bitsPerPixel = 0;
    uint32_t paletteEntries = 0;
    bool loads = false;
    std::string failure; // why not, when it does not load
};

ImageReport DescribeImage(const std::string& path);
