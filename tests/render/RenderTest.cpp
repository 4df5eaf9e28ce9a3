// The render job's pictures, drawn off-screen from box models: the still on
// its floor, the transparent background, the fitted camera on tiny and huge
// models, the contact sheet's grid and labels, the animation's pictures, and
// the inputs it refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "render/ContextChoice.h"
#include "render/RenderJob.h"
#include "tests/viewer/Fixtures.h"

namespace {

// The rectangle of pixels whose alpha is not 0.
struct Covered {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1, count = 0;
};

Covered CoveredArea(const Picture& picture)
{
    Covered area;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            if (picture.At(x, y)[3] == 0)
                continue;
            area.left = std::min(area.left, x);
            area.right = std::max(area.right, x);
            area.top = std::min(area.top, y);
            area.bottom = std::max(area.bottom, y);
            ++area.count;
        }
    }
    return area;
}

int Brightness(const unsigned char* pixel) { return pixel[0] + pixel[1] + pixel[2]; }

class RenderTest : public ::testing::Test {
protected:
    fixtures::TempDir files;
    const fixtures::Box column = {{-0.25f, -0.7f, -0.25f}, {0.25f, 0.8f, 0.25f}};

    std::string BoxFile(const fixtures::Box& box, const std::vector<std::string>& names,
                        const std::string& file = "box.md2")
    {
        return files.Write(file, formats::WriteMD2(fixtures::BoxModel(box, names)));
    }
    std::string Column() { return BoxFile(column, {"pose1", "pose2"}, "column.md2"); }

    Picture Still(const RenderRequest& request)
    {
        RenderJob job(request);
        std::string error;
        Picture picture;
        EXPECT_TRUE(job.Prepare(error)) << error;
        EXPECT_TRUE(job.DrawStill(picture, error)) << error;
        return picture;
    }
};

TEST_F(RenderTest, StillShowsTheModelOnTheFloorAtTheViewersSize)
{
    RenderRequest request;
    request.model = Column();
    const Picture picture = Still(request);
    ASSERT_EQ(defaultPictureWidth, picture.width);
    ASSERT_EQ(defaultPictureHeight, picture.height);
    EXPECT_GT(Brightness(picture.At(picture.width / 2, picture.height / 2)), 200) << "the lit white column";
    EXPECT_EQ(0, Brightness(picture.At(5, 5))) << "the black background";
    EXPECT_GT(Brightness(picture.At(30, picture.height - 10)), 30) << "the floor in front";

    request.view.floorOn = 0;
    EXPECT_EQ(0, Brightness(Still(request).At(30, picture.height - 10))) << "--no-floor";
}

// A model without a skin is drawn in a light grey, which the lights shade as
// they shade a white skin: a little darker than it, in every channel.
TEST_F(RenderTest, ModelWithoutSkinIsLightGrey)
{
    RenderRequest request;
    request.model = Column();
    const Picture untextured = Still(request);
    const unsigned char* grey = untextured.At(untextured.width / 2, untextured.height / 2);
    request.skin = files.Write("white.pcx", fixtures::FlatPcx(255, 255, 255));
    const Picture skinned = Still(request);
    const unsigned char* white = skinned.At(skinned.width / 2, skinned.height / 2);
    for (int channel = 0; channel < 3; ++channel) {
        EXPECT_GT(grey[channel], white[channel] * 0.65) << "channel " << channel << ": a light grey";
        EXPECT_LT(grey[channel], white[channel] * 0.85) << "channel " << channel << ": not white";
    }
}

// --skin-index takes the skin at its place in the model's skin list: the
// skin beside it by its base name, then the others named after it.
TEST_F(RenderTest, SkinIndexPicksTheSkinOfTheList)
{
    RenderRequest request;
    request.model = Column();
    files.Write("column.pcx", fixtures::FlatPcx(255, 0, 0));
    files.Write("column_green.pcx", fixtures::FlatPcx(0, 255, 0));
    const struct {
        int index;
        int strongest; // the channel of the skin's colour
    } cases[] = {{-1, 0}, {0, 0}, {1, 1}};
    for (const auto& c : cases) {
        request.skinIndex = c.index;
        const Picture picture = Still(request);
        const unsigned char* middle = picture.At(picture.width / 2, picture.height / 2);
        EXPECT_GT(middle[c.strongest], 2 * middle[1 - c.strongest]) << "skin index " << c.index;
    }

    request.skinIndex = 2;
    std::string error;
    EXPECT_EQ(1, RunRender(request, error));
    EXPECT_NE(std::string::npos, error.find("column.md2: no skin 2 (skins 0 to 1)")) << error;
    request.model = BoxFile(column, {"pose1"}, "bare.md2");
    request.skinIndex = 0;
    EXPECT_EQ(1, RunRender(request, error));
    EXPECT_NE(std::string::npos, error.find("bare.md2: no skin 0 (the model has no skins)")) << error;
}

