// GDI fonts for programs without a window system: CreateFontA, a memory
// device context to select the font into, and wglUseFontBitmapsA, so that
// FontBmp builds its glyph lists off-screen as it does on the Qt layer.
// fontconfig resolves the face as it does for Qt ("ARIAL" becomes a
// metric-compatible face, Liberation Sans on Debian); FreeType renders each
// glyph as a 1-bit bitmap, which becomes a glBitmap display list with its
// origin on the baseline that advances the raster position by the glyph's
// advance width. The byte codes read as Latin-1, whose printable codes the
// ANSI code page shares.
#include <windows.h>

#include <GL/gl.h>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

struct OffscreenFont {
    int height;
    int weight;
    bool italic;
    std::string face;
};

struct MemoryContext {
    HGDIOBJ selected = nullptr;
};

// The live objects of one kind: the calls of one kind refuse a handle of
// the other, rather than use or delete it as the wrong type.
template <typename Object>
std::set<const void*>& LiveObjects()
{
    static std::set<const void*> objects;
    return objects;
}

template <typename Object>
bool IsLive(const void* object)
{
    return object && LiveObjects<Object>().count(object) != 0;
}

template <typename Object>
Object* Track(Object* object)
{
    LiveObjects<Object>().insert(object);
    return object;
}

template <typename Object>
BOOL Release(const void* handle)
{
    if (!IsLive<Object>(handle))
        return FALSE;
    LiveObjects<Object>().erase(handle);
    delete static_cast<const Object*>(handle);
    return TRUE;
}

// The font file fontconfig gives for the face, weight and slant.
std::string MatchFontFile(const OffscreenFont& font)
{
    std::string path;
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config)
        return path;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(font.face.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(font.weight));
    FcPatternAddInteger(pattern, FC_SLANT, font.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    FcChar8* file = nullptr;
    if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
        path = reinterpret_cast<const char*>(file);
    if (match)
        FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    FcConfigDestroy(config);
    return path;
}

// A positive GDI height is the cell height (ascent plus descent), a negative
// one the character height (the em); 0 asks for a default size.
bool SetHeight(FT_Face face, int height)
{
    FT_Size_RequestRec request = {};
    request.type = height > 0 ? FT_SIZE_REQUEST_TYPE_CELL : FT_SIZE_REQUEST_TYPE_NOMINAL;
    request.height = (height == 0 ? 16 : (height > 0 ? height : -height)) * 64;
    return FT_Request_Size(face, &request) == 0;
}

// The glyph's rows turned bottom row first, as glBitmap reads them.
std::vector<GLubyte> BottomUpRows(const FT_Bitmap& bitmap)
{
    const unsigned rowBytes = (bitmap.width + 7) / 8;
    std::vector<GLubyte> rows(static_cast<size_t>(rowBytes) * bitmap.rows);
    for (unsigned y = 0; y < bitmap.rows; ++y) {
        const unsigned char* source = bitmap.buffer + static_cast<ptrdiff_t>(y) * bitmap.pitch;
        GLubyte* target = &rows[static_cast<size_t>(bitmap.rows - 1 - y) * rowBytes];
        for (unsigned i = 0; i < rowBytes; ++i)
            target[i] = source[i];
    }
    return rows;
}

void CompileGlyph(GLuint list, FT_GlyphSlot glyph)
{
    const FT_Bitmap& bitmap = glyph->bitmap;
    const bool mono = bitmap.pixel_mode == FT_PIXEL_MODE_MONO;
    const std::vector<GLubyte> rows = mono ? BottomUpRows(bitmap) : std::vector<GLubyte>();
    const GLsizei width = mono ? static_cast<GLsizei>(bitmap.width) : 0;
    const GLsizei height = mono ? static_cast<GLsizei>(bitmap.rows) : 0;
    const GLfloat originX = static_cast<GLfloat>(-glyph->bitmap_left);
    const GLfloat originY = static_cast<GLfloat>(height - glyph->bitmap_top);
    const GLfloat advance = static_cast<GLfloat>(glyph->advance.x) / 64.0f;
    glNewList(list, GL_COMPILE);
    glBitmap(width, height, originX, originY, advance, 0.0f, rows.empty() ? nullptr : rows.data());
    glEndList();
}

} // namespace

HFONT WINAPI CreateFontA(int height, int, int, int, int weight, DWORD italic, DWORD, DWORD, DWORD, DWORD, DWORD, DWORD,
                         DWORD, LPCSTR faceName)
{
    OffscreenFont* font =
        Track(new OffscreenFont{height, weight > 0 ? weight : FW_NORMAL, italic != 0, faceName ? faceName : ""});
    return reinterpret_cast<HFONT>(font);
}

HDC WINAPI CreateCompatibleDC(HDC) { return reinterpret_cast<HDC>(Track(new MemoryContext)); }

HGDIOBJ WINAPI SelectObject(HDC dc, HGDIOBJ object)
{
    if (!IsLive<MemoryContext>(dc) || (object && !IsLive<OffscreenFont>(object)))
        return nullptr;
    MemoryContext* context = reinterpret_cast<MemoryContext*>(dc);
    HGDIOBJ previous = context->selected;
    context->selected = object;
    return previous;
}

BOOL WINAPI DeleteObject(HGDIOBJ object) { return Release<OffscreenFont>(object); }

BOOL WINAPI DeleteDC(HDC dc) { return Release<MemoryContext>(dc); }

BOOL WINAPI wglUseFontBitmapsA(HDC dc, DWORD first, DWORD count, DWORD listBase)
{
    if (!IsLive<MemoryContext>(dc))
        return FALSE;
    const HGDIOBJ selected = reinterpret_cast<MemoryContext*>(dc)->selected;
    if (!IsLive<OffscreenFont>(selected))
        return FALSE;
    const OffscreenFont& font = *static_cast<const OffscreenFont*>(selected);
    const std::string path = MatchFontFile(font);
    FT_Library library = nullptr;
    if (path.empty() || FT_Init_FreeType(&library) != 0)
        return FALSE;
    FT_Face face = nullptr;
    BOOL built = FALSE;
    if (FT_New_Face(library, path.c_str(), 0, &face) == 0 && SetHeight(face, font.height)) {
        glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glPixelStorei(GL_UNPACK_LSB_FIRST, GL_FALSE);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
        glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
        for (DWORD i = 0; i < count; ++i) {
            const FT_ULong code = (first + i) & 0xFF;
            if (FT_Load_Char(face, code, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) == 0)
                CompileGlyph(listBase + i, face->glyph);
        }
        glPopClientAttrib();
        built = TRUE;
    }
    if (face)
        FT_Done_Face(face);
    FT_Done_FreeType(library);
    return built;
}
