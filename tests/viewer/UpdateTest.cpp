// The per-frame update and the keyboard: animation step, the weapon following
// the main model's frames, the overlay's texts and labels, the camera turned
// by held arrow keys, the client size, activation, and the shortcut keys.
#include "tests/viewer/ViewerHarness.h"

#include <string>

#include "tests/viewer/Fixtures.h"
#include "viewer/resources/resource.h"

namespace {

// Drives a running viewer through its per-frame Update and its window messages, then reads the
// animators, overlay texts, camera and recorded commands back from app. SetUp writes the model
// files but starts nothing, so a test first calls StartWithFixtures for models with known frame
// names, or Start alone for the built-in ones. An update moves the animation on by a tenth of a
// frame, so the update counts in the tests translate directly into frames: 25 updates reach about
// position 2.5. ArrowKeyTest adds keys held down in the system's key state, which Update reads,
// and one plain test checks SequenceLabel without a window.
class UpdateTest : public ViewerTest {
protected:
    fixtures::TempDir files;
    std::string modelPath;  // 10 frames: idle01..idle04, wave01..wave06
    std::string weaponPath; // 6 frames

    void SetUp() override
    {
        const fixtures::Box body = {{-0.2f, -0.7f, -0.2f}, {0.2f, 0.7f, 0.2f}};
        const fixtures::Box blade = {{0.25f, -0.3f, -0.05f}, {0.35f, 0.5f, 0.05f}};
        // The names fix both the order and the sequences: four idle frames become 0 to 3 and six
        // wave frames 4 to 9. The expected names and frame numbers in the tests depend on this.
        modelPath = files.Write(
            "body.md2", formats::WriteMD2(fixtures::BoxModel(body, fixtures::FrameNames({{"idle", 4}, {"wave", 6}}))));
        // Six frames against the model's ten: the weapon must run out before the model wraps, or
        // the test of the waiting weapon has nothing to see.
        weaponPath =
            files.Write("blade.md2", formats::WriteMD2(fixtures::BoxModel(blade, fixtures::FrameNames({{"w", 6}}))));
    }