TEST_F(RenderTest, StillShowsTheFirstFrameOfTheFirstSequenceByDefault)
{
    RenderRequest request;
    // Frames named by digits alone belong to no sequence: the first sequence starts at frame 2.
    request.model = BoxFile(column, {"1", "2", "walk1", "walk2", "run1"});
    const struct {
        int frame;
        const char* sequence;
        uint32_t shown;
    } cases[] = {{-1, "", 2}, {0, "", 0}, {-1, "run", 4}, {3, "", 3}};
    for (const auto& c : cases) {
        request.frame = c.frame;
        request.sequence = c.sequence;
        RenderJob job(request);
        std::string error;
        ASSERT_TRUE(job.Prepare(error)) << error;
        EXPECT_EQ(c.shown, job.Runs().front().frames.front()) << "frame " << c.frame << ", sequence " << c.sequence;
    }
}

TEST_F(RenderTest, TransparentLeavesAlphaZeroOutsideTheModel)
{
    RenderRequest request;
    request.model = Column();
    request.transparent = true;
    const Picture picture = Still(request);
    const Covered area = CoveredArea(picture);
    ASSERT_GT(area.count, 5000);
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const unsigned char* pixel = picture.At(x, y);
            ASSERT_TRUE(pixel[3] == 0 || pixel[3] == 255) << x << ", " << y << ": alpha " << int(pixel[3]);
            if (pixel[3] == 0) {
                ASSERT_EQ(0, Brightness(pixel)) << x << ", " << y << ": nothing drawn where alpha is 0";
            }
        }
    }
    // Only the column: no floor in front of it, no reflection under it.
    const int columnWidth = area.right - area.left + 1;
    EXPECT_LT(columnWidth, picture.width / 3);
    EXPECT_EQ(0, picture.At(30, picture.height - 10)[3]);
}

TEST_F(RenderTest, FitFramesTinyAndHugeModelsInTheMiddleOfThePicture)
{
    const struct {
        const char* what;
        fixtures::Box box;
        float yaw, pitch;
        int width, height;
    } cases[] = {
        {"tiny", {{-0.001f, -0.002f, -0.001f}, {0.001f, 0.002f, 0.001f}}, -90.0f, 0.0f, 346, 477},
        {"huge", {{-40.0f, -300.0f, -40.0f}, {40.0f, 300.0f, 40.0f}}, -90.0f, 0.0f, 346, 477},
        {"wide and off-centre", {{20.0f, 5.0f, -3.0f}, {120.0f, 15.0f, 3.0f}}, -62.0f, 8.0f, 256, 256},
        {"from above", {{-0.3f, 0.0f, -0.3f}, {0.3f, 0.1f, 0.3f}}, 0.0f, 60.0f, 200, 120},
    };
    for (const auto& c : cases) {
        RenderRequest request;
        request.model = BoxFile(c.box, {"only1"});
        request.fit = true;
        request.transparent = true;
        request.width = c.width;
        request.height = c.height;
        request.view.cameraYaw = c.yaw;
        request.view.cameraPitch = c.pitch;
        const Picture picture = Still(request);
        const Covered area = CoveredArea(picture);
        ASSERT_GT(area.count, 100) << c.what << ": the model is in the picture";
        // The middle 90 %: 5 % of each side left free, a pixel for the rasteriser's rounding.
        const double freeX = 0.05 * c.width - 1, freeY = 0.05 * c.height - 1;
        EXPECT_GE(area.left, freeX) << c.what;
        EXPECT_LE(area.right, c.width - 1 - freeX) << c.what;
        EXPECT_GE(area.top, freeY) << c.what;
        EXPECT_LE(area.bottom, c.height - 1 - freeY) << c.what;
        // And it fills the picture one way or the other.
        const double filled =
            std::max((area.right - area.left + 1) / double(c.width), (area.bottom - area.top + 1) / double(c.height));
        EXPECT_GT(filled, 0.75) << c.what;
    }
}

