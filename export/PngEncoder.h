// A skin as the image a glTF asset embeds: a PNG or JPEG file's own bytes,
// else a PNG of its pixels, compressed by zlib at a fast level.
#pragma once

#include <cstdint>
#include <vector>

#include "export/SkinImage.h"

// Starts EncodePng of a skin without a file on a thread of its own
// (SkinImage::png); a skin with a file needs none.
void StartEncodingPng(SkinImage& image);

// At most the bytes of the image a glTF embeds of the skin: its file, or
// its PNG.
uint64_t EmbeddedSkinBound(const SkinImage& image);

// The PNG file of the image; the same bytes on every host with the same
// zlib. Palette art, which has few gradients for a row filter to predict,
// is left unfiltered; other rows are filtered by the row above.
std::vector<uint8_t> EncodePng(const SkinImage& image);
