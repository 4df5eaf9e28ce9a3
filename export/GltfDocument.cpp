// The glTF document and its images.
#include "export/GltfDocument.h"

#include <cstring>
#include <exception>
#include <filesystem>
#include <limits>

#include <tiny_gltf.h>

#include "ondo/files/GamePaths.h"
#include "ondo/streams/BytesStream.h"
#include "ondo/textures/ImageFiles.h"

namespace {

// Parses the bytes of a glTF with tinygltf under its own callbacks and decodes the images
// afterwards. ParseGltf checks a GLB's layout, then runs the loader with a Resources as the
// callbacks' user pointer: it carries the folder that ReadWholeFile tests paths against and the
// model whose views KeepImageBytes checks. Images stay encoded during the parse, marked by a width
// of -1. DecodeGltfImage later takes those bytes, or reads the file that the URI names, and picks
// a decoder by their first bytes; it needs a model that ParseGltf has filled.
struct Resources {
    std::string folder;                     // empty: no external file is read
    const tinygltf::Model* model = nullptr; // as far as it is parsed: its buffers and views come before its images
};

// Splits the path at both kinds of slash and compares whole pieces: "a/../b" has the part "..",
// while "a..b" has not.
bool HasPart(const std::string& path, const std::string& part)
{
    size_t start = 0;
    while (start <= path.size()) {
        const size_t end = path.find_first_of("/\\", start);
        const std::string piece = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (piece == part)
            return true;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return false;
}

// tinygltf joins the folder and the URI; the part after the folder must be safe.
bool InsideFolder(const std::string& path, const Resources& resources, std::string& relative)
{
    if (resources.folder.empty())
        return false;
    // The slash belongs to the prefix, so that with the folder models the path models2/a.bin does
    // not count as inside.
    const std::string prefix = resources.folder + "/";
    if (path.compare(0, prefix.size(), prefix) != 0)
        return false;
    relative = path.substr(prefix.size());
    return IsSafeRelativeUri(relative);
}

// Reading tells whether a file is there and may be read, in words of our own.
bool FileExists(const std::string&, void*) { return true; }

std::string ExpandFilePath(const std::string& path, void*) { return path; }

bool ReadWholeFile(std::vector<unsigned char>* out, std::string* err, const std::string& path, void* user)
{
    std::string relative;
    if (!InsideFolder(path, *static_cast<Resources*>(user), relative)) {
        *err = "a buffer outside the glTF's folder is not read: " + path;
        return false;
    }
    std::string reason;
    if (!ondo::ReadGameFile(path, *out, reason)) {
        *err = relative + ": " + reason;
        return false;
    }
    return true;
}

// Fills the writing slot of the callbacks: parsing has nothing to write, so any call fails with a
// reason.
bool WriteWholeFile(std::string* err, const std::string&, const std::vector<unsigned char>&, void*)
{
    *err = "glTF input writes no files";
    return false;
}

// Whether the image's buffer view lies inside its buffer, as tinygltf,
// which hands over its bytes, does not check.
bool ImageViewInside(const tinygltf::Image& image, const tinygltf::Model& model)
{
    if (image.bufferView < 0)
        return true; // decoded from its URI
    if (static_cast<size_t>(image.bufferView) >= model.bufferViews.size())
        return false;
    const tinygltf::BufferView& view = model.bufferViews[static_cast<size_t>(image.bufferView)];
    if (view.buffer < 0 || static_cast<size_t>(view.buffer) >= model.buffers.size())
        return false;
    const size_t size = model.buffers[static_cast<size_t>(view.buffer)].data.size();
    // The length is compared with what remains after the offset, as the sum of the two could wrap
    // round. Of 100 bytes, a view at 90 may hold 10, and 20 is refused. The limit of int is that
    // of the size KeepImageBytes is handed.
    return view.byteOffset <= size && view.byteLength <= size - view.byteOffset &&
           view.byteLength <= static_cast<size_t>(std::numeric_limits<int>::max());
}

// Keeps the encoded bytes: the library's decoders read them later.
bool KeepImageBytes(tinygltf::Image* image, const int index, std::string* err, std::string*, int, int,
                    const unsigned char* bytes, int size, void* user)
{
    // Tested before the bytes are touched: for an image in a buffer view, the pointer comes from
    // the very view under test.
    if (!ImageViewInside(*image, *static_cast<Resources*>(user)->model) || size < 0) {
        *err = "image " + std::to_string(index) + ": its buffer view reaches past its buffer";
        return false;
    }
    image->image.assign(bytes, bytes + size);
    image->width = -1; // encoded, not decoded
    return true;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// %20 and the like as the characters they stand for, as a URI is read.
std::string PercentDecoded(const std::string& uri)
{
    std::string decoded;
    for (size_t i = 0; i < uri.size(); ++i) {
        // A percent sign without two hexadecimal digits after it stays as it is. "a%20b" gives 2 *
        // 16 + 0 = 32, a space. Each escape is decoded once, so "%2520" ends as "%20".
        if (uri[i] == '%' && i + 2 < uri.size() && HexDigit(uri[i + 1]) >= 0 && HexDigit(uri[i + 2]) >= 0) {
            decoded += static_cast<char>(HexDigit(uri[i + 1]) * 16 + HexDigit(uri[i + 2]));
            i += 2;
        } else {
            decoded += uri[i];
        }
    }
    return decoded;
}

bool IsDataUri(const std::string& uri) { return uri.compare(0, 5, "data:") == 0; }

// Takes the bytes kept while parsing if there are any, else reads the file beside the glTF. A data
// URI that gets as far as the second test left no bytes in the parse, and there is no file to look
// for.
bool EncodedImageBytes(const tinygltf::Image& image, const std::string& folder, std::vector<uint8_t>& bytes,
                       std::string& error)
{
    if (!image.image.empty() && image.width == -1) {
        bytes = image.image;
        return true;
    }
    if (image.uri.empty() || IsDataUri(image.uri)) {
        error = "the image holds no bytes";
        return false;
    }
    // Decoded before the test, so that dots written as "%2e%2e" are seen as the part ".." and
    // refused.
    const std::string uri = PercentDecoded(image.uri);
    if (!IsSafeRelativeUri(uri) || folder.empty()) {
        error = "the image " + image.uri + " is not a file beside the glTF, which is all that is read";
        return false;
    }
    return ondo::ReadGameFile(folder + "/" + uri, bytes, error);
}

// Goes by the first bytes; the type that the glTF names for the image is not consulted.
ondo::ImageFormat FormatOfBytes(const std::vector<uint8_t>& bytes)
{
    static const uint8_t png[] = {0x89, 'P', 'N', 'G'};
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), png, 4) == 0)
        return ondo::ImageFormat::Png;
    if (bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xD8)
        return ondo::ImageFormat::Jpeg;
    return ondo::ImageFormat::Unknown;
}

