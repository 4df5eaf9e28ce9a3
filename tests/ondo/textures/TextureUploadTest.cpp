// TextureLoader: upload read back with glGetTexImage and
// glGetTexLevelParameteriv, loads from files and DeleteTexture.
#include <gtest/gtest.h>

#include "tests/support/GLContext.h"

#include <GL/glu.h>

#include <cstdio>
#include <filesystem>

#include "tests/support/MemoryStream.h"
#include "ondo/textures/BmpLoader.h"
#include "ondo/textures/PcxLoader.h"
#include "tools/formats/Formats.h"

#ifndef GL_BGR_EXT
// The blue-green-red pixel format, for OpenGL headers that do not declare it.
#define GL_BGR_EXT 0x80E0
#endif

namespace {

using ondo::TextureLoader;

struct TextureSize {
    GLint width, height, internalFormat;
};

// Needs a current context and a bound texture. The fields start at 0 because a failed query leaves
// its target untouched.
TextureSize BoundTextureSize()
{
    TextureSize size = {0, 0, 0};
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &size.width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &size.height);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &size.internalFormat);
    return size;
}

// The bound texture's level 0 as tightly packed bytes of format.
std::vector<BYTE> BoundTexture(GLenum format, int channels)
{
    // The buffer is sized from the texture itself, so channels must agree with format: 3 for
    // GL_BGR_EXT, 1 for GL_RED.
    const TextureSize size = BoundTextureSize();
    std::vector<BYTE> bytes(static_cast<size_t>(size.width) * size.height * channels);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    // At OpenGL's initial alignment of 4, the 6-byte rows of a 2 x 2 texture would start 8 bytes
    // apart and write 14 bytes into a buffer of 12. The push and pop around it keep this change
    // from the code under test.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, format, GL_UNSIGNED_BYTE, bytes.data());
    glPopClientAttrib();
    return bytes;
}

std::vector<BYTE> Pattern(size_t count)
{
    // i * 37 alone repeats every 256 bytes, which would make all rows of a 256-pixel image at 24
    // bits (768 bytes) identical. The slower i / 5 shifts each row against the last, so misplaced
    // rows are noticed.
    std::vector<BYTE> bytes(count);
    for (size_t i = 0; i < count; ++i)
        bytes[i] = static_cast<BYTE>(i * 37 + i / 5);
    return bytes;
}

// Owns one texture at a time through name, which TearDown deletes even when an ASSERT ends the
// test early. A test that uploads again must delete the first texture before name is overwritten.
class TextureUploadTest : public testsupport::GLContextTest {
protected:
    void TearDown() override { ondo::DeleteTexture(name); }
    GLuint name = 0;
};

TEST_F(TextureUploadTest, SizesComeDownToPowersOfTwo)
{
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    // Each side comes down on its own to the largest power of two that fits: 300 to 256, 200 to
    // 128, 3 to 2. The last case exceeds the driver's limit by one, and is one pixel high to keep
    // its buffer small.
    const struct {
        int width, height;
        GLint expectedWidth, expectedHeight;
    } cases[] = {{300, 200, 256, 128}, {256, 256, 256, 256}, {1, 3, 1, 2}, {maxSize + 1, 1, maxSize, 1}};
    for (const auto& c : cases) {
        const std::vector<BYTE> pixels = Pattern(static_cast<size_t>(c.width) * c.height * 3);
        name = TextureLoader::Upload(c.width, c.height, 24, pixels.data(), nullptr);
        ASSERT_NE(name, 0u) << c.width << " x " << c.height;
        // BoundTextureSize asks about whatever is bound, so the sizes below mean something only if
        // Upload left its texture bound.
        GLint bound = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        EXPECT_EQ(static_cast<GLuint>(bound), name) << "left bound";
        const TextureSize size = BoundTextureSize();
        EXPECT_EQ(size.width, c.expectedWidth) << c.width << " x " << c.height;
        EXPECT_EQ(size.height, c.expectedHeight) << c.width << " x " << c.height;
        ondo::DeleteTexture(name);
    }
}

