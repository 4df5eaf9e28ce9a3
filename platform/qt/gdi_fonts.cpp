// CreateFontA, GetStockObject and DeleteObject.
#include <windows.h>

#include "gdi_objects.h"
#include "handle_table.h"

using namespace platform;

namespace {

// Keeps fonts as GdiObject entries in one process-wide handle table and hands callers only the
// handle. CreateFontA adds ordinary entries, while StockFont adds entries marked stock, which the
// function-local statics in SystemFont and GetStockObject create once and then reuse. DeleteObject
// reads that mark to decide whether the entry leaves the table.
HandleTable<GdiObject>& Objects()
{
    static HandleTable<GdiObject> table(0x00050010);
    return table;
}

HGDIOBJ StockFont(const char* face, int height, int weight)
{
    auto object = std::make_shared<GdiObject>();
    object->stock = true;
    object->font.face = face;
    object->font.height = height;
    object->font.weight = weight;
    return Objects().Add<HGDIOBJ>(object);
}

} // namespace

namespace platform {

std::shared_ptr<GdiObject> FindGdiObject(HGDIOBJ object) { return object ? Objects().Find(object) : nullptr; }

// The static runs StockFont on the first call alone, so each later call, including
// GetStockObject(SYSTEM_FONT), returns the same handle.
HGDIOBJ SystemFont()
{
    static HGDIOBJ font = StockFont("Liberation Sans", 16, FW_BOLD);
    return font;
}

} // namespace platform

HFONT WINAPI CreateFontA(int height, int width, int, int, int weight, DWORD italic, DWORD underline, DWORD strikeOut,
                         DWORD charSet, DWORD, DWORD, DWORD quality, DWORD, LPCSTR faceName)
{
    auto object = std::make_shared<GdiObject>();
    object->font.height = height;
    object->font.width = width;
    // A weight of 0 or less becomes FW_NORMAL, so 0 gives 400 and 700 stays 700.
    object->font.weight = weight > 0 ? weight : FW_NORMAL;
    object->font.italic = italic != 0;
    object->font.underline = underline != 0;
    object->font.strikeOut = strikeOut != 0;
    object->font.charSet = charSet;
    object->font.quality = quality;
    object->font.face = faceName ? faceName : "";
    return static_cast<HFONT>(Objects().Add<HGDIOBJ>(object));
}

HGDIOBJ WINAPI GetStockObject(int index)
{
    static HGDIOBJ guiFont = StockFont("Liberation Sans", -11, FW_NORMAL);
    static HGDIOBJ fixedFont = StockFont("Liberation Mono", 13, FW_NORMAL);
    switch (index) {
    case SYSTEM_FONT:
        return SystemFont();
    case DEFAULT_GUI_FONT:
    case ANSI_VAR_FONT:
        return guiFont;
    case ANSI_FIXED_FONT:
    case SYSTEM_FIXED_FONT:
    case OEM_FIXED_FONT:
        return fixedFont;
    default:
        return NULL;
    }
}

BOOL WINAPI DeleteObject(HGDIOBJ handle)
{
    // Unknown, already deleted and null handles all come back null here, and so return FALSE.
    std::shared_ptr<GdiObject> object = FindGdiObject(handle);
    if (!object)
        return FALSE;
    // Stock objects stay; deleting them is allowed and does nothing.
    if (!object->stock)
        Objects().Remove(handle);
    return TRUE;
}
