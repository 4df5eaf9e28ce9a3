// Save picture (F12) end to end: the key writes a PNG of the client area as
// drawn, without the overlay, named after the model, the sequence and the
// frame, never over an earlier picture; the overlay says where for three
// seconds, and a failure says so instead.
#include "tests/viewer/ViewerHarness.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "ondo/streams/FileStream.h"
#include "ondo/textures/ImageFiles.h"
#include "viewer/PictureFile.h"
#include "viewer/resources/resource.h"

#ifndef _WIN32
#include <csignal>
#include <sys/resource.h>
#endif

namespace fs = std::filesystem;

namespace {

const char savedPrefix[] = "Saved ";

// The PNG's pixels, as the harness's pictures hold them.
bool DecodePng(const std::string& path, Picture& picture)
{
    ondo::FileStream stream;
    ondo::TextureLoaderPtr decoder = ondo::CreateLoaderForPath(path.c_str());
    ondo::DecodedImage image;
    if (!decoder || !stream.Open(path.c_str()) || !decoder->DecodeImage(stream, image) || image.bitsPerPixel != 24)
        return false;
    picture.width = image.size.width;
    picture.height = image.size.height;
    picture.rgb.assign(image.pixels.size(), 0);
    const size_t row = static_cast<size_t>(picture.width) * 3;
    for (int y = 0; y < picture.height; ++y) {
        const BYTE* from = &image.pixels[static_cast<size_t>(y) * row];
        unsigned char* to = &picture.rgb[static_cast<size_t>(picture.height - 1 - y) * row];
        for (size_t i = 0; i < row; i += 3) {
            to[i] = from[i + 2];
            to[i + 1] = from[i + 1];
            to[i + 2] = from[i];
        }
    }
    return true;
}

class SavePictureTest : public ViewerTest {
protected:
    std::string folder;
    std::vector<std::string> saved;
    fs::path own; // the test's own Pictures folder, on Linux