    // Start comes first because it constructs the app that the two loads work on. A failed ASSERT
    // leaves this helper, not the test that called it.
    void StartWithFixtures()
    {
        ASSERT_EQ(1, Start());
        LoadModel(modelPath);
        LoadWeapon(weaponPath);
    }
};

TEST_F(UpdateTest, AdvancesByATenthAndNamesTheFrameItShows)
{
    StartWithFixtures();
    // Indexed by frame number, so the order must match the frames written in SetUp.
    const char* const names[] = {"idle01", "idle02", "idle03", "idle04", "wave01",
                                 "wave02", "wave03", "wave04", "wave05", "wave06"};
    // The starting frame and position are read, not assumed, so the checks compare one update with
    // the one before it.
    uint32_t frame = app->modelAnim.GetCurrentFrame();
    float position = app->modelAnim.framePosition;
    int changes = 0;
    for (int update = 0; update < 150; ++update) {
        EXPECT_EQ(1, app->Update());
        const uint32_t now = app->modelAnim.GetCurrentFrame();
        EXPECT_STREQ(names[now], app->modelFrameName) << "update " << update;
        EXPECT_STREQ("[All]", app->modelSequenceName) << "update " << update;
        // A change is a step forward or the wrap from 9 to 0. Anything else must be the same
        // frame, so a step backwards fails.
        if (now > frame || (frame == 9 && now == 0))
            ++changes;
        else
            EXPECT_EQ(frame, now) << "update " << update;
        // At the wrap the position drops from above 9 to near 0 instead of growing by 0.1, so that
        // one update is left out.
        if (now != 0 || frame != 9) {
            EXPECT_NEAR(position + 0.1f, app->modelAnim.framePosition, 1e-4) << "update " << update;
        }
        frame = now;
        position = app->modelAnim.framePosition;
    }
    // 150 updates of 0.1: frames 1 to 9, the wrap to 0, then 1 to 4 or 5.
    EXPECT_GE(changes, 14);
    // Both counts are right because 150 tenths end at 15.0, exactly on a frame boundary: float
    // rounding decides whether frame 5 is reached.
    EXPECT_LE(changes, 15);
}

TEST_F(UpdateTest, PausedAnimationKeepsFrameAndTexts)
{
    StartWithFixtures();
    // Stops near position 2.5, in the middle of a frame. Without the pause, the 30 updates below
    // would move on three frames, from idle03 to wave02.
    for (int i = 0; i < 25; ++i)
        app->Update();
    Command(IDM_PAUSE);
    const float position = app->modelAnim.framePosition;
    // A copy, because later updates may rewrite the viewer's own text.
    const std::string name = app->modelFrameName;
    for (int i = 0; i < 30; ++i)
        app->Update();
    // Compared exactly: a paused update must leave the position alone, not merely move it a
    // little.
    EXPECT_EQ(position, app->modelAnim.framePosition);
    EXPECT_EQ(name, app->modelFrameName);
}

// While paused, comma and period step model and weapon a frame back and on
// within the sequence, wrapping at its ends, and the overlay names the frame;
// while playing they change nothing.
TEST_F(UpdateTest, PausedAnimationStepsFrameByFrame)
{
    StartWithFixtures();
    Command(IDM_NEXTANIM); // idle01..idle04, frames 0 to 3
    // No update runs before the check, so only the key itself could have moved the frame from 0.
    Key(VK_OEM_PERIOD);
    EXPECT_EQ(0u, app->modelAnim.GetCurrentFrame()) << "playing: the key does nothing";
    Command(IDM_PAUSE);
    // The rows build on each other: each starts at the frame the row before left. The frames run
    // 1, 2, 3, wrap to 0, then back over the start to 3 and on to 2.
    const struct {
        WPARAM key;
        uint32_t frame;
        const char* name;
    } steps[] = {{VK_OEM_PERIOD, 1, "idle02"}, {VK_OEM_PERIOD, 2, "idle03"}, {VK_OEM_PERIOD, 3, "idle04"},
                 {VK_OEM_PERIOD, 0, "idle01"}, {VK_OEM_COMMA, 3, "idle04"},  {VK_OEM_COMMA, 2, "idle03"}};
    for (const auto& step : steps) {
        Key(step.key);
        // The animation is paused, so this update adds no movement of its own; the frame seen
        // afterwards comes from the key.
        app->Update();
        EXPECT_EQ(step.frame, app->modelAnim.GetCurrentFrame()) << step.name;
        EXPECT_EQ(step.frame, app->weaponAnim.GetCurrentFrame()) << step.name << ": the weapon goes along";
        EXPECT_STREQ(step.name, app->modelFrameName);
    }
}

TEST_F(UpdateTest, SequenceLabelNamesTheChosenSequence)
{
    StartWithFixtures();
    Command(IDM_NEXTANIM);
    Command(IDM_NEXTANIM); // "wave", frames 4 to 9
    // Twelve updates from frame 4 reach about 5.2, which is frame 5, the second wave frame.
    for (int i = 0; i < 12; ++i)
        app->Update();
    EXPECT_STREQ("wave", app->modelSequenceName);
    EXPECT_STREQ("wave02", app->modelFrameName);
}

// The texts name what is shown also when no frame changes: after A while
// paused, for a model of one frame, and right after a new model is loaded.
TEST_F(UpdateTest, TextsFollowTheModelAndTheSequenceWithoutAFrameChange)
{
    StartWithFixtures();
    app->Update();
    EXPECT_STREQ("[All]", app->modelSequenceName) << "the first update names what plays";
    EXPECT_STREQ("idle01", app->modelFrameName);

    // Paused first, so that no advancing frame can be what refreshes the texts.
    Command(IDM_PAUSE);
    Command(IDM_NEXTANIM); // "idle", frames 0 to 3: frame 0 again
    app->Update();
    EXPECT_STREQ("idle", app->modelSequenceName) << "A while paused";
    Command(IDM_NEXTANIM); // "wave" from frame 4
    app->Update();
    EXPECT_STREQ("wave", app->modelSequenceName);
    EXPECT_STREQ("wave01", app->modelFrameName);

    const fixtures::Box box = {{-0.2f, -0.7f, -0.2f}, {0.2f, 0.7f, 0.2f}};
    // With a single frame the number stays 0 for good. The label must also return from "wave" to
    // "[All]", because the sequence chosen for the old model does not carry over.
    LoadModel(files.Write("single.md2", formats::WriteMD2(fixtures::BoxModel(box, {"lonely7"}))));
    for (int i = 0; i < 3; ++i) {
        app->Update();
        EXPECT_STREQ("lonely7", app->modelFrameName) << "a one-frame model, update " << i;
        EXPECT_STREQ("[All]", app->modelSequenceName) << "update " << i;
    }

    LoadModel(modelPath); // frame 0 again, of another model
    app->Update();
    EXPECT_STREQ("idle01", app->modelFrameName) << "a freshly loaded model";
    EXPECT_STREQ("[All]", app->modelSequenceName);
}

TEST_F(UpdateTest, WeaponFollowsUntilItsFramesRunOut)
{
    StartWithFixtures();
    // The weapon has frames 0 to 5: it blends the model's pair (F, F + 1)
    // while both exist, then keeps its last position until the model wraps.
    bool lagged = false, followedAfterWrap = false;
    // 110 updates are eleven frames, one more than the model's cycle, which leaves about ten
    // updates to see the weapon follow again.
    for (int update = 0; update < 110; ++update) {
        app->Update();
        uint32_t frame = 0;
        float fraction = 0;
        app->modelAnim.GetFrameAndFraction(frame, fraction);
        const uint32_t next = app->modelAnim.GetNextFrame();
        // At model frame 4 the pair is (4, 5) and the weapon has both. At frame 5 the next is 6,
        // which it lacks, so the wait begins there and lasts through frame 9.
        if (frame < 6 && next < 6) {
            EXPECT_NEAR(app->modelAnim.framePosition, app->weaponAnim.framePosition, 1e-5) << "update " << update;
            // Counts only after a wait has been seen, so following during the first pass does not
            // satisfy the test.
            followedAfterWrap = followedAfterWrap || lagged;
        } else {
            lagged = true;
            // The last pair followed was (4, 5), left at about 4.9, hence frame 4 and a position
            // above 4.5.
            EXPECT_EQ(4u, app->weaponAnim.GetCurrentFrame()) << "update " << update << " at model frame " << frame;
            EXPECT_GT(app->weaponAnim.framePosition, 4.5f);
        }
    }
    EXPECT_TRUE(lagged);
    EXPECT_TRUE(followedAfterWrap);
}

// The default weapon is shorter than the default model: it waits between its
// last two frames while the model plays on, and follows again after the wrap.
TEST_F(UpdateTest, DefaultWeaponWaitsForTheModelToWrap)
{
    ASSERT_EQ(1, Start());
    const uint32_t modelFrames = app->model.GetFrameCount();
    const uint32_t weaponFrames = app->weapon.GetFrameCount();
    // Makes sure the model has at least two frames past the weapon's end, so the wait can be
    // observed.
    ASSERT_GT(modelFrames, weaponFrames + 1);
    bool waited = false, wrapped = false;
    // Ten updates make a frame, so twelve per frame is enough for a full cycle with some to spare;
    // the loop ends early at the wrap.
    for (uint32_t update = 0; update < 12 * modelFrames && !wrapped; ++update) {
        const uint32_t before = app->modelAnim.GetCurrentFrame();
        app->Update();
        const uint32_t frame = app->modelAnim.GetCurrentFrame();
        // Model frame weaponFrames - 1 falls in neither branch: the weapon has that frame but not
        // its successor, so the wait has already begun there.
        if (frame >= weaponFrames) {
            waited = true;
            EXPECT_EQ(weaponFrames - 2, app->weaponAnim.GetCurrentFrame()) << "model frame " << frame;
        } else if (waited && frame < before) {
            wrapped = true;
            EXPECT_EQ(frame, app->weaponAnim.GetCurrentFrame()) << "after the wrap";
        }
    }
    EXPECT_TRUE(waited);
    EXPECT_TRUE(wrapped);
}

TEST_F(UpdateTest, WeaponFollowsAPausedModel)
{
    StartWithFixtures();
    for (int i = 0; i < 23; ++i)
        app->Update();
    Command(IDM_PAUSE);
    app->weaponAnim.Interpolate(0, 1, 0.0f); // knocked out of step
    // The model stands near 2.3 and the weapon was put at 0. One update must close the whole gap,
    // which advancing the weapon by a tenth could not do.
    app->Update();
    EXPECT_NEAR(app->modelAnim.framePosition, app->weaponAnim.framePosition, 1e-5);
}

TEST_F(UpdateTest, UnboundMainAnimatorChangesNothing)
{
    StartWithFixtures();
    for (int i = 0; i < 12; ++i)
        app->Update();
    const std::string name = app->modelFrameName;
    const std::string label = app->modelSequenceName;
    // With no model bound, Update must still return 1 and keep the old texts. Thirty updates would
    // otherwise have passed several frame names.
    app->modelAnim.Bind(NULL);
    for (int i = 0; i < 30; ++i)
        EXPECT_EQ(1, app->Update());
    EXPECT_EQ(name, app->modelFrameName);
    EXPECT_EQ(label, app->modelSequenceName);
}

TEST(SequenceLabel, DashAllOrTheSequenceName)
{
    ondo::MD2Animator animator;
    // Sixteen characters and the terminator. The starting text shows that the call really writes
    // the label, even with no model bound.
    char label[17] = "untouched";
    SequenceLabel(animator, label);
    EXPECT_STREQ("-", label) << "no model";

    fixtures::TempDir files;
    const fixtures::Box box = {{0, 0, 0}, {1, 1, 1}};
    ondo::MD2Model model;
    const std::string longName = "abcdefghijklmnop"; // 16 characters: the longest a frame name holds
    // The first two names differ in their trailing digits and form sequence 0, "stand". The long
    // name has no digits and forms sequence 1 under its full length, filling the label completely.
    const std::string path =
        files.Write("m.md2", formats::WriteMD2(fixtures::BoxModel(box, {"stand01", "stand02", longName})));
    ASSERT_EQ(1, model.LoadFromFile(path.c_str(), 0.03f));
    animator.Bind(&model);
    SequenceLabel(animator, label);
    EXPECT_STREQ("[All]", label);
    animator.SetSequence(0);
    SequenceLabel(animator, label);
    EXPECT_STREQ("stand", label);
    animator.SetSequence(1);
    SequenceLabel(animator, label);
    EXPECT_EQ(longName, std::string(label));
}

class ArrowKeyTest : public UpdateTest {
protected:
    void TearDown() override
    {
        // Key state outlives a test that stopped at a failed ASSERT. Keys still down are released
        // before the base TearDown, while the window that receives their messages is still there.
        for (BYTE key : {VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN})
            if (GetKeyState(key) < 0)
                SetKeyHeld(key, false);
        UpdateTest::TearDown();
    }

