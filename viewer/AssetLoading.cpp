// MD2App's loading of model meshes and skins, shared by start-up and the
// menu commands. Each operation may run inside the frame's OpenGL work (from
// Init) or between frames (from a command), so it takes the rendering context
// only when none is current.
#include "viewer/MD2App.h"

#include "ondo/textures/TextureLoader.h"
#include "scene/StageLoading.h"
#include "viewer/ContextScope.h"

// A file that does not load leaves the model and its animator as they were.
int MD2App::LoadModelFile(const char* path, ondo::MD2Model& target, ondo::MD2Animator& animator)
{
    ContextScope context(deviceContext, renderContext);
    return LoadStageMesh(path, sceneModelScale, target, animator) ? 1 : 0;
}

// At start-up the animator is bound even to a mesh that did not load: it then
// plays the empty model.
int MD2App::LoadStartupModelFile(const char* path, ondo::MD2Model& target, ondo::MD2Animator& animator)
{
    if (LoadModelFile(path, target, animator))
        return 1;
    PlayAllFrames(target, animator);
    return 0;
}

void MD2App::LoadModelResource(WORD id, ondo::MD2Model& target, ondo::MD2Animator& animator, HMODULE module)
{
    ContextScope context(deviceContext, renderContext);
    LoadStageMeshResource(id, module, sceneModelScale, target, animator);
}

// A skin that does not load leaves the slot, and the path noted for it, as
// they were.
int MD2App::LoadSkinFile(const char* path, GLuint& slot)
{
    ContextScope context(deviceContext, renderContext);
    if (!LoadStageSkin(path, slot))
        return 0;
    NoteSkinPath(slot, path);
    return 1;
}

void MD2App::ReleaseSkin(GLuint& slot)
{
    ContextScope context(deviceContext, renderContext);
    ondo::DeleteTexture(slot);
    NoteSkinPath(slot, "");
}
