// The viewer after start-up: its state, OpenGL set-up, window, check marks,
// the embedded or command-line assets, and the context rule of the loading
// operations; the hardware check's vendor test.
#include "tests/viewer/ViewerHarness.h"

#include <GL/gl.h>

#include <functional>
#include <string>

#include "tests/viewer/Fixtures.h"
#include "viewer/resources/resource.h"

namespace {

// Starts the viewer with different command-line paths and compares what start-up left behind: its
// fields, the OpenGL state, the window and its title, and the menu check marks. The fixtures write
// small box meshes and flat-coloured skins to a temporary folder, Start runs the start-up with
// their paths, and the tests then read app directly. Start-up leaves no context current, so tests
// that query OpenGL themselves do it between MakeCurrent and Release. Tests that start the viewer
// several times call TearDown between the runs.
typedef int(WINAPI* SwapIntervalGetter)(void);

// Needs a current context, since wglGetProcAddress finds extension functions through it. Where the
// extension is absent the result is -1, so a comparison with 1 fails as a plain mismatch and
// nothing is called through a null pointer.
int CurrentSwapInterval()
{
    PROC getter = wglGetProcAddress("wglGetSwapIntervalEXT");
    // The pointer passes through void (*)() because compilers accept that type as a neutral step
    // between function types; a direct cast from PROC to another signature can raise a warning.
    return getter ? reinterpret_cast<SwapIntervalGetter>(reinterpret_cast<void (*)()>(getter))() : -1;
}

// The cases pin a search for the whole phrase anywhere in the string, whatever its case.
// "Microsoft" alone and the phrase with two spaces inside do not match, and a null vendor counts
// as hardware.
TEST(HardwareCheck, MatchesMicrosoftsSoftwareOpenGLInAnyCase)
{
    const struct {
        const char* vendor;
        bool software;
    } cases[] = {
        {"Microsoft Corporation", true},
        {"MICROSOFT CORPORATION", true},
        {"microsoft corporation", true},
        {"Vendor: Microsoft Corporation (GDI Generic)", true},
        {"Microsoft", false},
        {"Microsoft  Corporation", false},
        {"Mesa/X.org", false},
        {"NVIDIA Corporation", false},
        {"", false},
        {NULL, false},
    };
    // One vendor is null, so the message puts a text in its place.
    for (const auto& c : cases)
        EXPECT_EQ(c.software, IsSoftwareOpenGL(c.vendor)) << "vendor \"" << (c.vendor ? c.vendor : "(null)") << "\"";
}

class StartupTest : public ViewerTest { };

// Pins the values the viewer's fields hold before any frame is updated or drawn.
TEST_F(StartupTest, StateAfterStartUp)
{
    ASSERT_EQ(1, Start());
    EXPECT_EQ(NULL, wglGetCurrentContext()) << "start-up leaves no context current";

    EXPECT_EQ(4.5f, app->cameraDistance);
    EXPECT_EQ(0.0f, app->cameraPitch);
    EXPECT_EQ(-90.0f, app->cameraYaw);
    ASSERT_FALSE(app->commands.empty());
    EXPECT_EQ(IDM_RESETVIEW, app->commands.front()) << "Init resets the view through command 157";

    // This list and the expected values below are matched by position, so a flag added to one
    // needs its value at the same place in the other. The zeros, at indexes 0 and 5, are wireframe
    // and fog.
    const int flags[] = {app->wireframe, app->textures, app->shadow,     app->lighting, app->floorOn,
                         app->fog,       app->animInfo, app->reflection, app->active};
    const int expected[] = {0, 1, 1, 1, 1, 0, 1, 1, 1};
    for (size_t i = 0; i < sizeof(flags) / sizeof(flags[0]); ++i)
        EXPECT_EQ(expected[i], flags[i]) << "flag " << i << " in field order";

    EXPECT_EQ(0.0f, app->floorPlane.a);
    EXPECT_EQ(1.0f, app->floorPlane.b);
    EXPECT_EQ(0.0f, app->floorPlane.c);
    // The plane is kept as normal · point = d, so with the normal (0, 1, 0) the floor lies at y =
    // d = -0.7, with no change of sign.
    EXPECT_EQ(-0.7f, app->floorPlane.d);
    // The fourth component 0 makes this a direction in OpenGL's terms, not a place, so the shadow
    // projection uses parallel rays.
    const float light[4] = {3, 4, 2, 0};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(light[i], app->lightPosition[i]);
    // The projection along (3, 4, 2) onto y = -0.7, column by column: (x, y, z)
    // goes to (x - 0.75 (y + 0.7), -0.7, z - 0.5 (y + 0.7)) once divided by 4.
    const float shadowMatrix[16] = {4, 0, 0, 0, -3, 0, -2, 0, 0, 0, 4, 0, -2.1f, -2.8f, -1.4f, 4};
    // Worked through for the point (1, 0.3, 0): x = 4 - 0.9 - 2.1 = 1, y = -2.8, z = -0.6 - 1.4 =
    // -2 and w = 4, which divides out to (0.25, -0.7, -0.5), a point on the floor. The comparison
    // allows for rounding, as -2.1, -2.8 and -1.4 have no exact float value.
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(shadowMatrix[i], app->shadowMatrix[i]) << "element " << i;

    EXPECT_NE(0u, app->floorTexture);
    EXPECT_NE(0u, app->modelSkin);
    EXPECT_NE(0u, app->weaponSkin);
    EXPECT_NE(0u, app->font.listBase);
    EXPECT_EQ(164u, app->model.GetFrameCount()) << "the default model";
    EXPECT_EQ(147u, app->weapon.GetFrameCount()) << "the default weapon";
    EXPECT_EQ(&app->model, app->modelAnim.GetModel());
    EXPECT_EQ(&app->weapon, app->weaponAnim.GetModel());
    // Index -1 means that no single sequence is picked and all frames play.
    EXPECT_EQ(-1, app->modelAnim.GetSequenceIndex());
    EXPECT_EQ(-1, app->weaponAnim.GetSequenceIndex());
    EXPECT_EQ(1u, app->modelAnim.IsPlaying());
    EXPECT_EQ(1u, app->weaponAnim.IsPlaying());
    EXPECT_STREQ("", app->modelFrameName) << "the texts wait for the first frame change";
    EXPECT_STREQ("", app->modelSequenceName);
}

TEST_F(StartupTest, OpenGLStateAfterStartUp)
{
    ASSERT_EQ(1, Start());
    // Without a current context the queries below would return nothing of the viewer's.
    MakeCurrent();
    const GLenum enabled[] = {GL_DEPTH_TEST, GL_LIGHT0, GL_LIGHT1, GL_COLOR_MATERIAL, GL_TEXTURE_2D, GL_LIGHTING};
    for (GLenum capability : enabled)
        EXPECT_TRUE(glIsEnabled(capability)) << "capability 0x" << std::hex << capability;
    EXPECT_FALSE(glIsEnabled(GL_FOG)) << "fog is decided per frame";

    // Shared by the queries below. The shininess and the fog density write one float and leave the
    // rest as they were, so just value[0] is compared for them.
    GLfloat value[4] = {};
    glGetLightfv(GL_LIGHT0, GL_POSITION, value);
    // OpenGL hands light positions back in eye coordinates, after the modelview matrix in force
    // when they were set. The plain (3, 4, 2, 0) therefore also shows that this matrix left the
    // direction unchanged.
    EXPECT_EQ((std::vector<GLfloat>{3, 4, 2, 0}), std::vector<GLfloat>(value, value + 4));
    glGetLightfv(GL_LIGHT1, GL_POSITION, value);
    EXPECT_EQ((std::vector<GLfloat>{-4, 1, -4, 0}), std::vector<GLfloat>(value, value + 4));
    glGetLightfv(GL_LIGHT1, GL_DIFFUSE, value);
    EXPECT_EQ((std::vector<GLfloat>{2, 1.5f, 1, 1}), std::vector<GLfloat>(value, value + 4));
    glGetMaterialfv(GL_FRONT, GL_SPECULAR, value);
    EXPECT_EQ((std::vector<GLfloat>{1, 1, 1, 1}), std::vector<GLfloat>(value, value + 4));
    glGetMaterialfv(GL_FRONT, GL_SHININESS, value);
    // 128 is the largest shininess that OpenGL's fixed pipeline accepts.
    EXPECT_EQ(128.0f, value[0]);
    glGetFloatv(GL_FOG_DENSITY, value);
    EXPECT_FLOAT_EQ(0.15f, value[0]);
    glGetFloatv(GL_FOG_COLOR, value);
    EXPECT_EQ((std::vector<GLfloat>{0, 0, 0, 0}), std::vector<GLfloat>(value, value + 4));
    GLint stencilBits = 0;
    glGetIntegerv(GL_STENCIL_BITS, &stencilBits);
    EXPECT_EQ(8, stencilBits) << "the pixel format asks for 8 stencil bits";
    EXPECT_EQ(1, CurrentSwapInterval()) << "one vertical retrace per swap";
    Release();
}

// The 350 by 500 is the outer size, frame, caption and menu included. The drawing area is smaller
// and depends on the system's metrics, so it is compared with what the window reports and not with
// fixed numbers.
TEST_F(StartupTest, WindowIs350By500)
{
    ASSERT_EQ(1, Start());
    RECT outer = {};
    GetWindowRect(app->window, &outer);
    EXPECT_EQ(350, outer.right - outer.left);
    EXPECT_EQ(500, outer.bottom - outer.top);
    RECT client = {};
    GetClientRect(app->window, &client);
    // A client rectangle starts at (0, 0), so its right and bottom are the width and height.
    EXPECT_EQ(client.right, app->clientWidth);
    EXPECT_EQ(client.bottom, app->clientHeight);
}

TEST_F(StartupTest, CheckMarksMatchTheDefaults)
{
    ASSERT_EQ(1, Start());
    const WORD checked[] = {IDM_INTERPOLATE, IDM_TEXTURES, IDM_REFLECTION, IDM_SHADOW,
                            IDM_LIGHTING,    IDM_FLOOR,    IDM_ANIMINFO};
    // IDM_PAUSE unchecked goes with the animations playing after start-up.
    const WORD unchecked[] = {IDM_WIREFRAME, IDM_FOG,    IDM_PAUSE,     IDM_CLEARWEAPON,
                              IDM_ZOOMOUT,   IDM_ZOOMIN, IDM_RESETVIEW, IDM_VSYNC};
    for (WORD command : checked)
        EXPECT_TRUE(Checked(command)) << "command " << command;
    for (WORD command : unchecked)
        EXPECT_FALSE(Checked(command)) << "command " << command;
}

// Command-line paths: the four files replace the defaults only when all four are given.
class CommandLineTest : public ViewerTest {
protected:
    fixtures::TempDir files;
    std::string modelPath, modelSkinPath, weaponPath, weaponSkinPath;