TEST_F(RenderTest, SheetHasOneRowPerSequenceAndLabelsUnderEachCell)
{
    RenderRequest request;
    request.model = BoxFile(column, fixtures::FrameNames({{"stand", 3}, {"run", 5}, {"jump", 2}}));
    request.kind = RenderKind::Sheet;
    RenderJob job(request);
    std::string error;
    ASSERT_TRUE(job.Prepare(error)) << error;
    Picture sheet;
    ASSERT_TRUE(job.DrawSheet(sheet, error)) << error;
    const int cellHeight = defaultCellHeight + sheetLabelHeight;
    EXPECT_EQ(5 * defaultCellWidth, sheet.width) << "as many columns as the longest sequence";
    EXPECT_EQ(3 * cellHeight, sheet.height) << "a row per sequence";

    auto labelInk = [&](int cellColumn, int row) {
        int ink = 0;
        for (int y = row * cellHeight + defaultCellHeight; y < (row + 1) * cellHeight; ++y)
            for (int x = cellColumn * defaultCellWidth; x < (cellColumn + 1) * defaultCellWidth; ++x)
                ink += Brightness(sheet.At(x, y)) > 600;
        return ink;
    };
    auto cellLit = [&](int cellColumn, int row) {
        return Brightness(sheet.At(cellColumn * defaultCellWidth + defaultCellWidth / 2,
                                   row * cellHeight + defaultCellHeight / 2)) > 200;
    };
    EXPECT_GT(labelInk(0, 0), 20) << "stand1";
    EXPECT_GT(labelInk(4, 1), 20) << "run5";
    EXPECT_EQ(0, labelInk(3, 0)) << "stand has three frames";
    EXPECT_EQ(0, labelInk(2, 2)) << "jump has two";
    EXPECT_TRUE(cellLit(2, 0));
    EXPECT_TRUE(cellLit(4, 1));
    EXPECT_FALSE(cellLit(2, 2));
}

TEST_F(RenderTest, AnimationShowsEachFrameOrItsBlendsAtTheRate)
{
    // A box that rises by a tenth each frame: the pictures differ frame to frame.
    formats::MD2File model = fixtures::BoxModel(column, fixtures::FrameNames({{"walk", 4}, {"wave", 3}}));
    RenderRequest request;
    request.model = files.Write("walk.md2", formats::WriteMD2(model));
    request.kind = RenderKind::Animation;
    request.sequence = "walk";
    request.width = 64;
    request.height = 80;
    const struct {
        bool interpolate;
        float fps;
        size_t pictures;
        int milliseconds;
    } cases[] = {{false, 10, 4, 100},   {true, 10, 20, 20},     {false, 25, 4, 40},
                 {true, 25, 8, 20},     {true, 100, 4, 10},     {false, 12.5f, 4, 80},
                 {true, 12.5f, 16, 20}, {false, 0.5f, 4, 2000}, {true, 7.5f, 28, 19}};
    for (const auto& c : cases) {
        request.interpolate = c.interpolate;
        request.fps = c.fps;
        RenderJob job(request);
        std::string error;
        ASSERT_TRUE(job.Prepare(error)) << error;
        size_t pictures = 0;
        ASSERT_TRUE(job.DrawAnimation(
            [&](const Picture& picture) {
                EXPECT_EQ(64, picture.width);
                ++pictures;
                return true;
            },
            error));
        EXPECT_EQ(c.pictures, pictures) << "fps " << c.fps << ", interpolate " << c.interpolate;
        EXPECT_EQ(c.milliseconds, job.AnimationMilliseconds()) << "fps " << c.fps;
    }
}

// A sequence by its name first, as before; else an animation of the model:
// a Quake II variant, or one of the table beside it.
TEST_F(RenderTest, SequenceTakesAnAnimationsName)
{
    const std::string model = BoxFile(column, {"pain101", "pain102", "pain201", "pain202", "pain203"}, "tris.md2");
    const struct {
        std::string sequence;
        std::vector<uint32_t> frames;
    } cases[] = {{"pain", {0, 1, 2, 3, 4}}, {"PAIN2", {2, 3, 4}}, {"pain1", {0, 1}}};
    for (const auto& c : cases) {
        RenderRequest request;
        request.model = model;
        request.sequence = c.sequence;
        request.kind = RenderKind::Animation;
        RenderJob job(request);
        std::string error;
        ASSERT_TRUE(job.Prepare(error)) << c.sequence << ": " << error;
        ASSERT_EQ(job.Runs().size(), 1u);
        EXPECT_EQ(job.Runs()[0].frames, c.frames) << c.sequence;
    }
    files.Write("tris.anm", {'h', 'i', 't', ' ', '3', ' ', '4', '\n'});
    RenderRequest request;
    request.model = model;
    request.sequence = "hit";
    request.kind = RenderKind::Animation;
    RenderJob job(request);
    std::string error;
    ASSERT_TRUE(job.Prepare(error)) << error;
    EXPECT_EQ(job.Runs()[0].frames, std::vector<uint32_t>({3, 4}));
}