TEST_F(TextureUploadTest, PowerOfTwoImageIsUploadedUnscaled)
{
    const std::vector<BYTE> pixels = Pattern(256 * 256 * 3);
    name = TextureLoader::Upload(256, 256, 24, pixels.data(), nullptr);
    ASSERT_NE(name, 0u);
    EXPECT_EQ(BoundTexture(GL_BGR_EXT, 3), pixels);
    // OpenGL's initial minifying filter expects mipmaps, and a texture with level 0 alone would be
    // incomplete under it; GL_LINEAR needs no further levels.
    GLint filter = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &filter);
    EXPECT_EQ(filter, GL_LINEAR);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &filter);
    EXPECT_EQ(filter, GL_LINEAR);
}

TEST_F(TextureUploadTest, RowsOfAnyLengthArriveIntact)
{
    // 2 x 2 at 24 bits has rows of 6 bytes; 1 x 2 at 8 bits rows of 1 byte.
    const std::vector<BYTE> bgr = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    // With rows aligned to 4 bytes, OpenGL would look for the second row at byte 8 instead of 6,
    // and for the grey image's second row at byte 4, beyond its two bytes.
    name = TextureLoader::Upload(2, 2, 24, bgr.data(), nullptr);
    ASSERT_NE(name, 0u);
    EXPECT_EQ(BoundTexture(GL_BGR_EXT, 3), bgr);
    ondo::DeleteTexture(name);

    const std::vector<BYTE> grey = {40, 200};
    name = TextureLoader::Upload(1, 2, 8, grey.data(), nullptr);
    ASSERT_NE(name, 0u);
    EXPECT_EQ(BoundTexture(GL_RED, 1), grey);
}

TEST_F(TextureUploadTest, ScaledRowsOfAnyLengthMatchGluWithTightRows)
{
    // 3 x 3 at 24 bits (rows of 9 bytes) scaled to 2 x 2 (rows of 6 bytes).
    const std::vector<BYTE> pixels = Pattern(27);
    std::vector<BYTE> expected(12);
    // gluScaleImage obeys the pixel store settings for input and output alike; by default it would
    // take the 9-byte rows to be 12 apart. They are restored before Upload, which therefore has to
    // arrange tight rows itself.
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // GL_RGB serves for blue-green-red bytes here, since each channel is scaled separately and
    // keeps its place.
    gluScaleImage(GL_RGB, 3, 3, GL_UNSIGNED_BYTE, pixels.data(), 2, 2, GL_UNSIGNED_BYTE, expected.data());
    glPopClientAttrib();

    name = TextureLoader::Upload(3, 3, 24, pixels.data(), nullptr);
    ASSERT_NE(name, 0u);
    EXPECT_EQ(BoundTexture(GL_BGR_EXT, 3), expected);
}

TEST_F(TextureUploadTest, PixelStoreAlignmentIsPutBack)
{
    // Two different values, neither the initial 4 nor the tight 1, so swapping them or resetting
    // to a fixed value is caught. The 3 x 3 image also sends the upload through scaling.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 8);
    glPixelStorei(GL_PACK_ALIGNMENT, 2);
    const std::vector<BYTE> pixels = Pattern(3 * 3 * 3);
    name = TextureLoader::Upload(3, 3, 24, pixels.data(), nullptr);
    GLint unpack = 0, pack = 0;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &unpack);
    glGetIntegerv(GL_PACK_ALIGNMENT, &pack);
    EXPECT_EQ(unpack, 8);
    EXPECT_EQ(pack, 2);
    // The checks above are EXPECT, so this return to OpenGL's initial values runs even if they
    // fail.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
}