    // Writes the files but does not start the viewer, so each test can pass its own arguments. The
    // names matter: body.pcx and blade.bmp share the stems of their meshes, which is how the skin
    // lookup finds them.
    void SetUp() override
    {
        // The lowest y, -1.0, is where the feet are; OnePathOpensThatMeshAlone derives the
        // expected floor from it.
        const fixtures::Box body = {{-0.25f, -1.0f, -0.25f}, {0.25f, 0.5f, 0.25f}};
        const fixtures::Box blade = {{0.3f, -0.2f, -0.05f}, {0.4f, 0.6f, 0.05f}};
        // The 7 frames here and the 3 of the blade differ from the embedded models' 164 and 147,
        // so a frame count tells which mesh was loaded.
        modelPath =
            files.Write("body.md2", formats::WriteMD2(fixtures::BoxModel(body, fixtures::FrameNames({{"walk", 7}}))));
        weaponPath =
            files.Write("blade.md2", formats::WriteMD2(fixtures::BoxModel(blade, fixtures::FrameNames({{"walk", 3}}))));
        // A red skin here and a blue one for the weapon let a single texel tell which file a
        // texture came from.
        modelSkinPath = files.Write("body.pcx", fixtures::FlatPcx(200, 30, 30));
        weaponSkinPath = files.Write("blade.bmp", fixtures::FlatBmp(30, 30, 200));
    }
};

TEST_F(CommandLineTest, FourPathsReplaceTheDefaults)
{
    // The order is model, model skin, weapon, weapon skin.
    ASSERT_EQ(1, Start({modelPath, modelSkinPath, weaponPath, weaponSkinPath}));
    EXPECT_EQ(7u, app->model.GetFrameCount());
    EXPECT_EQ(3u, app->weapon.GetFrameCount());
    EXPECT_NE(0u, app->modelSkin) << "PCX skin";
    EXPECT_NE(0u, app->weaponSkin) << "BMP skin";
    EXPECT_EQ(&app->model, app->modelAnim.GetModel());
    EXPECT_EQ(&app->weapon, app->weaponAnim.GetModel());
    EXPECT_EQ(1u, app->modelAnim.IsPlaying());
    EXPECT_EQ(-0.7f, app->floorPlane.d) << "a command-line model keeps the start-up floor";
}

TEST_F(CommandLineTest, FivePathsUseTheFirstFour)
{
    ASSERT_EQ(1, Start({modelPath, modelSkinPath, weaponPath, weaponSkinPath, modelPath}));
    EXPECT_EQ(7u, app->model.GetFrameCount());
    EXPECT_EQ(3u, app->weapon.GetFrameCount());
}

TEST_F(CommandLineTest, ThreePathsAreIgnored)
{
    ASSERT_EQ(1, Start({modelPath, modelSkinPath, weaponPath}));
    EXPECT_EQ(164u, app->model.GetFrameCount());
    EXPECT_EQ(147u, app->weapon.GetFrameCount());
    EXPECT_NE(0u, app->modelSkin);
}

// One path opens that mesh as MD2 does: its own skin (body.pcx beside it),
// no weapon, the floor at its feet, all frames playing.
TEST_F(CommandLineTest, OnePathOpensThatMeshAlone)
{
    ASSERT_EQ(1, Start({modelPath}));
    EXPECT_EQ(7u, app->model.GetFrameCount());
    EXPECT_EQ((std::vector<int>{200, 30, 30}), FirstTexel(app->modelSkin)) << "the skin beside the mesh";
    EXPECT_EQ(&app->model, app->modelAnim.GetModel());
    EXPECT_EQ(-1, app->modelAnim.GetSequenceIndex());
    EXPECT_EQ(1u, app->modelAnim.IsPlaying());
    // With one path the weapon is unbound as well as empty, whereas the four-path start binds the
    // weapon's animation to its model.
    EXPECT_EQ(NULL, app->weaponAnim.GetModel());
    EXPECT_EQ(0u, app->weapon.GetFrameCount());
    EXPECT_EQ(0u, app->weaponSkin);
    // The mesh is scaled to fit the view, so its feet move from y = -1 to -framingScale; a scale
    // of 0.5 would put the floor at -0.5.
    EXPECT_FLOAT_EQ(-1.0f * app->framingScale, app->floorPlane.d) << "the floor at the feet of the framed mesh";
    float expected[16];
    // The shadow matrix depends on the floor's height, so it has to be rebuilt when the floor
    // moves. Keeping the start-up matrix would cast the shadow onto y = -0.7.
    Plane(0, 1, 0, app->floorPlane.d).BuildShadowMatrix(app->lightPosition, expected);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(expected[i], app->shadowMatrix[i]) << "shadow matrix element " << i;
    EXPECT_FALSE(Checked(IDM_PAUSE));
}

// The title names the model file shown and its skin file, "MD2" alone for
// the embedded model.
TEST_F(CommandLineTest, TitleNamesTheModelFileShown)
{
    // An empty skin path is looked up and named in brackets, while a missing skin file leaves the
    // brackets out. A missing mesh gives "MD2" both when the embedded model takes its place and
    // when four paths leave the model empty.
    const struct {
        std::vector<std::string> arguments;
        const char* title;
    } cases[] = {
        {{}, "MD2"},
        {{modelPath}, "body.md2 [body.pcx] - MD2"},
        {{modelPath, modelSkinPath, weaponPath, weaponSkinPath}, "body.md2 [body.pcx] - MD2"},
        {{modelPath, "", weaponPath, weaponSkinPath}, "body.md2 [body.pcx] - MD2"},
        {{modelPath, files.Path("none.pcx"), weaponPath, weaponSkinPath}, "body.md2 - MD2"},
        {{files.Path("none.md2")}, "MD2"},
        {{files.Path("none.md2"), modelSkinPath, weaponPath, weaponSkinPath}, "MD2"},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(1, Start(c.arguments));
        char title[256] = {};
        GetWindowTextA(app->window, title, sizeof title);
        EXPECT_STREQ(c.title, title) << c.arguments.size() << " arguments";
        // Ends this viewer before the next one starts. The fixture files stay, as they belong to
        // the test object. GoogleTest calls TearDown once more after the last round, so it must
        // bear being called twice.
        TearDown();
    }
}

// A path that does not load leaves the default scene, as MD2 would.
TEST_F(CommandLineTest, OnePathThatDoesNotLoadShowsTheDefaults)
{
    formats::Bytes truncated = formats::WriteMD2(fixtures::BoxModel({{0, 0, 0}, {1, 1, 1}}, {"a1", "a2"}));
    // The file still begins as a proper MD2 but ends 20 bytes early, so the loader has to notice
    // that the data runs short, not just that a file is missing.
    truncated.resize(truncated.size() - 20);
    for (const std::string& path : {files.Path("none.md2"), files.Write("cut.md2", truncated)}) {
        ASSERT_EQ(1, Start({path}));
        EXPECT_EQ(EmbeddedFrameCount(IDR_MODEL), app->model.GetFrameCount()) << path;
        EXPECT_EQ(EmbeddedFrameCount(IDR_WEAPON), app->weapon.GetFrameCount()) << path;
        EXPECT_EQ(&app->weapon, app->weaponAnim.GetModel()) << path;
        EXPECT_NE(0u, app->modelSkin) << path;
        EXPECT_NE(0u, app->weaponSkin) << path;
        EXPECT_EQ(-0.7f, app->floorPlane.d) << path;
        TearDown();
    }
}

// Start-up shows nothing modal: the files that did not load are named in one
// warning box at the first update, once the window shows, and only then.
TEST_F(CommandLineTest, FilesThatDoNotLoadAreSaidOnceTheWindowShows)
{
    ASSERT_EQ(1, Start({files.Path("none.md2"), files.Path("none.pcx"), weaponPath, weaponSkinPath}));
    EXPECT_EQ(3u, app->weapon.GetFrameCount()) << "the files that load are shown";
    // Posted before Update because Update does not return while the box is open: the box's own
    // message loop delivers this message, which closes the box with that caption.
    PostMessageA(app->window, RecordingViewer::closeDialogMessage, 0, reinterpret_cast<LPARAM>("md2stage"));
    app->Update();
    ASSERT_NE(static_cast<HWND>(NULL), app->dialogSeen) << "the box ran its own message loop";
    EXPECT_FALSE(IsWindow(app->dialogSeen)) << "OK closed it";

    app->dialogSeen = NULL;
    PostMessageA(app->window, RecordingViewer::closeDialogMessage, 0, reinterpret_cast<LPARAM>("md2stage"));
    app->Update();
    // With no box there is no inner loop to take the second message, so it is delivered here and
    // must find nothing to close. It also keeps the message from lingering in the queue.
    DispatchQueued();
    EXPECT_EQ(static_cast<HWND>(NULL), app->dialogSeen) << "said once";
}

// The four paths are taken as they stand: a skin path that does not load
// leaves the mesh untextured, though a skin lies beside it.
TEST_F(CommandLineTest, FourPathsLookForNoSkin)
{
    ASSERT_EQ(1, Start({modelPath, files.Path("none.pcx"), weaponPath, files.Path("none.bmp")}));
    EXPECT_EQ(7u, app->model.GetFrameCount());
    EXPECT_EQ(0u, app->modelSkin);
    EXPECT_EQ(0u, app->weaponSkin);
}

// An empty skin path asks for the mesh's own skin, as one path does: here the
// files beside the meshes (body.pcx, blade.bmp).
TEST_F(CommandLineTest, FourPathsWithEmptySkinsLookThemUp)
{
    ASSERT_EQ(1, Start({modelPath, "", weaponPath, ""}));
    EXPECT_EQ(7u, app->model.GetFrameCount());
    EXPECT_EQ(3u, app->weapon.GetFrameCount());
    EXPECT_EQ((std::vector<int>{200, 30, 30}), FirstTexel(app->modelSkin)) << "the skin beside the model";
    EXPECT_EQ((std::vector<int>{30, 30, 200}), FirstTexel(app->weaponSkin)) << "the skin beside the weapon";
    EXPECT_EQ(-0.7f, app->floorPlane.d) << "a four-path model keeps the start-up floor";
}

// Only the empty slot is looked up; a mesh that does not load gets no skin.
TEST_F(CommandLineTest, EmptySkinPathsOnlyWhereGiven)
{
    formats::Bytes truncated = formats::WriteMD2(fixtures::BoxModel({{0, 0, 0}, {1, 1, 1}}, {"a1", "a2"}));
    truncated.resize(truncated.size() - 20);
    const std::string cut = files.Write("cut.md2", truncated);
    // A good skin lies beside the cut mesh, so an untextured model proves that the lookup was
    // skipped, not that it found nothing.
    files.Write("cut.pcx", fixtures::FlatPcx(30, 200, 30));
    ASSERT_EQ(1, Start({cut, "", weaponPath, modelSkinPath}));
    // Four paths do not fall back on the embedded model, unlike a single path that fails.
    EXPECT_EQ(0u, app->model.GetFrameCount());
    EXPECT_EQ(0u, app->modelSkin) << "no skin for a mesh that did not load";
    EXPECT_EQ((std::vector<int>{200, 30, 30}), FirstTexel(app->weaponSkin)) << "the given skin, not the one beside";
}

TEST_F(CommandLineTest, TwoPathsAreIgnored)
{
    ASSERT_EQ(1, Start({modelPath, modelSkinPath}));
    EXPECT_EQ(EmbeddedFrameCount(IDR_MODEL), app->model.GetFrameCount());
    EXPECT_EQ(EmbeddedFrameCount(IDR_WEAPON), app->weapon.GetFrameCount());
    EXPECT_NE(0u, app->modelSkin);
    EXPECT_EQ(-0.7f, app->floorPlane.d);
}

TEST_F(CommandLineTest, MissingFilesLeaveModelsEmptyButBound)
{
    ASSERT_EQ(1,
              Start({files.Path("none.md2"), files.Path("none.pcx"), files.Path("none2.md2"), files.Path("none.bmp")}));
    EXPECT_EQ(0u, app->model.GetFrameCount());
    EXPECT_EQ(0u, app->weapon.GetFrameCount());
    EXPECT_EQ(0u, app->modelSkin);
    EXPECT_EQ(0u, app->weaponSkin);
    EXPECT_EQ(&app->model, app->modelAnim.GetModel()) << "bound to the empty model anyway";
    EXPECT_NE(0u, app->floorTexture) << "the floor always comes from the resources";
}

TEST_F(CommandLineTest, SkinDecoderFollowsTheLastDotOfThePath)
{
    ASSERT_EQ(1, Start());
    const formats::Bytes pcx = fixtures::FlatPcx(10, 200, 10);
    const formats::Bytes bmp = fixtures::FlatBmp(10, 200, 10);
    // The extension alone picks the decoder, never the content: PCX bytes named skin.gif are
    // refused, and BMP bytes named bitmap.pcx go to the PCX decoder and fail there. In
    // skin.pcx.bak the last dot gives "bak", and skinpcx has no dot at all.
    const struct {
        std::string name;
        const formats::Bytes* bytes;
        bool loads;
    } cases[] = {
        {"lower.pcx", &pcx, true}, {"mixed.Pcx", &pcx, true},     {"upper.PCX", &pcx, true},
        {"lower.bmp", &bmp, true}, {"upper.BMP", &bmp, true},     {"skin.gif", &pcx, false},
        {"skinpcx", &pcx, false},  {"skin.pcx.bak", &pcx, false}, {"bitmap.pcx", &bmp, false},
    };
    for (const auto& c : cases) {
        const std::string path = files.Write(c.name, *c.bytes);
        app->ReleaseSkin(app->modelSkin); // a refused skin would keep the one before
        app->LoadSkinFile(path.c_str(), app->modelSkin);
        EXPECT_EQ(c.loads, app->modelSkin != 0) << c.name;
    }
    // The last dot lies in a directory name.
    const std::string directory = files.MakeDirectory("skins.pcx");
    // The text after the last dot is "pcx/skin", which names no format, so the file is refused
    // although its bytes are a valid PCX.
    const std::string inside = directory + "/skin";
    formats::WriteFileBytes(inside, pcx);
    app->ReleaseSkin(app->modelSkin);
    app->LoadSkinFile(inside.c_str(), app->modelSkin);
    EXPECT_EQ(0u, app->modelSkin) << inside;
}

TEST_F(CommandLineTest, LoadingOperationsTakeTheContextOnlyWhenNoneIsCurrent)
{
    ASSERT_EQ(1, Start());
    struct Operation {
        const char* name;
        std::function<void()> run;
    };
    // Each operation runs twice, first without a context and then with one. ReleaseSkin's second
    // run meets a slot that is already empty and must still leave the current context alone.
    const Operation operations[] = {
        {"LoadModelFile", [&] { app->LoadModelFile(modelPath.c_str(), app->model, app->modelAnim); }},
        {"LoadModelResource",
         [&] { app->LoadModelResource(IDR_WEAPON, app->weapon, app->weaponAnim, GetModuleHandleA(NULL)); }},
        {"LoadSkinFile", [&] { app->LoadSkinFile(modelSkinPath.c_str(), app->modelSkin); }},
        {"ReleaseSkin", [&] { app->ReleaseSkin(app->modelSkin); }},
        {"GetSwapInterval", [&] { app->GetSwapInterval(); }},
        {"SetSwapInterval", [&] { app->SetSwapInterval(1); }},
    };
    for (const Operation& operation : operations) {
        operation.run();
        EXPECT_EQ(NULL, wglGetCurrentContext()) << operation.name << " releases the context it took";
        MakeCurrent();
        operation.run();
        EXPECT_EQ(app->renderContext, wglGetCurrentContext()) << operation.name << " keeps a current context";
        Release();
    }

    // Between frames a skin still loads: the operation made the context current for it.
    app->LoadSkinFile(modelSkinPath.c_str(), app->modelSkin);
    // ReleaseSkin emptied the slot in the loop above, so a non-zero name can only come from this
    // load.
    EXPECT_NE(0u, app->modelSkin);
    MakeCurrent();
    // glIsTexture needs a current context, and it confirms that the name stands for a real texture
    // in the viewer's own context.
    EXPECT_TRUE(glIsTexture(app->modelSkin));
    Release();
    app->ReleaseSkin(app->modelSkin);
    EXPECT_EQ(0u, app->modelSkin);
}

TEST_F(StartupTest, ShutdownDeletesTheThreeTextures)
{
    ASSERT_EQ(1, Start());
    // SendMessage returns after the window has handled the close, so the fields can be read at
    // once.
    SendMessageA(app->window, WM_CLOSE, 0, 0);
    EXPECT_EQ(0u, app->modelSkin);
    EXPECT_EQ(0u, app->weaponSkin);
    EXPECT_EQ(0u, app->floorTexture);
    EXPECT_NE(0u, app->model.GetFrameCount()) << "model memory stays until the object goes";
}

} // namespace
