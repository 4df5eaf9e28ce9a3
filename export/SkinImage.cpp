// Decoding a skin file and laying out its pixels for PNG.
#include "export/SkinImage.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <new>

#include "export/SkinFile.h"
#include "ondo/files/GamePaths.h"
#include "ondo/textures/ImageFiles.h"
#include "ondo/textures/ImageLimits.h"
#include "ondo/streams/BytesStream.h"
#include "ondo/textures/UploadPreparation.h"

bool IsImagePath(const std::string& path)
{
    return ondo::ImageFormatOfPath(path.c_str()) != ondo::ImageFormat::Unknown;
}

namespace {

// The decoders refuse skins past the limits from their headers; an image
// decoded otherwise is held to the same ones. The size, channels and cut-out
// texels of the skin as the viewer would upload it; false with the reason.
bool TakeDecodedShape(const ondo::DecodedImage& decoded, SkinImage& skin, ondo::PreparedUpload& prepared,
                      std::string& error)
{
    const std::string sizeRefusal =
        ondo::ImageSizeRefusal(static_cast<uint64_t>(std::max<LONG>(decoded.size.width, 0)),
                               static_cast<uint64_t>(std::max<LONG>(decoded.size.height, 0)), ondo::kLargestSkinSquare);
    if (!sizeRefusal.empty()) {
        error = sizeRefusal;
        return false;
    }
    const DWORD paletteEntries = static_cast<DWORD>(decoded.palette.size() / 4);
    if (!ondo::PrepareUpload(decoded.size.width, decoded.size.height, decoded.bitsPerPixel, decoded.pixels.data(),
                             paletteEntries > 0 ? decoded.palette.data() : nullptr, paletteEntries, prepared)) {
        error = std::to_string(decoded.bitsPerPixel) + " bits per pixel: only 8, 24 and 32 are drawn";
        return false;
    }
    skin.width = prepared.width;
    skin.height = prepared.height;
    skin.cutOut = ondo::HasCutOutTexels(decoded);
    skin.channels = static_cast<int>(prepared.bitsPerPixel / 8);
    if (skin.channels == 4 && !skin.cutOut)
        skin.channels = 3;
    skin.fromPalette = decoded.bitsPerPixel == 8 && paletteEntries > 0;
    return true;
}

// The prepared pixels as PNG rows of the skin's channels.
void LayOutPixels(const ondo::PreparedUpload& prepared, SkinImage& skin)
{
    const size_t count = static_cast<size_t>(skin.width) * static_cast<size_t>(skin.height);
    const BYTE* from = prepared.pixels;
    skin.pixels.resize(count * static_cast<size_t>(skin.channels));
    uint8_t* to = skin.pixels.data();
    switch (skin.channels) {
    case 1:
        std::copy(from, from + count, to);
        break;
    case 3: // blue, green, red, or blue, green, red, alpha without the alpha
        for (size_t i = 0; i < count; ++i, from += prepared.bitsPerPixel / 8, to += 3) {
            to[0] = from[2];
            to[1] = from[1];
            to[2] = from[0];
        }
        break;
    case 4: // blue, green, red, alpha
        for (size_t i = 0; i < count; ++i, from += 4, to += 4) {
            to[0] = from[2];
            to[1] = from[1];
            to[2] = from[0];
            to[3] = from[3];
        }
        break;
    }
}

} // namespace

bool SkinFromDecoded(const ondo::DecodedImage& decoded, SkinImage& skin, std::string& error)
{
    ondo::PreparedUpload prepared;
    if (!TakeDecodedShape(decoded, skin, prepared, error))
        return false;
    if (skin.file.empty()) // embedded as it is, its pixels are not written
        LayOutPixels(prepared, skin);
    return true;
}

