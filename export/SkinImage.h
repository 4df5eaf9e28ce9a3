// A skin image as an export embeds it: decoded by the library's decoder
// for the file's ending and converted as the viewer's upload converts it (an
// 8-bit image with a palette expanded through it), then laid out for PNG:
// rows top first, grey, red-green-blue or, for a skin with cut-out texels,
// red-green-blue-alpha. A PNG or JPEG file keeps its own bytes too.
#pragma once

#include <cstdint>
#include <future>
#include <string>
#include <vector>

#include "ondo/textures/TextureLoader.h"

struct SkinImage {
    int width = 0;
    int height = 0;
    int channels = 0;            // 1 grey, 3 RGB, 4 RGBA
    std::vector<uint8_t> pixels; // empty where file is embedded instead
    bool fromPalette = false;    // expanded from an 8-bit image's palette
    // Texels under half alpha, which the viewer leaves out: the PNG keeps
    // the alpha and the material masks them. Other skins drop their alpha.
    bool cutOut = false;
    std::string name; // the file's name, for the glTF image and material
    // A PNG or JPEG file's own bytes without its metadata (SkinFile.h), which
    // an export embeds as they are; empty for other skins.
    std::vector<uint8_t> file;
    const char* fileMimeType = nullptr; // "image/png" or "image/jpeg" with file
    // A skin without alpha embedded as it is needs none of its pixels: it is
    // decoded meanwhile, on a thread of its own, only to learn whether the
    // viewer's decoder reads it; the reason it does not, or "" when it does.
    // Not valid for skins decoded at once.
    std::shared_future<std::string> decoding;
    // The PNG of the pixels, for a skin without a file that a glTF embeds:
    // encoded on a thread of its own while the model is converted
    // (StartEncodingPng, PngEncoder.h); not valid otherwise.
    std::shared_future<std::vector<uint8_t>> png;
};

// The reason the skin's decoding refused it, waited for; "" when it was read.
std::string DecodingRefusal(const SkinImage& skin);

// The image files a folder search takes: those a decoder reads.
bool IsImagePath(const std::string& path);

// A decoded image as the viewer would upload it; false with the reason for a
// size past the image limits (ondo/textures/ImageLimits.h) or a depth the
// upload refuses. The pixels are laid out only for a skin without file
// bytes to embed.
bool SkinFromDecoded(const ondo::DecodedImage& decoded, SkinImage& skin, std::string& error);

// A skin embedded as its file's bytes, decoded into laidOut with its pixels
// laid out; other skins need nothing (laidOut is left as it is). False with
// the reason the decoder refuses the bytes.
bool SkinWithPixels(const SkinImage& skin, SkinImage& laidOut, std::string& error);

// Decodes and converts the file, and keeps a PNG's or JPEG's bytes; false
// with the reason. A grey or RGB PNG and a JPEG are decoded on a thread
// (decoding): true then says only that their headers are sound.
bool LoadSkinImage(const std::string& path, SkinImage& skin, std::string& error);
