/*
 * Passes a picture's pixels to the PNG encoder, unchanged with alpha or repacked to three bytes
 * each without.
 */
#include "render/PicturePng.h"

#include "output/PngEncoding.h"

std::vector<unsigned char> EncodePng(const Picture& picture, bool alpha)
{
    if (alpha)
        return EncodePngPixels(picture.width, picture.height, 4, picture.rgba.data());
    std::vector<unsigned char> rgb(static_cast<size_t>(picture.width) * picture.height * 3);
    // Pixel 2 goes from bytes 8-10 to 6-8; its alpha, byte 11, is dropped.
    for (size_t i = 0, n = rgb.size() / 3; i < n; ++i) {
        rgb[3 * i] = picture.rgba[4 * i];
        rgb[3 * i + 1] = picture.rgba[4 * i + 1];
        rgb[3 * i + 2] = picture.rgba[4 * i + 2];
    }
    return EncodePngPixels(picture.width, picture.height, 3, rgb.data());
}