TEST_F(TextureUploadTest, PaletteIsExpandedToBlueGreenRedAndUnknownIndicesAreBlack)
{
    const std::vector<BYTE> indices = {0, 1, 2, 5};
    const std::vector<BYTE> palette = {10, 20, 30, 99, 40, 50, 60, 99, 70, 80, 90, 99}; // three entries
    // The last argument counts entries, not bytes. Index 5 would lie at byte 20 of a 12-byte
    // palette and must become black; the 99s are reserved bytes and must not turn up in the
    // texture.
    name = TextureLoader::Upload(2, 2, 8, indices.data(), palette.data(), 3);
    ASSERT_NE(name, 0u);
    EXPECT_EQ(BoundTextureSize().internalFormat, GL_RGB);
    EXPECT_EQ(BoundTexture(GL_BGR_EXT, 3), (std::vector<BYTE>{10, 20, 30, 40, 50, 60, 70, 80, 90, 0, 0, 0}));
}

TEST_F(TextureUploadTest, EightBitsWithoutPaletteAreGreyLevels)
{
    const std::vector<BYTE> grey = {0, 60, 128, 255};
    name = TextureLoader::Upload(2, 2, 8, grey.data(), nullptr);
    ASSERT_NE(name, 0u);
    // A luminance texture would read back as level, 0, 0, so three equal channels show that the
    // greys were stored as colours.
    EXPECT_EQ(BoundTexture(GL_RGB, 3), (std::vector<BYTE>{0, 0, 0, 60, 60, 60, 128, 128, 128, 255, 255, 255}));
}

TEST_F(TextureUploadTest, ThirtyTwoBitsKeepTheirAlpha)
{
    const std::vector<BYTE> bgra = {1, 2, 3, 4, 5, 6, 7, 8};
    name = TextureLoader::Upload(2, 1, 32, bgra.data(), nullptr);
    ASSERT_NE(name, 0u);
    EXPECT_EQ(BoundTextureSize().internalFormat, GL_RGBA);
    // Read in the order it was supplied, so the alphas 4 and 8 must return in every fourth byte.
    EXPECT_EQ(BoundTexture(GL_BGRA_EXT, 4), bgra);
}

TEST_F(TextureUploadTest, RefusedImagesLeaveNoTexture)
{
    // 64 bytes cover 4 x 4 pixels at up to 32 bits.
    const std::vector<BYTE> pixels = Pattern(64);
    const struct {
        const char* what;
        LONG width, height;
        DWORD bitsPerPixel;
    } cases[] = {{"16 bits", 4, 4, 16}, {"4 bits", 4, 4, 4}, {"zero width", 0, 4, 24}, {"negative height", 4, -4, 24}};
    for (const auto& c : cases) {
        // Unbound beforehand, so a 0 afterwards shows that the refusal left nothing bound. The -1
        // below keeps a failed query from passing as 0.
        glBindTexture(GL_TEXTURE_2D, 0);
        EXPECT_EQ(TextureLoader::Upload(c.width, c.height, c.bitsPerPixel, pixels.data(), nullptr), 0u) << c.what;
        GLint bound = -1;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        EXPECT_EQ(bound, 0) << c.what;
    }
}

TEST_F(TextureUploadTest, DeleteTexture)
{
    GLuint none = 0;
    ondo::DeleteTexture(none);
    EXPECT_EQ(none, 0u);

    // OpenGL ignores names that belong to no texture; the variable is cleared all the same.
    GLuint notATexture = 4242;
    ondo::DeleteTexture(notATexture);
    EXPECT_EQ(notATexture, 0u);

    const std::vector<BYTE> pixels = Pattern(12);
    GLuint texture = TextureLoader::Upload(2, 2, 24, pixels.data(), nullptr);
    ASSERT_TRUE(glIsTexture(texture));
    // DeleteTexture clears the variable it is given, and glIsTexture(0) is false in any case, so
    // the old name is kept to ask about.
    const GLuint kept = texture;
    ondo::DeleteTexture(texture);
    EXPECT_EQ(texture, 0u);
    EXPECT_FALSE(glIsTexture(kept));
}

// Gives the loading tests a suite of their own with the same context, name and cleanup.
class TextureLoadTest : public TextureUploadTest { };

std::string TempPath(const char* name) { return (std::filesystem::temp_directory_path() / name).string(); }

