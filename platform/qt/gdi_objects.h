// GDI objects: fonts made by CreateFontA and the stock objects.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

namespace platform {

struct Font {
    int height = 0;
    int width = 0;
    int weight = FW_NORMAL;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    DWORD charSet = ANSI_CHARSET;
    DWORD quality = DEFAULT_QUALITY;
    std::string face;
};

struct GdiObject {
    bool stock = false;
    bool isFont = true;
    Font font;
};

std::shared_ptr<GdiObject> FindGdiObject(HGDIOBJ object);
// The font a new memory DC starts with.
HGDIOBJ SystemFont();

} // namespace platform