uint32_t LittleEndian32(const uint8_t* at)
{
    // Each byte is widened before its shift: as an int, a top byte of 0x80 or more shifted by 24
    // would not fit. The caller makes sure that 4 bytes are there.
    return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 | static_cast<uint32_t>(at[2]) << 16 |
           static_cast<uint32_t>(at[3]) << 24;
}

const size_t kGlbHeaderSize = 12;
const size_t kChunkHeaderSize = 8;
const uint32_t kJsonChunk = 0x4E4F534A; // "JSON"
const uint32_t kBinChunk = 0x004E4942;  // "BIN\0"

// The size of a GLB's first two chunks as glTF lays them out, each inside
// the length the header gives and that within the bytes; tinygltf reads
// them after lighter checks (a binary chunk may reach 8 bytes past the
// file). Empty when they are sound, else why not.
std::string GlbLayoutFault(const uint8_t* bytes, size_t size, size_t& length)
{
    // A header of 12 bytes (magic, version, length) and a chunk header of 8 (length, type) put the
    // JSON at byte 20. This first test makes the fixed offsets below that readable.
    if (size < kGlbHeaderSize + kChunkHeaderSize)
        return "a GLB shorter than its headers";
    if (LittleEndian32(&bytes[4]) != 2)
        return "a GLB of version " + std::to_string(LittleEndian32(&bytes[4])) + ", not 2";
    // The header's length may be shorter than the file; the loader is then given just that many
    // bytes.
    length = LittleEndian32(&bytes[8]);
    if (length > size)
        return "a GLB of " + std::to_string(length) + " bytes by its header, longer than the file";
    // Held in 64 bits, so that the sums below cannot wrap for a chunk length near 4 GiB.
    const uint64_t json = LittleEndian32(&bytes[12]);
    if (LittleEndian32(&bytes[16]) != kJsonChunk || json == 0)
        return "a GLB whose first chunk is not JSON";
    const uint64_t jsonEnd = kGlbHeaderSize + kChunkHeaderSize + json;
    if (jsonEnd > length)
        return "a GLB whose JSON chunk reaches past its length";
    if (jsonEnd == length)
        return ""; // no binary chunk
    // With 100 bytes of JSON the second chunk header takes bytes 120 to 127, and a length of 160
    // then leaves at most 32 for the binary chunk.
    if (jsonEnd + kChunkHeaderSize > length)
        return "a GLB whose second chunk header reaches past its length";
    const uint64_t binary = LittleEndian32(&bytes[static_cast<size_t>(jsonEnd)]);
    if (LittleEndian32(&bytes[static_cast<size_t>(jsonEnd) + 4]) != kBinChunk)
        return "a GLB whose second chunk is not BIN";
    if (binary % 4 != 0 || jsonEnd + kChunkHeaderSize + binary > length)
        return "a GLB whose binary chunk reaches past its length or ends off a 4-byte boundary";
    return "";
}

} // namespace

