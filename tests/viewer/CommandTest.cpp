// The command table: each command's effect on the viewer's state, grouped,
// and the menu's check marks after every command.
#include "tests/viewer/ViewerHarness.h"

#include <string>

#include "tests/viewer/Fixtures.h"
#include "viewer/resources/resource.h"

namespace {

typedef BOOL(WINAPI* SwapIntervalSetter)(int);

// The ten check marks and the state each one shows.
struct CheckMark {
    WORD command;
    bool (*shown)(const MD2App&);
};

const CheckMark checkMarks[] = {
    {IDM_PAUSE, [](const MD2App& a) { return !a.modelAnim.IsPlaying(); }},
    {IDM_INTERPOLATE, [](const MD2App& a) { return a.modelAnim.IsInterpolating() != 0; }},
    {IDM_WIREFRAME, [](const MD2App& a) { return a.wireframe != 0; }},
    {IDM_TEXTURES, [](const MD2App& a) { return a.textures != 0; }},
    {IDM_REFLECTION, [](const MD2App& a) { return a.reflection != 0; }},
    {IDM_SHADOW, [](const MD2App& a) { return a.shadow != 0; }},
    {IDM_LIGHTING, [](const MD2App& a) { return a.lighting != 0; }},
    {IDM_FLOOR, [](const MD2App& a) { return a.floorOn != 0; }},
    {IDM_FOG, [](const MD2App& a) { return a.fog != 0; }},
    {IDM_ANIMINFO, [](const MD2App& a) { return a.animInfo != 0; }},
};

class CommandTest : public ViewerTest {
protected:
    fixtures::TempDir files;
    // Three sequences: stand (3 frames), run (4), jump (2).
    std::string modelPath;
    // One sequence, stand (5 frames).
    std::string weaponPath;

    void SetUp() override
    {
        const fixtures::Box body = {{-0.2f, -0.9f, -0.2f}, {0.2f, 0.6f, 0.2f}};
        const fixtures::Box blade = {{0.25f, -0.3f, -0.05f}, {0.35f, 0.5f, 0.05f}};
        modelPath = files.Write("body.md2", formats::WriteMD2(fixtures::BoxModel(
                                                body, fixtures::FrameNames({{"stand", 3}, {"run", 4}, {"jump", 2}}))));
        weaponPath = files.Write("blade.md2",
                                 formats::WriteMD2(fixtures::BoxModel(blade, fixtures::FrameNames({{"stand", 5}}))));
    }

    void ExpectCheckMarksMatchState(const std::string& after)
    {
        for (const CheckMark& mark : checkMarks)
            EXPECT_EQ(mark.shown(*app), Checked(mark.command))
                << "check mark of " << mark.command << " after " << after;
        for (WORD command : {IDM_CLEARWEAPON, IDM_ZOOMOUT, IDM_ZOOMIN, IDM_RESETVIEW, IDM_VSYNC})
            EXPECT_FALSE(Checked(command)) << "item " << command << " never carries a mark, after " << after;
    }