    // Holds the keys, runs updates, releases them.
    void HoldDuringUpdates(std::vector<BYTE> keys, int updates)
    {
        for (BYTE key : keys)
            ASSERT_TRUE(SetKeyHeld(key, true)) << "key 0x" << std::hex << int(key) << " never went down";
        for (int i = 0; i < updates; ++i)
            app->Update();
        for (BYTE key : keys)
            ASSERT_TRUE(SetKeyHeld(key, false)) << "key 0x" << std::hex << int(key) << " never went up";
    }
};

TEST_F(ArrowKeyTest, HeldArrowsTurnTheCameraWhileActive)
{
    ASSERT_EQ(1, Start());
    // The expected turn is in degrees per update. With opposite keys held, left wins over right
    // and up over down; while inactive, held keys turn nothing.
    const struct {
        std::vector<BYTE> keys;
        int active;
        float yaw;   // change per update
        float pitch; // change per update
    } cases[] = {
        {{VK_LEFT}, 1, 2, 0},           {{VK_RIGHT}, 1, -2, 0},         {{VK_UP}, 1, 0, 2},
        {{VK_DOWN}, 1, 0, -2},          {{VK_LEFT, VK_RIGHT}, 1, 2, 0}, {{VK_UP, VK_DOWN}, 1, 0, 2},
        {{VK_LEFT, VK_DOWN}, 1, 2, -2}, {{VK_LEFT, VK_UP}, 0, 0, 0},    {{}, 1, 0, 0},
    };
    for (const auto& c : cases) {
        Command(IDM_RESETVIEW);
        // Starts away from 0 and far from the limits at 90, so five updates of 2 degrees end at 20
        // or 0 without being cut off.
        app->cameraPitch = 10.0f;
        const float framePosition = app->modelAnim.framePosition;
        for (BYTE key : c.keys)
            ASSERT_TRUE(SetKeyHeld(key, true));
        // Sent after the keys are down, because SetKeyHeld shows the window and dispatches
        // messages, which can change the activation.
        SendMessageA(app->window, WM_ACTIVATEAPP, c.active, 0);
        for (int i = 0; i < 5; ++i)
            app->Update();
        SendMessageA(app->window, WM_ACTIVATEAPP, 1, 0);
        for (BYTE key : c.keys)
            ASSERT_TRUE(SetKeyHeld(key, false));
        const std::string name = std::to_string(c.keys.size()) + " keys, active " + std::to_string(c.active);
        // Exact comparison works because these are small whole numbers: holding left gives -90 + 5
        // * 2 = -80.
        EXPECT_EQ(-90.0f + 5 * c.yaw, app->cameraYaw) << name;
        EXPECT_EQ(10.0f + 5 * c.pitch, app->cameraPitch) << name;
        EXPECT_NE(framePosition, app->modelAnim.framePosition) << "the animation advances either way, " << name;
    }
}

TEST_F(ArrowKeyTest, PitchStopsAtNinetyAndYawHasNoBounds)
{
    ASSERT_EQ(1, Start());
    // The X server may not have given the new window the focus yet.
    SendMessageA(app->window, WM_ACTIVATEAPP, 1, 0);
    HoldDuringUpdates({VK_UP}, 60);
    EXPECT_EQ(90.0f, app->cameraPitch);
    // From 90 to -90 takes 90 updates; the ten more push against the lower limit.
    HoldDuringUpdates({VK_DOWN}, 100);
    EXPECT_EQ(-90.0f, app->cameraPitch);
    HoldDuringUpdates({VK_LEFT}, 180);
    EXPECT_EQ(270.0f, app->cameraYaw) << "-90 plus 360, not brought back into a range";
}

TEST_F(UpdateTest, SizeIsReadFromTheClientRectangle)
{
    ASSERT_EQ(1, Start());
    MoveWindow(app->window, 0, 0, 420, 380, FALSE);
    SendMessageA(app->window, WM_SIZE, 0, MAKELPARAM(1, 1)); // the packed size is not used
    RECT client = {};
    GetClientRect(app->window, &client);
    EXPECT_EQ(client.right - client.left, app->clientWidth);
    EXPECT_EQ(client.bottom - client.top, app->clientHeight);
    // Had the handler taken the packed size, the width would be 1.
    EXPECT_GT(app->clientWidth, 1);
}

TEST_F(UpdateTest, ActivationFollowsWmActivateApp)
{
    ASSERT_EQ(1, Start());
    EXPECT_EQ(1, app->active);
    SendMessageA(app->window, WM_ACTIVATEAPP, 0, 0);
    EXPECT_EQ(0, app->active);
    SendMessageA(app->window, WM_ACTIVATEAPP, 1, 0);
    EXPECT_EQ(1, app->active);
}

TEST_F(UpdateTest, ShortcutKeysSendTheirCommands)
{
    ASSERT_EQ(1, Start());
    const struct {
        WPARAM key;
        WORD command;
    } keys[] = {
        {VK_PRIOR, IDM_ZOOMOUT},
        {VK_NEXT, IDM_ZOOMIN},
        {VK_HOME, IDM_RESETVIEW},
        {'A', IDM_NEXTANIM},
        {'F', IDM_FLOOR},
        {'G', IDM_FOG},
        {'I', IDM_INTERPOLATE},
        {'L', IDM_LIGHTING},
        {'N', IDM_ANIMINFO},
        {'P', IDM_PAUSE},
        {'R', IDM_REFLECTION},
        {'S', IDM_SHADOW},
        {'T', IDM_TEXTURES},
        {'V', IDM_VSYNC},
        {'W', IDM_WIREFRAME},
        {VK_OEM_COMMA, IDM_STEPBACK},
        {VK_OEM_PERIOD, IDM_STEPFORWARD},
    };
    for (const auto& k : keys) {
        // Cleared before each key, so the comparison also fails when a key sends its command twice
        // or sends another one along with it.
        app->commands.clear();
        Key(k.key);
        EXPECT_EQ(std::vector<WORD>{k.command}, app->commands) << "key 0x" << std::hex << k.key;
    }
    // The arrow keys belong here: they send no command, but turn the camera in Update while held.
    const WPARAM unmapped[] = {'Q',   'X',     'B',    'C',       '1',       VK_LEFT, VK_RIGHT,
                               VK_UP, VK_DOWN, VK_END, VK_RETURN, VK_ESCAPE, VK_SPACE};
    for (WPARAM key : unmapped) {
        app->commands.clear();
        Key(key);
        EXPECT_TRUE(app->commands.empty()) << "key 0x" << std::hex << key;
    }
    // The recorded commands also ran, IDM_VSYNC among them, so the swap interval is set explicitly
    // at the end.
    app->SetSwapInterval(1);
}

TEST_F(UpdateTest, ShortcutChangesStateBeforeTheKeyMessageReturns)
{
    ASSERT_EQ(1, Start());
    // The test runs no update between the key and the checks, so the new state cannot come from
    // the next frame.
    Key('W');
    EXPECT_EQ(1, app->wireframe);
    EXPECT_TRUE(Checked(IDM_WIREFRAME));
    Key('W');
    EXPECT_EQ(0, app->wireframe) << "a repeated key toggles again";
}

} // namespace
