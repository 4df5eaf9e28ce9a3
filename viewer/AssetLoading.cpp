// MD2App's loading of model meshes and skins, shared by start-up and the
// menu commands. Each operation may run inside the frame's OpenGL work (from
// Init) or between frames (from a command), so it takes the rendering context
// only when none is current.
#include "viewer/MD2App.h"

#include <string.h>

#include "textures/BmpLoader.h"
#include "textures/PcxLoader.h"
#include "textures/TextureLoader.h"
#include "viewer/ContextScope.h"

namespace {

// MD2 units to scene units.
const float modelScale = 0.03f;

enum class SkinFormat { Pcx, Bmp, Unknown };

// The decoder named by the text from the path's last "." to its end, in any case.
SkinFormat SkinFormatOf(const char* path)
{
    const char* extension = strrchr(path, '.');
    if (!extension)
        return SkinFormat::Unknown;
    char upper[5] = {};
    size_t length = strlen(extension);
    if (length != 4)
        return SkinFormat::Unknown;
    for (size_t i = 0; i < length; ++i) {
        char c = extension[i];
        upper[i] = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    }
    if (strcmp(upper, ".PCX") == 0)
        return SkinFormat::Pcx;
    if (strcmp(upper, ".BMP") == 0)
        return SkinFormat::Bmp;
    return SkinFormat::Unknown;
}

} // namespace

void MD2App::LoadModelFile(const char* path, ondo::MD2Model& target, ondo::MD2Animator& animator)
{
    ContextScope context(deviceContext, renderContext);
    // A file that does not load leaves the model as it was; the animator is
    // bound again either way and restarts all frames.
    target.LoadFromFile(path, modelScale);
    animator.Bind(&target);
    animator.SetSequence(-1);
}

void MD2App::LoadModelResource(WORD id, ondo::MD2Model& target, ondo::MD2Animator& animator, HMODULE module)
{
    ContextScope context(deviceContext, renderContext);
    target.LoadFromResource(MAKEINTRESOURCEA(id), "MD2", module, modelScale);
    animator.Bind(&target);
    animator.SetSequence(-1);
}

void MD2App::LoadSkinFile(const char* path, GLuint& slot)
{
    ContextScope context(deviceContext, renderContext);
    // The texture the slot held would otherwise stay allocated until the
    // context goes.
    ondo::DeleteTexture(slot);
    switch (SkinFormatOf(path)) {
    case SkinFormat::Pcx:
        slot = ondo::PcxLoader().LoadFromFile(path);
        break;
    case SkinFormat::Bmp:
        slot = ondo::BmpLoader().LoadFromFile(path);
        break;
    case SkinFormat::Unknown:
        break;
    }
}

void MD2App::ReleaseSkin(GLuint& slot)
{
    ContextScope context(deviceContext, renderContext);
    ondo::DeleteTexture(slot);
}
