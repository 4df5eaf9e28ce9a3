// PNG encoding of a skin image, through stb_image_write.
#pragma once

#include <cstdint>
#include <vector>

#include "export/SkinImage.h"

// The PNG file of the image; the same bytes on every host.
std::vector<uint8_t> EncodePng(const SkinImage& image);
