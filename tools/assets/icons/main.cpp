// md2icons: writes the program's icon as a PNG of one size, for the hicolor
// icon theme of Linux desktops (the .ico of viewer/resources holds 16 and 32).
//   md2icons <size> <output.png>
#include "tools/assets/Icon.h"

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

bool WritePng(const char* path, int size, const std::vector<uint8_t>& rgba)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(size);
    image.height = static_cast<png_uint_32>(size);
    image.format = PNG_FORMAT_RGBA;
    if (!png_image_write_to_file(&image, path, 0, rgba.data(), 0, nullptr)) {
        std::fprintf(stderr, "md2icons: cannot write %s: %s\n", path, image.message);
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: md2icons <size> <output.png>\n");
        return 2;
    }
    const int size = std::atoi(argv[1]);
    if (size < 16 || size > 1024) {
        std::fprintf(stderr, "md2icons: the size must be from 16 to 1024 pixels\n");
        return 2;
    }
    return WritePng(argv[2], size, assets::BuildIconRgba(size)) ? 0 : 1;
}