bool IsSafeRelativeUri(const std::string& uri)
{
    // Refusing every colon rules out drives and schemes at once. Percent escapes are not decoded
    // here; that is the caller's part.
    if (uri.empty() || uri[0] == '/' || uri[0] == '\\' || uri.find(':') != std::string::npos)
        return false;
    return !HasPart(uri, "..");
}

bool ParseGltf(const uint8_t* bytes, size_t size, const std::string& folder, tinygltf::Model& model,
               std::vector<std::string>& warnings, std::string& error)
{
    // Lives in this call, and the loader gets its address for the callbacks, so the loader must
    // not be used past it.
    Resources resources{folder, &model};
    tinygltf::TinyGLTF loader;
    loader.SetFsCallbacks({FileExists, ExpandFilePath, ReadWholeFile, WriteWholeFile, &resources});
    loader.SetImageLoader(KeepImageBytes, &resources);
    std::string warning;
    const bool binary = size >= 4 && std::memcmp(bytes, "glTF", 4) == 0;
    const std::string base = folder.empty() ? std::string("\x01") : folder; // no file lies in "\x01"
    size_t length = size;
    if (binary) {
        error = GlbLayoutFault(bytes, size, length);
        if (!error.empty())
            return false;
    }
    bool parsed = false;
    // tinygltf throws where a file breaks what it takes for granted (a GLB
    // buffer of no bytes, for one).
    try {
        parsed = binary ? loader.LoadBinaryFromMemory(&model, &error, &warning, bytes,
                                                      static_cast<unsigned int>(length), base)
                        : loader.LoadASCIIFromString(&model, &error, &warning, reinterpret_cast<const char*>(bytes),
                                                     static_cast<unsigned int>(length), base);
    } catch (const std::exception& thrown) {
        error = std::string("does not parse as glTF: ") + thrown.what();
        return false;
    }
    // Passed on even when the parse failed, beside the error.
    if (!warning.empty())
        warnings.push_back(warning);
    if (!parsed && error.empty())
        error = "does not parse as glTF";
    while (!error.empty() && (error.back() == '\n' || error.back() == ' '))
        error.pop_back();
    return parsed;
}

bool DecodeGltfImage(const tinygltf::Model& model, int index, const std::string& folder, SkinImage& skin,
                     std::string& error)
{
    if (index < 0 || static_cast<size_t>(index) >= model.images.size()) {
        error = "a texture names an image that is not there";
        return false;
    }
    const tinygltf::Image& image = model.images[static_cast<size_t>(index)];
    std::vector<uint8_t> bytes;
    if (!EncodedImageBytes(image, folder, bytes, error))
        return false;
    const ondo::ImageFormat format = FormatOfBytes(bytes);
    ondo::TextureLoaderPtr decoder = ondo::CreateLoader(format);
    if (!decoder) {
        error = "the image is neither PNG nor JPEG";
        return false;
    }
    // The bytes are moved into the stream, so the format has to be found before.
    ondo::BytesStream stream(std::move(bytes));
    ondo::DecodedImage decoded;
    if (!decoder->DecodeImage(stream, decoded)) {
        error = ondo::DecodeFailure(*decoder, ondo::ImageFormatName(format));
        return false;
    }
    if (!SkinFromDecoded(decoded, skin, error))
        return false;
    skin.name = image.name.empty() ? "skin" : image.name;
    return true;
}
