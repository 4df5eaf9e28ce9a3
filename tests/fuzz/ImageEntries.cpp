// Fuzzing the PCX, BMP and stb_image (PNG, TGA, JPEG) decoders: the input is
// decoded from memory that behaves as a resource, from memory that behaves as
// a file, and from a real file through FileStream. The file and file-like
// decodes must agree, and any image a decoder accepts must be one the upload
// can take as it stands, within the image limits. Under a smaller limit the
// same decoder must give the same image where it is within that limit, and
// refuse it for its size where it is not.
#include <string>
#include <vector>

#include "ondo/streams/FileStream.h"
#include "tests/fuzz/FuzzCheck.h"
#include "tests/fuzz/FuzzEntries.h"
#include "tests/fuzz/ScratchFile.h"
#include "tests/support/Decoded.h"
#include "tests/support/MemoryStream.h"
#include "ondo/textures/BmpLoader.h"
#include "ondo/textures/ImageLimits.h"
#include "ondo/textures/PcxLoader.h"
#include "ondo/textures/StbImageLoader.h"

namespace fuzz {
namespace {

using testsupport::Decoded;
using testsupport::DecodeFrom;

Decoded DecodeMemory(ondo::TextureLoader& loader, const uint8_t* data, size_t size, int kind)
{
    testsupport::MemoryStream stream(std::vector<BYTE>(data, data + size), kind);
    return DecodeFrom(loader, stream);
}

Decoded DecodeFile(ondo::TextureLoader& loader, const uint8_t* data, size_t size)
{
    ondo::FileStream stream;
    FUZZ_CHECK(stream.Open(WriteScratchFile(data, size).c_str()));
    return DecodeFrom(loader, stream);
}

// An accepted image has a positive size and, at a depth the upload takes,
// exactly the pixels its size and depth say (the rows of other depths are
// truncated to whole bytes, and the upload refuses them).
void CheckDecoded(const Decoded& decoded, bool paletteOf256)
{
    FUZZ_CHECK(decoded.result == 0 || decoded.result == 1);
    if (!decoded.result)
        return;
    FUZZ_CHECK(decoded.size.width > 0 && decoded.size.height > 0);
    const uint64_t expected = static_cast<uint64_t>(decoded.size.width) * static_cast<uint64_t>(decoded.size.height) *
                              decoded.bitsPerPixel / 8;
    const DWORD bits = decoded.bitsPerPixel;
    if (bits == 8 || bits == 24 || bits == 32)
        FUZZ_CHECK(decoded.pixels.size() == expected);
    FUZZ_CHECK(decoded.palette.size() % 4 == 0);
    if (paletteOf256)
        FUZZ_CHECK(decoded.palette.empty() || decoded.palette.size() == 256 * 4);
}

std::string SizeRefusal(const Decoded& decoded, DWORD square)
{
    return ondo::ImageSizeRefusal(static_cast<uint64_t>(decoded.size.width), static_cast<uint64_t>(decoded.size.height),
                                  square);
}

void CheckWithinTheLimits(const Decoded& decoded)
{
    if (decoded.result)
        FUZZ_CHECK(SizeRefusal(decoded, ondo::kLargestSkinSquare).empty());
}

// A square small enough that fuzzed images pass it.
const DWORD kSmallSquare = 24;

template <typename Loader>
void CheckUnderASmallerLimit(const uint8_t* data, size_t size, const Decoded& underTheDefault)
{
    Loader loader;
    loader.SetLargestSquare(kSmallSquare);
    const Decoded limited = DecodeMemory(loader, data, size, ondo::Stream::kindFile);
    if (!underTheDefault.result) {
        FUZZ_CHECK(!limited.result);
        return;
    }
    const std::string refusal = SizeRefusal(underTheDefault, kSmallSquare);
    if (refusal.empty())
        FUZZ_CHECK(limited == underTheDefault);
    else
        FUZZ_CHECK(!limited.result && loader.FailureReason() == refusal);
}

// The file-like decode, and its failure's reason when reason is given.
template <typename Loader>
Decoded DecodeEveryWay(const uint8_t* data, size_t size, bool paletteOf256, std::string* reason = nullptr)
{
    Loader loader;
    const Decoded resourceLike = DecodeMemory(loader, data, size, ondo::Stream::kindResource);
    CheckDecoded(resourceLike, paletteOf256);
    CheckWithinTheLimits(resourceLike);
    const Decoded fileLike = DecodeMemory(loader, data, size, ondo::Stream::kindFile);
    CheckDecoded(fileLike, paletteOf256);
    CheckWithinTheLimits(fileLike);
    if (reason)
        *reason = loader.FailureReason();
    FUZZ_CHECK(DecodeFile(loader, data, size) == fileLike);
    CheckUnderASmallerLimit<Loader>(data, size, fileLike);
    return fileLike;
}

} // namespace

void DecodePcx(const uint8_t* data, size_t size) { DecodeEveryWay<ondo::PcxLoader>(data, size, true); }

void DecodeBmp(const uint8_t* data, size_t size) { DecodeEveryWay<ondo::BmpLoader>(data, size, false); }

// stb_image's images come as 8-bit grey, 24-bit colour or 32-bit colour
// with alpha, never with a palette; a refusal always says why.
void DecodeStbImage(const uint8_t* data, size_t size)
{
    std::string reason;
    const Decoded decoded = DecodeEveryWay<ondo::StbImageLoader>(data, size, false, &reason);
    if (decoded.result)
        FUZZ_CHECK((decoded.bitsPerPixel == 8 || decoded.bitsPerPixel == 24 || decoded.bitsPerPixel == 32) &&
                   decoded.palette.empty());
    else
        FUZZ_CHECK(!reason.empty());
}

} // namespace fuzz
