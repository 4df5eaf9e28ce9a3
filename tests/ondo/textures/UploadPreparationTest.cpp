// The sizes an upload allocates before OpenGL sees the pixels, in 64-bit and
// 32-bit processes alike: a size that cannot be held is refused rather than
// wrapped round into a short buffer.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "ondo/textures/TextureLoader.h"
#include "ondo/textures/UploadPreparation.h"

namespace {

struct SizeCase {
    const char* what;
    LONG width, height;
    DWORD bitsPerPixel;
    bool wholeBytes;
    uint64_t bytes;
};

TEST(UploadPreparationTest, ImageBytesAreExactOrRefused)
{
    const uint64_t largest = std::vector<BYTE>().max_size();
    const SizeCase cases[] = {
        {"one grey pixel", 1, 1, 8, true, 1},
        {"256 x 256 at 24 bits", 256, 256, 24, true, 196608},
        {"16384 x 8192 at 32 bits: 2^32 bits", 16384, 8192, 32, true, 536870912},
        {"16384 x 16384 at 32 bits: 2^33 bits", 16384, 16384, 32, true, 1073741824},
        {"65536 x 65536 at 32 bits: 16 GiB", 65536, 65536, 32, true, 17179869184ull},
        {"the largest dimensions at 32 bits", 0x7fffffff, 0x7fffffff, 32, true, 18446744056529682436ull},
        {"no pixels", 0, 5, 24, true, 0},
        {"part of a byte per pixel", 2, 2, 4, false, 0},
        {"no depth", 2, 2, 0, false, 0},
    };
    for (const SizeCase& c : cases) {
        const bool fits = c.wholeBytes && c.bytes <= largest;
        size_t bytes = 0;
        ASSERT_EQ(ondo::ImageBytes(c.width, c.height, c.bitsPerPixel, bytes), fits) << c.what;
        if (fits) {
            EXPECT_EQ(bytes, c.bytes) << c.what;
        }
    }
}

// 65537 x 65537 comes down to 65536 x 65536: 16 GiB at 32 bits, which only
// a 64-bit process can hold; elsewhere the scaling buffer is refused, not
// allocated short for gluScaleImage to overrun.
TEST(UploadPreparationTest, ScalingBufferThatCannotBeHeldIsRefused)
{
    if (sizeof(size_t) >= 8)
        GTEST_SKIP() << "a 64-bit process holds every scaling buffer";
    ondo::PreparedUpload image;
    image.width = 65537;
    image.height = 65537;
    image.bitsPerPixel = 32;
    EXPECT_FALSE(ondo::FitToTextureSize(image, 65536));
    EXPECT_TRUE(image.scaled.empty());
}

// Texels under half alpha (below 128) are cut out; only 32-bit images have
// alpha, whatever their other bytes hold.
TEST(UploadPreparationTest, CutOutTexelsAreThoseUnderHalfAlpha)
{
    const struct {
        const char* what;
        DWORD bitsPerPixel;
        std::vector<BYTE> pixels; // 2 x 1
        bool cutOut;
    } cases[] = {
        {"opaque", 32, {1, 2, 3, 255, 4, 5, 6, 255}, false},
        {"half alpha", 32, {1, 2, 3, 128, 4, 5, 6, 255}, false},
        {"just under half", 32, {1, 2, 3, 255, 4, 5, 6, 127}, true},
        {"transparent", 32, {1, 2, 3, 0, 4, 5, 6, 0}, true},
        {"24 bits of low bytes", 24, {0, 0, 0, 0, 0, 0}, false},
        {"8 bits", 8, {0, 0}, false},
    };
    for (const auto& c : cases) {
        ondo::DecodedImage image;
        image.size = {2, 1};
        image.bitsPerPixel = c.bitsPerPixel;
        image.pixels = c.pixels;
        EXPECT_EQ(ondo::HasCutOutTexels(image), c.cutOut) << c.what;
    }
}

} // namespace
