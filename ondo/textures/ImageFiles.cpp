// The choice of decoder by file ending.
#include "ondo/textures/ImageFiles.h"

#include <cstring>

#include "ondo/textures/BmpLoader.h"
#include "ondo/textures/PcxLoader.h"
#include "ondo/textures/StbImageLoader.h"

namespace ondo {
namespace {

struct Ending {
    const char* ending;
    ImageFormat format;
};

const Ending kEndings[] = {
    {".pcx", ImageFormat::Pcx}, {".bmp", ImageFormat::Bmp},  {".png", ImageFormat::Png},
    {".tga", ImageFormat::Tga}, {".jpg", ImageFormat::Jpeg}, {".jpeg", ImageFormat::Jpeg},
};

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool EndsWithIgnoringCase(const char* text, size_t length, const char* ending)
{
    const size_t endingLength = std::strlen(ending);
    if (endingLength > length)
        return false;
    const char* tail = text + length - endingLength;
    for (size_t i = 0; i < endingLength; ++i) {
        if (LowerAscii(tail[i]) != ending[i])
            return false;
    }
    return true;
}

// The loader made by Make: final, so that deleting it as itself is sound.
template <typename Loader>
struct MadeLoader final : Loader { };

template <typename Loader>
TextureLoaderPtr Make()
{
    return TextureLoaderPtr(new MadeLoader<Loader>,
                            {[](TextureLoader* loader) { delete static_cast<MadeLoader<Loader>*>(loader); }});
}

} // namespace

ImageFormat ImageFormatOfPath(const char* path)
{
    if (!path)
        return ImageFormat::Unknown;
    const size_t length = std::strlen(path);
    for (const Ending& ending : kEndings) {
        if (EndsWithIgnoringCase(path, length, ending.ending))
            return ending.format;
    }
    return ImageFormat::Unknown;
}

const char* ImageFormatName(ImageFormat format)
{
    switch (format) {
    case ImageFormat::Pcx:
        return "PCX";
    case ImageFormat::Bmp:
        return "BMP";
    case ImageFormat::Png:
        return "PNG";
    case ImageFormat::Tga:
        return "TGA";
    case ImageFormat::Jpeg:
        return "JPEG";
    case ImageFormat::Unknown:
        break;
    }
    return "";
}

TextureLoaderPtr CreateLoader(ImageFormat format)
{
    switch (format) {
    case ImageFormat::Pcx:
        return Make<PcxLoader>();
    case ImageFormat::Bmp:
        return Make<BmpLoader>();
    case ImageFormat::Png:
    case ImageFormat::Tga:
    case ImageFormat::Jpeg:
        return Make<StbImageLoader>();
    case ImageFormat::Unknown:
        break;
    }
    return nullptr;
}

TextureLoaderPtr CreateLoaderForPath(const char* path) { return CreateLoader(ImageFormatOfPath(path)); }

} // namespace ondo
