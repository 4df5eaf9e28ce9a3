// MD2App's skins to choose from: Next skin (K) and Next weapon skin
// (Shift+K) step a model through the skins its mesh file has (the skin list
// of ondo/skins), and the skin files on are noted for the title and the
// overlay.
#include "viewer/MD2App.h"

#include <string>
#include <vector>

#include "ondo/skins/SkinList.h"

const char* FileNamePart(const std::string& path)
{
    const size_t slash = path.find_last_of("/\\");
    return path.c_str() + (slash == std::string::npos ? 0 : slash + 1);
}

// With Shift held the weapon's, as a drop with Shift goes to the weapon.
void MD2App::SelectNextSkin()
{
    if (GetKeyState(VK_SHIFT) < 0)
        SelectNextWeaponSkin();
    else
        StepSkin(modelPath, model, modelAnim, modelSkin);
}

void MD2App::SelectNextWeaponSkin() { StepSkin(weaponPath, weapon, weaponAnim, weaponSkin); }

// The skin after the one on, wrapping around; after a skin not in the list
// (the embedded one, one chosen with PCX, none) the first. A skin that does
// not load is passed over without a word, since the user did not pick it;
// when none loads the skin on stays. The embedded
// model, a model not shown and a mesh without skins change nothing.
void MD2App::StepSkin(const std::string& meshPath, const ondo::MD2Model& mesh, const ondo::MD2Animator& animator,
                      GLuint& slot)
{
    if (meshPath.empty() || animator.GetModel() != &mesh)
        return;
    const std::vector<std::string> skins = ondo::ListSkins(meshPath.c_str(), mesh);
    const int count = static_cast<int>(skins.size());
    const int on = ondo::IndexOfSkin(skins, &slot == &weaponSkin ? weaponSkinPath : modelSkinPath);
    for (int step = 1; step <= count; ++step) {
        const int next = (on + step) % count;
        if (next == on)
            return;
        std::string failure;
        if (LoadSkinFileQuietly(skins[next].c_str(), slot, failure))
            return;
    }
}

// The title names the model's skin; the weapon's is only noted.
void MD2App::NoteSkinPath(const GLuint& slot, const char* path)
{
    if (&slot == &modelSkin) {
        modelSkinPath = path;
        ShowTitle();
    } else if (&slot == &weaponSkin) {
        weaponSkinPath = path;
    }
}