TEST_F(TextureLoadTest, LoadsFromAFile)
{
    formats::PcxImage image;
    image.width = 4;
    image.height = 2;
    image.pixels = {0, 1, 2, 3, 3, 2, 1, 0};
    image.palette.assign(768, 0);
    // Only red is set, so indices 0 to 3 become reds 0, 60, 120 and 180. A red and blue mix-up
    // would move them to the third byte of each pixel.
    for (int i = 0; i < 4; ++i)
        image.palette[3 * i] = static_cast<uint8_t>(60 * i); // red
    const std::string path = TempPath("ondo_texture_load.pcx");
    ASSERT_TRUE(formats::WriteFileBytes(path, formats::WritePcx(image)));

    ondo::PcxLoader loader;
    name = loader.LoadFromFile(path.c_str());
    // Removed before the first check, so a failed load leaves no file behind.
    std::remove(path.c_str());
    ASSERT_NE(name, 0u);
    EXPECT_EQ(BoundTexture(GL_RGB, 3),
              (std::vector<BYTE>{0, 0, 0, 60, 0, 0, 120, 0, 0, 180, 0, 0, 180, 0, 0, 120, 0, 0, 60, 0, 0, 0, 0, 0}));
}

TEST_F(TextureLoadTest, LoadsFromAnyStream)
{
    formats::BmpImage image;
    image.width = 4; // rows of 12 bytes, so stored rows need no padding
    image.height = 2;
    image.pixels = Pattern(24);
    // The picture is 4 x 2, both powers of two, so it goes up unscaled and can be compared byte
    // for byte.
    testsupport::MemoryStream stream(formats::WriteBmp(image));
    ondo::BmpLoader loader;
    name = loader.LoadFromStream(stream);
    ASSERT_NE(name, 0u);
    EXPECT_EQ(BoundTexture(GL_BGR_EXT, 3), image.pixels);
}

TEST_F(TextureLoadTest, LoadsFromAResourceById)
{
    ondo::PcxLoader loader;
    // Relies on a resource of type PCX with id 300 in the test program.
    name = loader.LoadFromResource(300, "PCX");
    ASSERT_NE(name, 0u);
    const TextureSize size = BoundTextureSize(); // 14 x 7 comes down to 8 x 4
    EXPECT_EQ(size.width, 8);
    EXPECT_EQ(size.height, 4);
}

TEST_F(TextureLoadTest, SixteenBitBitmapDecodesButIsRefused)
{
    formats::BmpImage image;
    image.width = 2;
    image.height = 2;
    image.bitCount = 16;
    image.pixels = Pattern(8);
    testsupport::MemoryStream stream(formats::WriteBmp(image));
    ondo::BmpLoader loader;
    // The loader passes on the 0 that Upload gives for 16 bits per pixel.
    EXPECT_EQ(loader.LoadFromStream(stream), 0u);
}

TEST_F(TextureLoadTest, MissingSourcesYieldZeroWithoutTouchingOpenGL)
{
    glBindTexture(GL_TEXTURE_2D, 0);
    ondo::PcxLoader loader;
    EXPECT_EQ(loader.LoadFromFile(TempPath("ondo_no_such_file.pcx").c_str()), 0u);
    // Both ways of naming a resource are tried, by number and by string.
    EXPECT_EQ(loader.LoadFromResource(31999, "PCX"), 0u);
    EXPECT_EQ(loader.LoadFromResource("NO_SUCH_IMAGE", "PCX"), 0u);
    GLint bound = -1;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(bound, 0);
}

TEST_F(TextureLoadTest, DecodeFailureYieldsZero)
{
    // 200 bytes are more than the 128-byte header, so the refusal comes from the contents, whose
    // first byte is 0 instead of 10, and not from the length.
    testsupport::MemoryStream stream(std::vector<BYTE>(200, 0));
    ondo::PcxLoader loader;
    EXPECT_EQ(loader.LoadFromStream(stream), 0u);
}

} // namespace
