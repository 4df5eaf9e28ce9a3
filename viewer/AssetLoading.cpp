// MD2App's loading of model meshes and skins, shared by start-up and the
// menu commands. Each operation may run inside the frame's OpenGL work (from
// Init) or between frames (from a command), so it takes the rendering context
// only when none is current.
#include "viewer/MD2App.h"

#include "ondo/textures/ImageFiles.h"
#include "ondo/textures/TextureLoader.h"
#include "viewer/ContextScope.h"

namespace {

// MD2 units to scene units.
const float modelScale = 0.03f;

// Binds the animator to the model and plays all its frames from the first.
void PlayAllFrames(ondo::MD2Model& target, ondo::MD2Animator& animator)
{
    animator.Bind(&target);
    animator.SetSequence(-1);
}

// A new texture from the skin file, by the decoder its ending names (PCX,
// BMP, PNG, TGA, JPEG); 0 when no decoder reads that ending or the file does
// not decode.
GLuint LoadSkinTexture(const char* path)
{
    ondo::TextureLoaderPtr loader = ondo::CreateLoaderForPath(path);
    return loader ? loader->LoadFromFile(path) : 0;
}

} // namespace

// A file that does not load leaves the model and its animator as they were.
int MD2App::LoadModelFile(const char* path, ondo::MD2Model& target, ondo::MD2Animator& animator)
{
    ContextScope context(deviceContext, renderContext);
    if (!target.LoadFromFile(path, modelScale))
        return 0;
    PlayAllFrames(target, animator);
    return 1;
}

// At start-up the animator is bound even to a mesh that did not load: it then
// plays the empty model.
void MD2App::LoadStartupModelFile(const char* path, ondo::MD2Model& target, ondo::MD2Animator& animator)
{
    if (!LoadModelFile(path, target, animator))
        PlayAllFrames(target, animator);
}

void MD2App::LoadModelResource(WORD id, ondo::MD2Model& target, ondo::MD2Animator& animator, HMODULE module)
{
    ContextScope context(deviceContext, renderContext);
    target.LoadFromResource(MAKEINTRESOURCEA(id), "MD2", module, modelScale);
    PlayAllFrames(target, animator);
}

// A skin that does not load leaves the slot as it was. The texture the slot
// held is deleted for the new one, as it would otherwise stay allocated until
// the context goes.
int MD2App::LoadSkinFile(const char* path, GLuint& slot)
{
    ContextScope context(deviceContext, renderContext);
    const GLuint loaded = LoadSkinTexture(path);
    if (!loaded)
        return 0;
    ondo::DeleteTexture(slot);
    slot = loaded;
    return 1;
}

void MD2App::ReleaseSkin(GLuint& slot)
{
    ContextScope context(deviceContext, renderContext);
    ondo::DeleteTexture(slot);
}