TEST_F(RenderTest, RefusedInputsNameTheFileAndWriteNothing)
{
    const std::string model = Column();
    const std::string output = files.Path("out.png");
    const struct {
        const char* what;
        std::string model, skin, sequence;
        int frame;
        std::string named;
    } cases[] = {
        {"missing model", files.Path("none.md2"), "", "", -1,
         "none.md2: not an MD2 model that loads: the file does not open: no such file"},
        {"not a model", files.Write("text.md2", {'I', 'D', 'P', '2', 9}), "", "", -1, "text.md2"},
        {"frame beyond", model, "", "", 2, "no frame 2"},
        {"no such sequence", model, "", "walk", -1, "no sequence named \"walk\" (its sequences: pose)"},
        {"skin of no format", model, files.Write("skin.txt", {'x'}), "", -1, "skin.txt"},
    };
    for (const auto& c : cases) {
        RenderRequest request;
        request.model = c.model;
        request.skin = c.skin;
        request.sequence = c.sequence;
        request.frame = c.frame;
        request.output = output;
        std::string error;
        EXPECT_EQ(1, RunRender(request, error)) << c.what;
        EXPECT_NE(std::string::npos, error.find(c.named)) << c.what << ": " << error;
        EXPECT_FALSE(std::ifstream(output).good()) << c.what;
        for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(output).parent_path()))
            EXPECT_NE(entry.path().filename().string().rfind(".out.png.", 0), 0u) << c.what << ": " << entry.path();
    }
}

// The thumbnailer is handed its output by the file manager: one that is its
// input, by its name or through a link, is refused and left as it is.
TEST_F(RenderTest, AnOutputThatIsTheModelIsNotWrittenOver)
{
    const std::string model = Column();
    std::ifstream original(model, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(original)), std::istreambuf_iterator<char>());
    const std::string link = files.Path("link.png");
    std::error_code linkFailure;
    std::filesystem::create_symlink(model, link, linkFailure);
    for (const std::string& output : {model, link}) {
        if (output == link && linkFailure)
            continue; // Windows without the right to make links
        RenderRequest request;
        request.model = model;
        request.output = output;
        std::string error;
        EXPECT_EQ(1, RunRender(request, error)) << output;
        EXPECT_NE(std::string::npos, error.find(output + ": is the model")) << error;
        std::ifstream after(model, std::ios::binary);
        EXPECT_EQ(std::string((std::istreambuf_iterator<char>(after)), std::istreambuf_iterator<char>()), bytes);
    }
}

// A thumbnail of a light model starts soonest on softpipe; heavier ones go to
// llvmpipe, on every core from many triangles; other pictures keep their use.
TEST(ContextChoiceTest, RasteriserFollowsTheTriangles)
{
    const struct {
        ContextUse requested;
        uint64_t triangles;
        ContextUse chosen;
    } cases[] = {
        {ContextUse::OneSmallPicture, 588, ContextUse::OneSmallPicture},
        {ContextUse::OneSmallPicture, kLightModelTriangles, ContextUse::OneSmallPicture},
        {ContextUse::OneSmallPicture, kLightModelTriangles + 1, ContextUse::Drawing},
        {ContextUse::OneSmallPicture, kManyTriangles, ContextUse::ManyTriangles},
        {ContextUse::Drawing, 588, ContextUse::Drawing},
        {ContextUse::Drawing, kManyTriangles, ContextUse::ManyTriangles},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.chosen, ContextForWork(c.requested, c.triangles)) << c.triangles << " triangles";
}

// A thumbnail of more triangles than it should draw is refused before any
// context is made, naming the count and the limit; a picture is drawn.
TEST_F(RenderTest, ThumbnailOfTooManyTrianglesIsRefused)
{
    formats::MD2File heavy = fixtures::BoxModel(column, {"pose1"});
    const std::vector<formats::MD2FileTriangle> box = heavy.triangles;
    heavy.glCommands.clear();
    while (heavy.triangles.size() <= kMostThumbnailTriangles)
        heavy.triangles.insert(heavy.triangles.end(), box.begin(), box.end());
    const std::string path = files.Write("heavy.md2", formats::WriteMD2(heavy));
    const std::string count = std::to_string(heavy.triangles.size());

    RenderRequest request;
    request.model = path;
    request.width = request.height = 64;
    request.contextUse = ContextUse::OneSmallPicture;
    RenderJob thumbnail(request);
    std::string error;
    EXPECT_FALSE(thumbnail.Prepare(error));
    EXPECT_EQ(path + ": " + count + " triangles: more than the 2000000 a thumbnail draws", error);

    request.contextUse = ContextUse::Drawing;
    RenderJob picture(request);
    EXPECT_TRUE(picture.Prepare(error)) << error;
}

TEST_F(RenderTest, AModelOfAnotherVersionIsDrawnWithAWarning)
{
    formats::Bytes bytes = formats::WriteMD2(fixtures::BoxModel(column, {"pose1"}));
    bytes[formats::kMD2Version] = 7;
    RenderRequest request;
    request.model = files.Write("seven.md2", bytes);
    request.output = files.Path("seven.png");
    std::string error;
    std::vector<std::string> warnings;
    EXPECT_EQ(0, RunRender(request, error, &warnings)) << error;
    EXPECT_EQ(warnings, std::vector<std::string>{request.model + ": version 7, not 8: read as version 8"});
}

} // namespace
