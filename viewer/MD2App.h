// MD2App: the viewer. It shows a main model and its weapon on a translucent
// floor with their reflection and the main model's shadow, drives both from
// the menu and the keyboard, and prints a text overlay. State and start-up
// live in MD2App.cpp, asset loading in AssetLoading.cpp, drawing in
// Rendering.cpp (the scene's passes in scene/), the command table in Commands.cpp and the per-frame update
// with the keyboard in Update.cpp.
#pragma once

#include <windows.h>

#include <GL/gl.h>

#include <cstdint>

#include "app/App.h"
#include "md2/MD2Animator.h"
#include "md2/MD2Model.h"
#include "text/FontBmp.h"
#include "scene/Plane.h"

class MD2App : public App {
public:
    MD2App();

    void Render() override;
    void Shutdown() override;
    int Init() override;
    int Update() override;
    void SetFrameRate(float framesPerSecond) override;
    int OnCommand(WORD command, WORD notification) override;
    void DescribeWindow(WNDCLASSEXA& windowClass, DWORD& style, DWORD& exStyle, int& x, int& y, int& width,
                        int& height) override;
    void DescribePixelFormat(PIXELFORMATDESCRIPTOR& descriptor) override;
    LRESULT WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    ~MD2App() override;

    // Asset loading, each under the context rule: the rendering context is made
    // current only when the thread has none, and released again only then.
    void LoadModelFile(const char* path, ondo::MD2Model& target, ondo::MD2Animator& animator);
    void LoadModelResource(WORD id, ondo::MD2Model& target, ondo::MD2Animator& animator, HMODULE module);
    void LoadSkinFile(const char* path, GLuint& slot);
    void ReleaseSkin(GLuint& slot);
    void UpdateMenuChecks();

    // Scene passes, drawn by scene/ from the viewer's state.
    void DrawModels(int mirrored);
    void DrawFloor(int maskOnly);
    void DrawShadow();
    void DrawOverlay();

    // File chooser and the swap interval behind V-Sync.
    int ChooseFile(HWND owner, const char* filter, char* path, char* fileName, DWORD size);
    int GetSwapInterval();
    void SetSwapInterval(int interval);
    void FitFloorToModel();

    float cameraYaw;
    float cameraPitch;
    float cameraDistance;
    Plane floorPlane;
    float shadowMatrix[16];
    float lightPosition[4];
    int wireframe;
    int textures;
    int shadow;
    int lighting;
    int floorOn;
    int fog;
    int animInfo;
    int reflection;
    int active;
    ondo::FontBmp font;
    ondo::MD2Model model;
    ondo::MD2Animator modelAnim;
    GLuint modelSkin;
    ondo::MD2Model weapon;
    ondo::MD2Animator weaponAnim;
    GLuint weaponSkin;
    GLuint floorTexture;
    float frameRate;
    int clientWidth;
    int clientHeight;
    char modelFrameName[20];
    char modelSequenceName[17];

    // Each overlay line is formatted here before it is printed.
    static char overlayText[256];

private:
    int ConfirmWithoutAcceleration();
    void LoadStartupAssets();

    // The commands of the menu, the keyboard and the accelerator.
    void CloseMainWindow();
    void TogglePause();
    void ToggleInterpolation();
    void ChooseModelMesh();
    void ChooseModelSkin();
    void SelectNextAnimation();
    void ChooseWeaponMesh();
    void ChooseWeaponSkin();
    void ClearWeapon();
    void ToggleLighting();
    void Zoom(float distanceChange);
    void ResetView();
    void CycleSwapInterval();

    void SendShortcutCommand(WPARAM virtualKey);
    void TurnCameraWithArrowKeys();
};

// True when the GL_VENDOR string names Microsoft's software OpenGL, in any case.
bool IsSoftwareOpenGL(const char* vendor);

// Writes the label of the animator's current sequence: "-" without a model,
// "[All]" while all frames play, else the sequence's name.
void SequenceLabel(const ondo::MD2Animator& animator, char label[17]);
