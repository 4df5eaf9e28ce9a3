// The animator's blend is, bit for bit, the plain per-component blend: every
// update of a long run, with the normals blended or (lighting off) left as
// they were, over all frames and over a sequence, and the weapon's animator
// driven through Interpolate with the main model's frame pair.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "ondo/md2/MD2Animator.h"
#include "tests/ondo/md2/reference/RandomModels.h"

namespace {

// The plain reading of Advance and Interpolate, on a copy of the blend.
struct PlainAnimator {
    const ondo::MD2Model* model;
    float position;
    uint32_t first, last;
    std::vector<ondo::MD2Vertex> blend;

    bool Interpolate(uint32_t a, uint32_t b, float t)
    {
        if (a >= model->GetFrameCount() || b >= model->GetFrameCount())
            return false;
        for (size_t i = 0; i < blend.size(); ++i) {
            const ondo::MD2Vertex& from = model->GetFrames()[a].vertices[i];
            const ondo::MD2Vertex& to = model->GetFrames()[b].vertices[i];
            for (int axis = 0; axis < 3; ++axis) {
                if (model->lightingEnabled)
                    blend[i].normal[axis] = from.normal[axis] + t * (to.normal[axis] - from.normal[axis]);
                blend[i].position[axis] = from.position[axis] + t * (to.position[axis] - from.position[axis]);
            }
        }
        position = static_cast<float>(a) + t;
        return true;
    }

    void Advance(float step)
    {
        position = position + step;
        if (static_cast<uint32_t>(position) > last)
            position = static_cast<float>(first);
        const uint32_t a = static_cast<uint32_t>(position);
        const uint32_t b = a + 1 > last ? first : a + 1;
        Interpolate(a, b, position - static_cast<float>(a));
    }
};

PlainAnimator PlainBoundTo(const ondo::MD2Animator& animator)
{
    const ondo::MD2Model& model = *animator.GetModel();
    const size_t vertexCount = static_cast<size_t>(model.header.numVertices);
    PlainAnimator plain = {&model, animator.framePosition, animator.firstFrame, animator.lastFrame,
                           std::vector<ondo::MD2Vertex>(animator.GetBlendFrame().vertices.get(),
                                                        animator.GetBlendFrame().vertices.get() + vertexCount)};
    return plain;
}

::testing::AssertionResult SameBlend(const PlainAnimator& plain, const ondo::MD2Animator& animator)
{
    if (std::memcmp(&plain.position, &animator.framePosition, sizeof(float)) != 0)
        return ::testing::AssertionFailure()
               << "position " << animator.framePosition << ", expected " << plain.position;
    for (size_t i = 0; i < plain.blend.size(); ++i) {
        if (std::memcmp(&plain.blend[i], &animator.GetBlendFrame().vertices[i], sizeof(ondo::MD2Vertex)) != 0)
            return ::testing::AssertionFailure() << "vertex " << i << " at position " << plain.position;
    }
    return ::testing::AssertionSuccess();
}

ondo::MD2Model& Loaded(ondo::MD2Model& model, const formats::MD2File& content)
{
    const formats::Bytes bytes = formats::WriteMD2(content);
    EXPECT_EQ(model.LoadFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size()), 0.03f), 1);
    return model;
}

TEST(AnimatorEquivalenceTest, EveryUpdateBlendsAsThePlainLoop)
{
    // Vertex counts that leave every remainder of the blend's four-float steps.
    for (int vertices : {1, 2, 3, 7, 64, 333}) {
        SCOPED_TRACE(vertices);
        ondo::MD2Model model;
        Loaded(model, refmodels::Random(31 + vertices, 12, vertices, vertices));
        ondo::MD2Animator animator;
        animator.Bind(&model);
        PlainAnimator plain = PlainBoundTo(animator);
        for (int update = 0; update < 400; ++update) {
            // Lighting goes off for a while: the normals must then stay as they were.
            model.SetLighting(update < 150 || update >= 250 ? 1 : 0);
            animator.Advance(0.1f);
            plain.Advance(0.1f);
            ASSERT_TRUE(SameBlend(plain, animator)) << "update " << update;
        }
    }
}

TEST(AnimatorEquivalenceTest, ASequenceAndTheWeaponsBlendAsThePlainLoop)
{
    ondo::MD2Model model, weapon;
    Loaded(model, refmodels::Random(41, 40, 150, 280));
    Loaded(weapon, refmodels::Random(43, 25, 57, 90)); // fewer frames: some pairs fail
    ondo::MD2Animator modelAnim, weaponAnim;
    modelAnim.Bind(&model);
    weaponAnim.Bind(&weapon);
    ASSERT_GT(model.GetSequenceCount(), 1u);
    ASSERT_EQ(modelAnim.SetSequence(1), 1);
    PlainAnimator plainModel = PlainBoundTo(modelAnim);
    PlainAnimator plainWeapon = PlainBoundTo(weaponAnim);
    for (int update = 0; update < 300; ++update) {
        modelAnim.Advance(0.1f);
        plainModel.Advance(0.1f);
        uint32_t frame = 0;
        float fraction = 0.0f;
        modelAnim.GetFrameAndFraction(frame, fraction);
        const uint32_t next = modelAnim.GetNextFrame();
        EXPECT_EQ(weaponAnim.Interpolate(frame, next, fraction) == 1, plainWeapon.Interpolate(frame, next, fraction));
        ASSERT_TRUE(SameBlend(plainModel, modelAnim)) << "model, update " << update;
        ASSERT_TRUE(SameBlend(plainWeapon, weaponAnim)) << "weapon, update " << update;
    }
}

} // namespace