    void StartWithFixtures()
    {
        ASSERT_EQ(1, Start());
        LoadModel(modelPath);
        LoadWeapon(weaponPath);
    }
};

TEST_F(CommandTest, TogglesFlipTheirFlagAndCheckMark)
{
    ASSERT_EQ(1, Start());
    const struct {
        WORD command;
        int MD2App::*flag;
    } toggles[] = {
        {IDM_WIREFRAME, &MD2App::wireframe},
        {IDM_TEXTURES, &MD2App::textures},
        {IDM_REFLECTION, &MD2App::reflection},
        {IDM_SHADOW, &MD2App::shadow},
        {IDM_LIGHTING, &MD2App::lighting},
        {IDM_FLOOR, &MD2App::floorOn},
        {IDM_FOG, &MD2App::fog},
        {IDM_ANIMINFO, &MD2App::animInfo},
    };
    for (const auto& toggle : toggles) {
        const int before = (*app).*toggle.flag;
        Command(toggle.command);
        EXPECT_EQ(before ? 0 : 1, (*app).*toggle.flag) << "command " << toggle.command;
        EXPECT_EQ(before == 0, Checked(toggle.command)) << "command " << toggle.command;
        Command(toggle.command);
        EXPECT_EQ(before, (*app).*toggle.flag) << "command " << toggle.command << " twice";
        EXPECT_EQ(before != 0, Checked(toggle.command)) << "command " << toggle.command << " twice";
    }
}

TEST_F(CommandTest, LightingReachesBothModels)
{
    ASSERT_EQ(1, Start());
    Command(IDM_LIGHTING);
    EXPECT_EQ(0u, app->model.lightingEnabled);
    EXPECT_EQ(0u, app->weapon.lightingEnabled);
    Command(IDM_LIGHTING);
    EXPECT_EQ(1u, app->model.lightingEnabled);
    EXPECT_EQ(1u, app->weapon.lightingEnabled);
}

TEST_F(CommandTest, PauseAndInterpolateBringTheWeaponInLine)
{
    ASSERT_EQ(1, Start());
    const struct {
        WORD command;
        uint32_t (ondo::MD2Animator::*get)() const;
        void (ondo::MD2Animator::*set)(uint32_t);
    } switches[] = {
        {IDM_PAUSE, &ondo::MD2Animator::IsPlaying, &ondo::MD2Animator::SetPlaying},
        {IDM_INTERPOLATE, &ondo::MD2Animator::IsInterpolating, &ondo::MD2Animator::SetInterpolate},
    };
    for (const auto& s : switches) {
        for (uint32_t weaponBefore : {0u, 1u}) {
            const uint32_t modelBefore = (app->modelAnim.*s.get)();
            (app->weaponAnim.*s.set)(weaponBefore);
            Command(s.command);
            EXPECT_EQ(modelBefore ? 0u : 1u, (app->modelAnim.*s.get)()) << "command " << s.command;
            EXPECT_EQ((app->modelAnim.*s.get)(), (app->weaponAnim.*s.get)())
                << "command " << s.command << " with the weapon at " << weaponBefore;
            ExpectCheckMarksMatchState("command " + std::to_string(s.command));
        }
    }
}

TEST_F(CommandTest, ZoomStepsAndResetRestoresTheView)
{
    ASSERT_EQ(1, Start());
    Command(IDM_ZOOMOUT);
    EXPECT_EQ(5.0f, app->cameraDistance);
    Command(IDM_ZOOMIN);
    Command(IDM_ZOOMIN);
    EXPECT_EQ(4.0f, app->cameraDistance);

    app->cameraPitch = 40.0f;
    app->cameraYaw = 300.0f;
    Command(IDM_RESETVIEW);
    EXPECT_EQ(4.5f, app->cameraDistance);
    EXPECT_EQ(0.0f, app->cameraPitch);
    EXPECT_EQ(-90.0f, app->cameraYaw);
}

// Steps of 0.5 are taken while the whole model, turned any way about the
// origin, stays in front of the near plane (0.1) and short of the far plane
// (20): the limits are those planes moved in by the farthest the model
// reaches from the origin in any frame. At a limit the key does nothing.
TEST_F(CommandTest, ZoomStopsWhereTheModelWouldLeaveTheView)
{
    ASSERT_EQ(1, Start());
    formats::MD2File growing = fixtures::BoxModel({{-0.2f, -0.2f, -0.2f}, {0.2f, 0.2f, 0.2f}}, {"grow1", "grow2"});
    for (int axis = 0; axis < 3; ++axis) {
        growing.frames[1].scale[axis] *= 6.0f; // frame 1 reaches to the corners at ±1.2
        growing.frames[1].translate[axis] *= 6.0f;
    }
    const struct {
        const char* name;
        formats::MD2File model;
        float nearest; // the last distance reached by zooming in from 4.5
        float farthest;
    } cases[] = {
        // reach 0.94: limits 1.04 and 19.06
        {"body.md2", fixtures::BoxModel({{-0.2f, -0.9f, -0.2f}, {0.2f, 0.6f, 0.2f}}, {"a1"}), 1.5f, 19.0f},
        // off the origin, reach 2.60: limits 2.70 and 17.40
        {"aside.md2", fixtures::BoxModel({{1.5f, 0.0f, 0.0f}, {2.5f, 0.5f, 0.5f}}, {"b1", "b2"}), 3.0f, 17.0f},
        // reach 2.08 in its second frame: limits 2.18 and 17.92
        {"growing.md2", growing, 2.5f, 17.5f},
        // nothing to reach: the planes themselves
        {"noframes.md2", fixtures::BoxModel({{-1.0f, -1.0f, -1.0f}, {1.0f, 1.0f, 1.0f}}, {}), 0.5f, 20.0f},
    };
    for (const auto& c : cases) {
        LoadModel(files.Write(c.name, formats::WriteMD2(c.model)));
        Command(IDM_RESETVIEW);
        for (int i = 0; i < 20; ++i)
            Key(VK_NEXT);
        EXPECT_EQ(c.nearest, app->cameraDistance) << c.name << " zoomed in";
        Command(IDM_ZOOMIN);
        EXPECT_EQ(c.nearest, app->cameraDistance) << c.name << ": the command at the limit does nothing";
        for (int i = 0; i < 50; ++i)
            Key(VK_PRIOR);
        EXPECT_EQ(c.farthest, app->cameraDistance) << c.name << " zoomed out";
        Command(IDM_ZOOMOUT);
        EXPECT_EQ(c.farthest, app->cameraDistance) << c.name << ": the command at the limit does nothing";
    }

    // Closer than a larger model allows: zooming in waits, zooming out goes on.
    LoadModel(files.Write("small.md2",
                          formats::WriteMD2(fixtures::BoxModel({{-0.1f, -0.1f, -0.1f}, {0.1f, 0.1f, 0.1f}}, {"s1"}))));
    Command(IDM_RESETVIEW);
    for (int i = 0; i < 20; ++i)
        Command(IDM_ZOOMIN);
    ASSERT_EQ(0.5f, app->cameraDistance);
    LoadModel(files.Write("large.md2", formats::WriteMD2(cases[1].model)));
    Command(IDM_ZOOMIN);
    EXPECT_EQ(0.5f, app->cameraDistance);
    Command(IDM_ZOOMOUT);
    EXPECT_EQ(1.0f, app->cameraDistance);
}

TEST_F(CommandTest, AnimStepsThroughTheSequencesThenAllFrames)
{
    StartWithFixtures();
    const struct {
        int32_t model;
        int32_t weapon; // the weapon has one sequence; a higher index selects all its frames
        uint32_t firstFrame;
    } steps[] = {{0, 0, 0}, {1, -1, 3}, {2, -1, 7}, {-1, -1, 0}, {0, 0, 0}};
    for (const auto& step : steps) {
        app->modelAnim.Advance(0.5f);
        Command(IDM_NEXTANIM);
        EXPECT_EQ(step.model, app->modelAnim.GetSequenceIndex());
        EXPECT_EQ(step.weapon, app->weaponAnim.GetSequenceIndex()) << "model sequence " << step.model;
        EXPECT_EQ(static_cast<float>(step.firstFrame), app->modelAnim.framePosition)
            << "each sequence restarts at its first frame";
    }
}

TEST_F(CommandTest, AnimWithoutSequencesSelectsAllFrames)
{
    ASSERT_EQ(1, Start());
    formats::MD2File empty = fixtures::BoxModel({{0, 0, 0}, {1, 1, 1}}, {});
    LoadModel(files.Write("empty.md2", formats::WriteMD2(empty)));
    ASSERT_EQ(0u, app->model.GetSequenceCount());
    for (int i = 0; i < 3; ++i) {
        Command(IDM_NEXTANIM);
        EXPECT_EQ(-1, app->modelAnim.GetSequenceIndex());
    }
}

TEST_F(CommandTest, VSyncCyclesTheSwapInterval)
{
    ASSERT_EQ(1, Start());
    ASSERT_EQ(1, app->GetSwapInterval()) << "start-up asks for 1";
    for (int expected : {2, 3, 0, 1, 2}) {
        Command(IDM_VSYNC);
        EXPECT_EQ(expected, app->GetSwapInterval());
    }
    // Any interval above 2 goes back to 0.
    app->SetSwapInterval(5);
    if (app->GetSwapInterval() == 5) {
        Command(IDM_VSYNC);
        EXPECT_EQ(0, app->GetSwapInterval());
    }
    app->SetSwapInterval(1);
}

TEST_F(CommandTest, ClearWeaponUnbindsItAndReleasesItsSkin)
{
    ASSERT_EQ(1, Start());
    ASSERT_NE(0u, app->weaponSkin);
    Command(IDM_CLEARWEAPON);
    EXPECT_EQ(NULL, app->weaponAnim.GetModel());
    EXPECT_EQ(0u, app->weaponAnim.IsPlaying());
    EXPECT_EQ(0u, app->weaponSkin);
    EXPECT_EQ(EmbeddedFrameCount(IDR_WEAPON), app->weapon.GetFrameCount()) << "the mesh stays in memory";
    EXPECT_NE(0u, app->modelSkin);
    ExpectCheckMarksMatchState("clear weapon");
}

TEST_F(CommandTest, AboutBoxIsModal)
{
    ASSERT_EQ(1, Start());
    app->fog = 1; // behind the menu's back
    PostMessageA(app->window, RecordingViewer::closeDialogMessage, 0, reinterpret_cast<LPARAM>("About"));
    Command(IDM_ABOUT);
    ASSERT_NE(static_cast<HWND>(NULL), app->dialogSeen) << "the About box ran its own message loop";
    EXPECT_FALSE(IsWindow(app->dialogSeen)) << "OK closed it before the command returned";
    EXPECT_TRUE(Checked(IDM_FOG)) << "the command refreshed the marks";
}

TEST_F(CommandTest, ExitDestroysTheWindowAndPostsQuit)
{
    ASSERT_EQ(1, Start());
    HWND window = app->window;
    Command(IDM_EXIT);
    EXPECT_EQ(NULL, app->window);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(0u, app->floorTexture) << "Shutdown ran";
    MSG msg = {};
    bool quit = false;
    while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE))
        quit = quit || msg.message == WM_QUIT;
    EXPECT_TRUE(quit);
}