    void SetUp() override
    {
#ifndef _WIN32
        // The layer's Pictures folder follows XDG_PICTURES_DIR: a folder of the test's own.
        own = fs::temp_directory_path() /
              (std::string("md2stage_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(own);
        fs::create_directories(own);
        setenv("XDG_PICTURES_DIR", own.string().c_str(), 1);
#endif
        folder = PicturesFolder();
        ASSERT_FALSE(folder.empty());
        ASSERT_TRUE(Start());
        // A still scene with the overlay's texts written.
        app->Update();
        Command(IDM_PAUSE);
    }
    void TearDown() override
    {
        for (const std::string& path : saved)
            DeleteFileA(path.c_str());
#ifndef _WIN32
        fs::remove_all(own);
        unsetenv("XDG_PICTURES_DIR");
#endif
        ViewerTest::TearDown();
    }

    // Presses F12; the path the notice names, empty when it names none.
    std::string SaveWithKey()
    {
        Key(VK_F12);
        const std::string& notice = app->pictureNotice;
        if (notice.compare(0, sizeof savedPrefix - 1, savedPrefix) != 0)
            return std::string();
        saved.push_back(notice.substr(sizeof savedPrefix - 1));
        return saved.back();
    }

    // Pixels of the bottom rows where the notice is, brighter than the scene there.
    int NoticePixels(const Picture& shown, const Picture& scene)
    {
        int count = 0;
        for (int y = shown.height - 20; y < shown.height; ++y)
            for (int x = 0; x < shown.width / 2; ++x)
                if (shown.At(x, y)[0] > scene.At(x, y)[0] + 60)
                    ++count;
        return count;
    }
};

TEST_F(SavePictureTest, F12SavesTheClientAreaWithoutTheOverlay)
{
    Command(IDM_ANIMINFO); // overlay off: the scene alone
    const Picture scene = RenderPicture();
    Command(IDM_ANIMINFO); // overlay on again

    const std::string path = SaveWithKey();
    ASSERT_FALSE(path.empty()) << app->pictureNotice;
    char expected[64];
    snprintf(expected, sizeof expected, "md2-all-%03u.png", static_cast<unsigned>(app->modelAnim.GetCurrentFrame()));
    EXPECT_EQ(fs::path(path).filename().string(), expected);
    EXPECT_EQ(fs::path(path).parent_path(), fs::path(folder));

    Picture png;
    ASSERT_TRUE(DecodePng(path, png)) << path;
    ASSERT_EQ(png.width, scene.width);
    ASSERT_EQ(png.height, scene.height);
    // Top-down rows: the model stands in the middle, the floor below it, the
    // same pixels as the frame drawn, and no overlay text over them.
    EXPECT_EQ(png.CountDifferent(scene, 0), 0);
    EXPECT_GT(png.CountDifferent(Picture{png.width, png.height, std::vector<unsigned char>(png.rgb.size(), 0)}, 8),
              png.width * png.height / 4);

    // The frame shows the overlay and the notice; the picture had neither.
    const Picture shown = RenderPicture();
    EXPECT_TRUE(app->PictureNoticeShown());
    EXPECT_GT(NoticePixels(shown, scene), 50);
    EXPECT_GT(shown.CountBrighter(0, 0, 150, 60, 200), scene.CountBrighter(0, 0, 150, 60, 200) + 50);
}

TEST_F(SavePictureTest, NoticeGoesAfterThreeSeconds)
{
    Command(IDM_ANIMINFO);
    const Picture scene = RenderPicture();
    ASSERT_FALSE(SaveWithKey().empty()) << app->pictureNotice;
    app->pictureNoticeShownAt -= 2900;
    EXPECT_GT(NoticePixels(RenderPicture(), scene), 50);
    app->pictureNoticeShownAt -= 200;
    EXPECT_FALSE(app->PictureNoticeShown());
    EXPECT_EQ(RenderPicture().CountDifferent(scene, 0), 0);
}

TEST_F(SavePictureTest, SecondPictureOfTheSameFrameTakesTheNextName)
{
    const std::string first = SaveWithKey();
    const std::string second = SaveWithKey();
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty()) << app->pictureNotice;
    const std::string stem = fs::path(first).stem().string();
    EXPECT_EQ(fs::path(second).filename().string(), stem + "-2.png");
    Picture one, two;
    ASSERT_TRUE(DecodePng(first, one));
    ASSERT_TRUE(DecodePng(second, two));
    EXPECT_EQ(one.CountDifferent(two, 0), 0);
}

#ifndef _WIN32
// A folder that takes no files: the notice says so, and nothing is written.
TEST_F(SavePictureTest, UnwritableFolderIsSaidInTheNotice)
{
    setenv("XDG_PICTURES_DIR", "/proc", 1);
    EXPECT_TRUE(SaveWithKey().empty());
    EXPECT_EQ(app->pictureNotice.rfind("Picture not saved in /proc: ", 0), 0u) << app->pictureNotice;
    EXPECT_TRUE(app->PictureNoticeShown());
}

// A disk that fills up halfway (a file size limit stands in for it) leaves
// no half picture behind.
TEST_F(SavePictureTest, WriteFailingHalfwayLeavesNoFile)
{
    rlimit usual = {};
    getrlimit(RLIMIT_FSIZE, &usual);
    void (*previous)(int) = signal(SIGXFSZ, SIG_IGN);
    rlimit small = usual;
    small.rlim_cur = 64;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const std::string path = SaveWithKey();
    setrlimit(RLIMIT_FSIZE, &usual);
    signal(SIGXFSZ, previous);

    EXPECT_TRUE(path.empty());
    EXPECT_EQ(app->pictureNotice.rfind("Picture not saved in " + folder, 0), 0u) << app->pictureNotice;
    EXPECT_TRUE(fs::is_empty(folder)) << fs::directory_iterator(folder)->path();
}
#endif

} // namespace
