// Framing the stage: the models scaled to the default model's size, the floor
// under them, the camera fitted, the animators where they were.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "scene/StageFraming.h"
#include "scene/StageLoading.h"
#include "tests/viewer/Fixtures.h"

namespace {

// Builds box-shaped models as MD2 bytes in memory, loads them into a stage and checks what
// FrameStage changes and what it leaves alone. Load fills a model and its animator, and AllBounds
// measures model and weapon together over all their frames once framing is done. The stage carries
// the results: floor height and centre, shadow matrix and rescaled frames, while the returned
// framing holds the scale and camera.
void Load(const fixtures::Box& box, const std::vector<std::string>& frames, ondo::MD2Model& model,
          ondo::MD2Animator& animator)
{
    const formats::Bytes bytes = formats::WriteMD2(fixtures::BoxModel(box, frames));
    ASSERT_TRUE(model.LoadFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size()), sceneModelScale));
    PlayAllFrames(model, animator);
}

Bounds AllBounds(const StageState& stage)
{
    Bounds bounds;
    AddFrameBounds(stage.model, AllFrames(stage.model).frames, bounds);
    AddFrameBounds(stage.weapon, AllFrames(stage.weapon).frames, bounds);
    return bounds;
}

TEST(StageFramingTest, LargeOffCentreModelsComeToTheDefaultSizeOverTheFloor)
{
    const struct {
        const char* what;
        fixtures::Box box;
    } cases[] = {
        {"a tanker", {{60.0f, -10.0f, -40.0f}, {192.0f, 30.0f, 10.0f}}},
        {"a speck", {{-0.004f, 0.001f, -0.002f}, {0.006f, 0.009f, 0.002f}}},
    };
    for (const auto& c : cases) {
        StageState stage;
        Load(c.box, fixtures::FrameNames({{"stand", 3}, {"run", 4}}), stage.model, stage.modelAnim);
        // The weapon begins at the model's largest x and reaches one unit further, so the pair is
        // larger than the model alone. For the speck, x runs from -0.004 to 1.006, and the blade
        // decides the largest extent.
        const fixtures::Box blade = {{c.box.max[0], c.box.min[1], c.box.min[2]},
                                     {c.box.max[0] + 1.0f, c.box.max[1], c.box.max[2]}};
        Load(blade, fixtures::FrameNames({{"stand", 3}, {"run", 4}}), stage.weapon, stage.weaponAnim);
        stage.modelAnim.SetSequence(1);
        stage.modelAnim.SetInterpolate(1);
        // Leaves the animator halfway between frames 4 and 5, away from its starting state, so
        // that a reset during framing would show in the checks below.
        stage.modelAnim.Interpolate(4, 5, 0.5f);

        const StageFraming framing = FrameStage(stage, AllFrames(stage.model).frames, -90.0f, 0.0f, 350.0f / 477.0f);
        const Bounds bounds = AllBounds(stage);
        EXPECT_NEAR(fittedExtent, bounds.LargestExtent(), 1e-4) << c.what;
        // The scale applies to the box's own units: the tanker's lowest y of -10 puts the floor at
        // -10 times the scale.
        EXPECT_NEAR(c.box.min[1] * framing.scale, stage.floorPlane.d, 1e-5) << c.what << ": the floor at the feet";
        float shadow[16];
        // Rebuilt from the final floor height and the stage's light; a matrix kept from before the
        // floor moved would differ.
        Plane(0, 1, 0, stage.floorPlane.d).BuildShadowMatrix(stage.lightPosition, shadow);
        EXPECT_EQ(0, std::memcmp(shadow, stage.shadowMatrix, sizeof shadow)) << c.what << ": the shadow follows";
        EXPECT_NEAR(0.5f * (bounds.min[0] + bounds.max[0]), stage.floorCentre[0], 1e-5) << c.what;
        // floorCentre holds x and z, so its element 1 is compared with axis 2.
        EXPECT_NEAR(0.5f * (bounds.min[2] + bounds.max[2]), stage.floorCentre[1], 1e-5) << c.what;
        // The camera looks at the models from a distance inside the planes.
        EXPECT_GT(framing.camera.distance, sceneNearPlane + 0.8f) << c.what;
        EXPECT_LT(framing.camera.distance + 1.6f, sceneFarPlane) << c.what;
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_GE(framing.camera.target[axis], bounds.min[axis] - 1e-4f) << c.what;
            EXPECT_LE(framing.camera.target[axis], bounds.max[axis] + 1e-4f) << c.what;
        }
        // The animator stays where it was, and shows the scaled frames.
        EXPECT_EQ(1, stage.modelAnim.GetSequenceIndex()) << c.what;
        EXPECT_FLOAT_EQ(4.5f, stage.modelAnim.framePosition) << c.what;
        // At a blend of 0.5 this matches frame 4 only because vertex 0 is expected at the same
        // place in frames 4 and 5. A blend computed before the scaling would keep the old
        // position.
        const ondo::MD2Vertex& blended = stage.modelAnim.GetBlendFrame().vertices[0];
        const ondo::MD2Vertex& framed = stage.model.GetFrames()[4].vertices[0];
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_FLOAT_EQ(framed.position[axis], blended.position[axis]) << c.what;
    }
}

TEST(StageFramingTest, ModelWithoutVerticesLeavesTheStageAsItWas)
{
    StageState stage;
    // A height other than the default plane's 0 shows that the floor is really left alone.
    stage.SetFloorHeight(-0.7f);
    PlayAllFrames(stage.model, stage.modelAnim);
    const StageFraming framing = FrameStage(stage, AllFrames(stage.model).frames, -90.0f, 0.0f, 1.0f);
    EXPECT_EQ(1.0f, framing.scale);
    // A distance of 0 is how the caller can tell that no camera was fitted.
    EXPECT_EQ(0.0f, framing.camera.distance) << "no view to frame";
    EXPECT_EQ(-0.7f, stage.floorPlane.d);
    EXPECT_EQ(0.0f, stage.floorCentre[0]);
    EXPECT_EQ(0.0f, stage.floorCentre[1]);
}

} // namespace
