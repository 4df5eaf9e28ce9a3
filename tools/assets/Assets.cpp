/*
 * Generates the models, textures and icon in memory and returns each one encoded as MD2, PCX or
 * ICO bytes beside its file name.
 */
#include "tools/assets/Assets.h"

#include "tools/assets/Character.h"
#include "tools/assets/Floor.h"
#include "tools/assets/Icon.h"
#include "tools/assets/ModelSkin.h"
#include "tools/assets/Models.h"
#include "tools/assets/Weapon.h"
#include "tools/assets/WeaponSkin.h"

namespace assets {

std::vector<AssetFile> BuildAssetFiles()
{
    // Built once, because both MD2 files are taken from this one result.
    Models models = BuildModels();
    // The skins are painted from a separately built character and sword, not from `models`.
    return {
        {"model.md2", formats::WriteMD2(models.model)},
        {"weapon.md2", formats::WriteMD2(models.weapon)},
        {"floor.pcx", formats::WritePcx(BuildFloor())},
        {"model.pcx", formats::WritePcx(BuildModelSkin(BuildCharacter()))},
        {"weapon.pcx", formats::WritePcx(BuildWeaponSkin(BuildSword()))},
        {"md2stage.ico", formats::WriteIco(BuildIconImages())},
    };
}

} // namespace assets
