// The image files md2stage reads, chosen by the file's ending for every
// caller: which decoder reads a path, the endings in a fixed order, and the
// same endings as a file-dialog filter.
#pragma once

#include <memory>

#include "ondo/textures/TextureLoader.h"

namespace ondo {

enum class ImageFormat { Unknown, Pcx, Bmp, Png, Tga, Jpeg };

// The endings a decoder reads, lower case, in the order the skin lookup
// tries them. Endings match without regard to case.
inline constexpr const char* kImageFileEndings[] = {".pcx", ".bmp", ".png", ".tga", ".jpg", ".jpeg"};

// The same endings as one file-dialog filter pattern.
inline constexpr char kImageFilePattern[] = "*.pcx;*.bmp;*.png;*.tga;*.jpg;*.jpeg";

// The format a path's ending names; Unknown for any other ending or none.
ImageFormat ImageFormatOfPath(const char* path);

// "PCX", "BMP", "PNG", "TGA", "JPEG"; "" for Unknown.
const char* ImageFormatName(ImageFormat format);

// Deletes a loader as the class it was made as (TextureLoader has no virtual destructor).
struct TextureLoaderDeleter {
    void (*destroy)(TextureLoader*) = nullptr;
    void operator()(TextureLoader* loader) const { destroy(loader); }
};
using TextureLoaderPtr = std::unique_ptr<TextureLoader, TextureLoaderDeleter>;

// The decoder for the format, or null for Unknown.
TextureLoaderPtr CreateLoader(ImageFormat format);

// The decoder for the path's ending (PcxLoader, BmpLoader, or StbImageLoader
// for .png, .tga, .jpg and .jpeg), or null for any other ending.
TextureLoaderPtr CreateLoaderForPath(const char* path);

} // namespace ondo
