// EncodePng over stb_image_write, whose implementation is compiled here.
#include "cli/PngEncoder.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>

namespace {

void AppendBytes(void* context, void* data, int size)
{
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

} // namespace

std::vector<uint8_t> EncodePng(const SkinImage& image)
{
    std::vector<uint8_t> png;
    stbi_write_png_to_func(AppendBytes, &png, image.width, image.height, image.channels, image.pixels.data(),
                           image.width * image.channels);
    return png;
}