TEST_F(CommandTest, UnknownCommandLeavesTheCheckMarksAlone)
{
    ASSERT_EQ(1, Start());
    app->fog = 1; // changed behind the menu's back
    Command(999);
    EXPECT_FALSE(Checked(IDM_FOG)) << "no refresh for an identifier outside the table";
    Command(IDM_ZOOMOUT);
    EXPECT_TRUE(Checked(IDM_FOG)) << "every handled command refreshes all ten marks";
}

TEST_F(CommandTest, CheckMarksFollowEveryCommand)
{
    StartWithFixtures();
    const WORD commands[] = {IDM_PAUSE,    IDM_INTERPOLATE, IDM_NEXTANIM,  IDM_CLEARWEAPON, IDM_WIREFRAME,
                             IDM_TEXTURES, IDM_LIGHTING,    IDM_ZOOMOUT,   IDM_ZOOMIN,      IDM_RESETVIEW,
                             IDM_FLOOR,    IDM_FOG,         IDM_VSYNC,     IDM_ANIMINFO,    IDM_REFLECTION,
                             IDM_SHADOW,   IDM_PAUSE,       IDM_WIREFRAME, IDM_FOG,         IDM_INTERPOLATE};
    for (WORD command : commands) {
        Command(command);
        ExpectCheckMarksMatchState("command " + std::to_string(command));
    }
    app->SetSwapInterval(1);
}

} // namespace
