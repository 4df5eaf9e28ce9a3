// Skins with cut-out texels, drawn off-screen: a card whose skin has its
// left half at alpha 0 beside the same card in the opaque version of the
// skin. The cut-out half leaves the background in the model pass, casts no
// shadow and is not mirrored in the floor; an opaque 32-bit skin draws as
// its 24-bit twin does.
#include <gtest/gtest.h>

#include "render/RenderJob.h"
#include "tests/viewer/Fixtures.h"

namespace {

const int kSkinSide = 4;

// A red 4 × 4 skin, 32-bit unless opaque24; the two left columns (the
// skin's s below one half) at cutOutAlpha, the others at 255.
formats::Bytes RedSkin(int cutOutAlpha, bool opaque24 = false)
{
    formats::TgaImage image;
    image.width = kSkinSide;
    image.height = kSkinSide;
    image.bitsPerPixel = opaque24 ? 24 : 32;
    for (int y = 0; y < kSkinSide; ++y) {
        for (int x = 0; x < kSkinSide; ++x) {
            image.pixels.insert(image.pixels.end(), {220, 40, 30});
            if (!opaque24)
                image.pixels.push_back(static_cast<uint8_t>(x < kSkinSide / 2 ? cutOutAlpha : 255));
        }
    }
    return formats::WriteTga(image);
}

bool Covered(const unsigned char* pixel) { return pixel[3] != 0; }

// Pixels that differ in colour between two pictures of one size.
int DifferingPixels(const Picture& a, const Picture& b)
{
    int count = 0;
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            const unsigned char* p = a.At(x, y);
            const unsigned char* q = b.At(x, y);
            count += p[0] != q[0] || p[1] != q[1] || p[2] != q[2];
        }
    }
    return count;
}

class CutOutSkinTest : public ::testing::Test {
protected:
    fixtures::TempDir files;
    // A card facing the camera, standing on the floor.
    const fixtures::Box card = {{-0.02f, -0.7f, -0.6f}, {0.02f, 0.7f, 0.6f}};
    const std::string model = files.Write("card.md2", formats::WriteMD2(fixtures::CardModel(card, {"still1"})));
    const std::string opaqueSkin = files.Write("opaque.tga", RedSkin(255));
    const std::string cutOutSkin = files.Write("cut-out.tga", RedSkin(0));

    Picture Still(const std::string& skin, const StageView& view, bool transparent = false)
    {
        RenderRequest request;
        request.model = model;
        request.skin = skin;
        request.view = view;
        request.transparent = transparent;
        RenderJob job(request);
        std::string error;
        Picture picture;
        EXPECT_TRUE(job.Prepare(error)) << error;
        EXPECT_TRUE(job.DrawStill(picture, error)) << error;
        return picture;
    }

    // A view from above the floor, which shows the card's shadow and reflection.
    static StageView FromAbove()
    {
        StageView view;
        view.cameraPitch = 30.0f;
        return view;
    }
};

// On a transparent background without the floor, the cut-out half of the
// card is background and the other half is drawn as the opaque skin draws it.
TEST_F(CutOutSkinTest, CutOutTexelsLeaveTheBackground)
{
    StageView view;
    view.floorOn = 0;
    const Picture opaque = Still(opaqueSkin, view, true);
    const Picture cutOut = Still(cutOutSkin, view, true);
    int opaqueCount = 0, cutOutCount = 0, top = opaque.height, bottom = -1;
    for (int y = 0; y < opaque.height; ++y) {
        for (int x = 0; x < opaque.width; ++x) {
            const unsigned char* kept = cutOut.At(x, y);
            const unsigned char* whole = opaque.At(x, y);
            opaqueCount += Covered(whole);
            if (Covered(whole)) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
            if (!Covered(kept))
                continue;
            ++cutOutCount;
            ASSERT_TRUE(Covered(whole)) << x << ", " << y << ": drawn only with the cut-out skin";
            ASSERT_EQ(std::vector<unsigned char>(kept, kept + 4), std::vector<unsigned char>(whole, whole + 4))
                << x << ", " << y;
        }
    }
    ASSERT_GT(opaqueCount, 5000);
    EXPECT_GT(cutOutCount, opaqueCount * 3 / 10);
    EXPECT_LT(cutOutCount, opaqueCount * 7 / 10);
    // The skin's left half is the card's lower half: nothing drawn below its
    // middle, but at its very foot, where the texture repeats and the
    // filtered alpha comes back to half.
    const int middle = (top + bottom) / 2;
    for (int x = 0; x < cutOut.width; ++x) {
        ASSERT_FALSE(Covered(cutOut.At(x, middle + 4))) << x << ": below the card's middle";
        ASSERT_FALSE(Covered(cutOut.At(x, bottom - 2))) << x << ": the card's foot";
    }
}

// The pixels the shadow (or the reflection) changes: the picture with the
// pass beside the one without it. The cut-out half adds none of them. The
// shadow is looked at from high above, where the card hides little of it.
TEST_F(CutOutSkinTest, CutOutTexelsCastNoShadowAndHaveNoReflection)
{
    const struct {
        const char* pass;
        int StageView::*on;
        int StageView::*off;
        float pitch;
    } cases[] = {{"shadow", &StageView::shadow, &StageView::reflection, 80.0f},
                 {"reflection", &StageView::reflection, &StageView::shadow, 30.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pass);
        StageView with;
        with.cameraPitch = c.pitch;
        with.*c.off = 0;
        StageView without = with;
        without.*c.on = 0;
        const int opaque = DifferingPixels(Still(opaqueSkin, with), Still(opaqueSkin, without));
        const int cutOut = DifferingPixels(Still(cutOutSkin, with), Still(cutOutSkin, without));
        // Seen in perspective and cut at the picture's edge, the upper half's
        // part is more than half of the whole.
        ASSERT_GT(opaque, 1000);
        EXPECT_GT(cutOut, opaque / 5);
        EXPECT_LT(cutOut, opaque * 8 / 10);
    }
}

// A skin whose alpha is nowhere under half draws pixel for pixel as its
// 24-bit twin, in every pass; the alpha test starts at half alpha.
TEST_F(CutOutSkinTest, SkinWithoutTexelsUnderHalfAlphaDrawsAsItsOpaqueTwin)
{
    const std::string opaque24 = files.Write("opaque24.tga", RedSkin(255, true));
    const std::string halfAlpha = files.Write("half.tga", RedSkin(128));
    const Picture twin = Still(opaque24, FromAbove());
    EXPECT_EQ(0, DifferingPixels(Still(opaqueSkin, FromAbove()), twin)) << "alpha 255";
    StageView noReflection = FromAbove();
    noReflection.reflection = 0; // the reflection blends with the skin's alpha
    const Picture half = Still(halfAlpha, noReflection);
    EXPECT_EQ(0, DifferingPixels(half, Still(opaque24, noReflection))) << "alpha 128";
    EXPECT_NE(0, DifferingPixels(Still(files.Write("under.tga", RedSkin(127)), noReflection), half))
        << "alpha 127 is cut out";
}

} // namespace
