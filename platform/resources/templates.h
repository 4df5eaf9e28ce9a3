// Parsed forms of the standard binary resource templates (MENU, ACCELERATORS,
// DIALOG/DIALOGEX, GROUP_ICON/ICON), for the Qt half of the layer, which
// builds real menus, accelerators, dialogs and icons from them. Texts are
// UTF-8. Each parser checks every bound and leaves its output untouched when
// it returns false.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// The bytes of one resource of the executable, or null data when missing.
struct ResourceBytes {
    const uint8_t* data = nullptr;
    size_t size = 0;
};
ResourceBytes FindResourceBytes(LPCSTR name, LPCSTR type);

struct MenuItemTemplate {
    std::string text;                       // as in the script, "&" mnemonics and "\t" kept; empty for separators
    UINT id = 0;                            // command identifier (0 for pop-ups and separators)
    UINT flags = 0;                         // MF_POPUP, MF_SEPARATOR, MF_CHECKED, MF_GRAYED, MF_DISABLED
    std::vector<MenuItemTemplate> children; // items of a pop-up
};
bool ParseMenuTemplate(const uint8_t* data, size_t size, std::vector<MenuItemTemplate>& items);

struct AcceleratorEntry {
    BYTE flags = 0; // FVIRTKEY, FNOINVERT, FSHIFT, FCONTROL, FALT
    WORD key = 0;   // virtual key, or character code without FVIRTKEY
    WORD command = 0;
};
bool ParseAcceleratorTable(const uint8_t* data, size_t size, std::vector<AcceleratorEntry>& entries);

struct DialogItemTemplate {
    DWORD style = 0;
    DWORD exStyle = 0;
    short x = 0, y = 0, cx = 0, cy = 0; // dialog units
    int id = 0;
    std::string windowClass; // "BUTTON", "EDIT", "STATIC", "LISTBOX", "SCROLLBAR", "COMBOBOX" or a name
    std::string title;       // text, when titleOrdinal is 0
    WORD titleOrdinal = 0;   // resource id given as the title (SS_ICON statics)
};

struct DialogTemplate {
    DWORD style = 0;
    DWORD exStyle = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
    std::string title;
    WORD pointSize = 0; // with DS_SETFONT
    WORD weight = 0;
    BYTE italic = 0;
    std::string typeface;
    std::vector<DialogItemTemplate> items;
};
// Both DLGTEMPLATE and DLGTEMPLATEEX forms.
bool ParseDialogTemplate(const uint8_t* data, size_t size, DialogTemplate& dialog);

struct IconImage {
    int width = 0;
    int height = 0;
    int bitCount = 0;
    std::vector<uint8_t> rgba; // width * height * 4, top row first, alpha from the AND mask
};
// The images of an icon group (GROUP_ICON id), decoded from their ICON resources.
bool LoadIconGroup(LPCSTR name, std::vector<IconImage>& images);

} // namespace platform
