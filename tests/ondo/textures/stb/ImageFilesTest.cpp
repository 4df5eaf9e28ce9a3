// The choice of decoder by file ending, shared by every caller.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/MemoryStream.h"
#include "ondo/textures/BmpLoader.h"
#include "ondo/textures/ImageFiles.h"
#include "ondo/textures/PcxLoader.h"
#include "ondo/textures/StbImageLoader.h"

// Checks how a path's ending selects an image format, and the format a loader. The same table of
// endings is also walked row by row, to check lookup by ending and the pattern built from it. The
// cases need no image files, since nothing here is decoded.
const std::vector<unsigned char>& EmbeddedFile(const char* name);

namespace {

using ondo::ImageFormat;

TEST(ImageFilesTest, EndingsNameTheirFormatInAnyCase)
{
    // Only what follows the last dot of the file name counts: "a.b.jpeg" is a JPEG, while
    // "a.pcx.bak", the bare name "pcx" and the dot in the directory of "skins.png/tris" give
    // Unknown. A null path is accepted too.
    const struct {
        const char* path;
        ImageFormat format;
    } cases[] = {
        {"skin.pcx", ImageFormat::Pcx},
        {"models/tank/SKIN.PCX", ImageFormat::Pcx},
        {"a.Bmp", ImageFormat::Bmp},
        {"C:\\skins\\a.png", ImageFormat::Png},
        {"a.TGA", ImageFormat::Tga},
        {"a.jpg", ImageFormat::Jpeg},
        {"a.JpEg", ImageFormat::Jpeg},
        {"a.b.jpeg", ImageFormat::Jpeg},
        {"a.jpe", ImageFormat::Unknown},
        {"a.pcx.bak", ImageFormat::Unknown},
        {"a.wal", ImageFormat::Unknown},
        {"pcx", ImageFormat::Unknown},
        {"skins.png/tris", ImageFormat::Unknown},
        {"", ImageFormat::Unknown},
        {nullptr, ImageFormat::Unknown},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ondo::ImageFormatOfPath(c.path), c.format) << (c.path ? c.path : "null");
}

// A null loader gives false, as dynamic_cast of a null pointer is null, so a missing decoder fails
// the check instead of crashing it.
template <typename Loader>
bool MadeAs(const ondo::TextureLoaderPtr& loader)
{
    return dynamic_cast<const Loader*>(loader.get()) != nullptr;
}

TEST(ImageFilesTest, EachEndingGetsItsDecoderAndOthersNone)
{
    EXPECT_TRUE(MadeAs<ondo::PcxLoader>(ondo::CreateLoaderForPath("a.PCX")));
    EXPECT_TRUE(MadeAs<ondo::BmpLoader>(ondo::CreateLoaderForPath("a.bmp")));
    for (const char* path : {"a.png", "a.tga", "a.jpg", "a.jpeg"})
        EXPECT_TRUE(MadeAs<ondo::StbImageLoader>(ondo::CreateLoaderForPath(path))) << path;
    EXPECT_FALSE(ondo::CreateLoaderForPath("a.gif"));
    EXPECT_FALSE(ondo::CreateLoader(ImageFormat::Unknown));
}

TEST(ImageFilesTest, TheFilterPatternHoldsEveryEndingInOrder)
{
    std::string pattern;
    // The reference matters: the lookup must return the address of this very row, which a copy
    // would not have. An ending listed twice would fail at one of its rows.
    for (const ondo::ImageFileFormat& row : ondo::kImageFileFormats) {
        EXPECT_EQ(ondo::FindImageFileFormat(row.ending), &row) << row.ending;
        // Endings carry their dot, so the pattern grows from "*.pcx" to "*.pcx;*.bmp".
        pattern += (pattern.empty() ? "*" : ";*") + std::string(row.ending);
    }
    EXPECT_EQ(pattern, "*.pcx;*.bmp;*.png;*.tga;*.jpg;*.jpeg");
    EXPECT_EQ(ondo::ImageFilePattern(), pattern);
}

TEST(ImageFilesTest, FormatsHaveNames)
{
    EXPECT_STREQ(ondo::ImageFormatName(ImageFormat::Pcx), "PCX");
    EXPECT_STREQ(ondo::ImageFormatName(ImageFormat::Bmp), "BMP");
    EXPECT_STREQ(ondo::ImageFormatName(ImageFormat::Png), "PNG");
    EXPECT_STREQ(ondo::ImageFormatName(ImageFormat::Tga), "TGA");
    EXPECT_STREQ(ondo::ImageFormatName(ImageFormat::Jpeg), "JPEG");
    // EXPECT_STREQ tells null from "", so Unknown must give an empty string, not a null pointer.
    EXPECT_STREQ(ondo::ImageFormatName(ImageFormat::Unknown), "");
}

} // namespace