namespace {

// The whole stream, from its start; empty when it cannot be read.
std::vector<uint8_t> StreamBytes(ondo::Stream& stream)
{
    std::vector<uint8_t> bytes(stream.size);
    DWORD read = 0;
    if (!stream.Seek(0, 1) || !stream.Read(bytes.data(), stream.size, &read) || read != stream.size)
        return {};
    return bytes;
}

// The file's bytes to embed as they are, when it is a PNG or a JPEG whose
// structure allows it (SkinFile.h); the content decides, not the ending.
void KeepFileBytes(const std::vector<uint8_t>& bytes, SkinImage& skin)
{
    if (KeptPngBytes(bytes, skin.file))
        skin.fileMimeType = "image/png";
    else if (KeptJpegBytes(bytes, skin.file))
        skin.fileMimeType = "image/jpeg";
}

enum class Pixels { LaidOut, Skipped };

// Decodes the stream as the viewer does into the skin, its pixels laid out
// unless skipped; "" or the reason.
std::string Decode(ondo::Stream& stream, ondo::ImageFormat kind, SkinImage& skin, Pixels pixels = Pixels::LaidOut)
{
    ondo::TextureLoaderPtr decoder = ondo::CreateLoader(kind);
    try {
        ondo::DecodedImage decoded;
        if (!decoder->DecodeImage(stream, decoded))
            return ondo::DecodeFailure(*decoder, ondo::ImageFormatName(kind));
        std::string error;
        if (pixels == Pixels::Skipped) {
            ondo::PreparedUpload prepared;
            if (!TakeDecodedShape(decoded, skin, prepared, error))
                return error;
        } else if (!SkinFromDecoded(decoded, skin, error)) {
            return error;
        }
    } catch (const std::bad_alloc&) {
        return "too large to decode here";
    }
    return "";
}

// A skin embedded as it is, whose header says it has no alpha: its size and
// channels from the header, checked against the image limits, and its
// decoding started on a thread. False when the header leaves its alpha open.
bool StartDecoding(std::vector<uint8_t> bytes, ondo::ImageFormat kind, SkinImage& skin, std::string& error)
{
    OpaqueImageHeader header;
    if (skin.file.empty() || !ReadOpaqueImageHeader(skin.file, header))
        return false;
    error = ondo::ImageSizeRefusal(header.width, header.height, ondo::kLargestSkinSquare);
    if (!error.empty())
        return true;
    skin.width = static_cast<int>(header.width);
    skin.height = static_cast<int>(header.height);
    skin.channels = header.channels;
    skin.decoding = std::async(std::launch::async, [file = std::move(bytes), kind] {
        ondo::BytesStream stream(file);
        SkinImage read;
        return Decode(stream, kind, read, Pixels::Skipped);
    });
    return true;
}

} // namespace

std::string DecodingRefusal(const SkinImage& skin) { return skin.decoding.valid() ? skin.decoding.get() : ""; }

bool SkinWithPixels(const SkinImage& skin, SkinImage& laidOut, std::string& error)
{
    if (!skin.pixels.empty() || skin.file.empty())
        return true;
    const bool png = skin.fileMimeType && std::string(skin.fileMimeType) == "image/png";
    laidOut.name = skin.name;
    ondo::BytesStream stream(skin.file);
    error = Decode(stream, png ? ondo::ImageFormat::Png : ondo::ImageFormat::Jpeg, laidOut);
    return error.empty();
}

bool LoadSkinImage(const std::string& path, SkinImage& skin, std::string& error)
{
    const ondo::ImageFormat kind = ondo::ImageFormatOfPath(path.c_str());
    if (!ondo::CreateLoader(kind)) {
        error = "no decoder reads files of this ending";
        return false;
    }
    const std::unique_ptr<ondo::Stream> stream = ondo::OpenGameFile(path, error);
    if (!stream)
        return false;
    skin.name = std::filesystem::path(path).filename().string();
    if (kind == ondo::ImageFormat::Png || kind == ondo::ImageFormat::Jpeg) {
        std::vector<uint8_t> bytes = StreamBytes(*stream);
        KeepFileBytes(bytes, skin);
        if (StartDecoding(bytes, kind, skin, error))
            return error.empty();
        ondo::BytesStream file(std::move(bytes));
        error = Decode(file, kind, skin);
        return error.empty();
    }
    error = Decode(*stream, kind, skin);
    return error.empty();
}
