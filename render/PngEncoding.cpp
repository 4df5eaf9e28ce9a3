// PNG through stb_image_write, whose implementation this file holds.
#include "render/PngEncoding.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>

#include <mutex>

namespace {

// Turns pixels into PNG bytes in memory: stb_image_write hands its output to Append, which adds it
// to the vector that EncodePngPixels passes as context and returns. EncodePng gives it the
// picture's RGBA as it is, or a copy without the alpha bytes.
void Append(void* context, void* data, int size)
{
    auto* bytes = static_cast<std::vector<unsigned char>*>(context);
    const unsigned char* begin = static_cast<const unsigned char*>(data);
    bytes->insert(bytes->end(), begin, begin + size);
}

} // namespace

std::vector<unsigned char> EncodePngPixels(int width, int height, int channels, const unsigned char* pixels,
                                           PngRows rows)
{
    // stb_image_write takes the row filter from a global of its own.
    static std::mutex filterInUse;
    // Held until the encoding is done, so a call on another thread cannot change the filter
    // halfway through this picture.
    std::lock_guard<std::mutex> lock(filterInUse);
    const int noFilter = 0;
    const int eachRowItsBest = -1;
    stbi_write_force_png_filter = rows == PngRows::Unfiltered ? noFilter : eachRowItsBest;
    std::vector<unsigned char> png;
    stbi_write_png_to_func(Append, &png, width, height, channels, pixels, width * channels);
    return png;
}

std::vector<unsigned char> EncodePng(const Picture& picture, bool alpha)
{
    if (alpha)
        return EncodePngPixels(picture.width, picture.height, 4, picture.rgba.data());
    std::vector<unsigned char> rgb(static_cast<size_t>(picture.width) * picture.height * 3);
    // Pixel 2 moves from bytes 8 to 10 to bytes 6 to 8. Alpha is dropped, not blended in.
    for (size_t i = 0, n = rgb.size() / 3; i < n; ++i) {
        rgb[3 * i] = picture.rgba[4 * i];
        rgb[3 * i + 1] = picture.rgba[4 * i + 1];
        rgb[3 * i + 2] = picture.rgba[4 * i + 2];
    }
    return EncodePngPixels(picture.width, picture.height, 3, rgb.data());
}
