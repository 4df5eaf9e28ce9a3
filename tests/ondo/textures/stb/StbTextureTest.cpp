// PNG, TGA and JPEG files loaded as textures, from a file: each texture must
// hold what the upload makes of the file's stored pixels (data/<file>.rgb).
#include <gtest/gtest.h>

#include "tests/support/GLContext.h"

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "ondo/textures/ImageFiles.h"
#include "tools/formats/Formats.h"

#ifndef GL_BGR_EXT
#define GL_BGR_EXT 0x80E0
#endif

const std::vector<unsigned char>& EmbeddedFile(const char* name);

namespace {

// The bound texture's level 0 as blue, green, red bytes, with its size.
std::vector<BYTE> BoundTexture(GLint& width, GLint& height)
{
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    // Three bytes per pixel with no row padding, so an 8 by 4 texture needs 96 bytes.
    std::vector<BYTE> bytes(static_cast<size_t>(width) * height * 3);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    // At the default alignment of 4, a row whose byte count is no multiple of 4 would be padded
    // and overrun the buffer. The push and pop around it keep the setting from reaching other
    // code.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_BGR_EXT, GL_UNSIGNED_BYTE, bytes.data());
    glPopClientAttrib();
    return bytes;
}

// The stored red, green, blue as the decoded-image layout: one grey byte
// per pixel, or blue, green, red.
std::vector<BYTE> StoredPixels(const std::vector<unsigned char>& rgb, bool grey)
{
    std::vector<BYTE> pixels;
    // Testing p + 2 rather than subtracting from the size keeps empty input from wrapping around,
    // and drops an incomplete last triple.
    for (size_t p = 0; p + 2 < rgb.size(); p += 3) {
        if (grey)
            pixels.push_back(rgb[p]);
        else
            pixels.insert(pixels.end(), {rgb[p + 2], rgb[p + 1], rgb[p]});
    }
    return pixels;
}

class StbTextureTest : public testsupport::GLContextTest {
protected:
    // Runs at the end of each pass of the test as well as from GoogleTest, so it must cope with a
    // file that is already gone; the error_code overload does not throw.
    void TearDown() override
    {
        ondo::DeleteTexture(loaded);
        ondo::DeleteTexture(expected);
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
    }

    std::string WriteFile(const std::string& name)
    {
        static std::atomic<int> counter{0};
        // The counter keeps names apart within the process even if rand repeats, and the name
        // comes last so that the path keeps its extension.
        path = (std::filesystem::temp_directory_path() /
                ("md2stage-images-" + std::to_string(std::rand()) + "-" + std::to_string(counter++) + "-" + name))
                   .string();
        EXPECT_TRUE(formats::WriteFileBytes(path, EmbeddedFile(name.c_str())));
        return path;
    }

    GLuint loaded = 0;
    GLuint expected = 0;
    std::string path;
};

TEST_F(StbTextureTest, ImageFilesBecomeTexturesOfTheirPixels)
{
    const struct {
        const char* file;
        bool grey;
    } cases[] = {{"truecolor.png", false},
                 {"grey.png", true},
                 {"alpha-top-left-rle.pillow.tga", false},
                 {"palette-bottom-left-rle.netpbm.tga", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string file = WriteFile(c.file);
        ondo::TextureLoaderPtr loader = ondo::CreateLoaderForPath(file.c_str());
        ASSERT_TRUE(loader);
        loaded = loader->LoadFromFile(file.c_str());
        ASSERT_NE(loaded, 0u);
        GLint width = 0, height = 0;
        // Reads whatever is bound, so it must follow the load directly, before Upload brings in
        // the second texture.
        const std::vector<BYTE> texture = BoundTexture(width, height);
        // The 14 by 7 picture is stored at 8 by 4, the largest powers of two that fit in it.
        EXPECT_EQ(width, 8);
        EXPECT_EQ(height, 4);

        const std::vector<BYTE> pixels = StoredPixels(EmbeddedFile((std::string(c.file) + ".rgb").c_str()), c.grey);
        // Both textures go through the same scaling, so a difference points to the decoded pixels.
        expected = ondo::TextureLoader::Upload(14, 7, c.grey ? 8 : 24, pixels.data(), nullptr);
        ASSERT_NE(expected, 0u);
        EXPECT_EQ(texture, BoundTexture(width, height));
        // Releases this pass's textures and file before the next pass overwrites the members that
        // name them.
        TearDown();
    }
}

} // namespace
