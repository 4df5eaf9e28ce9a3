// platform::ParseDialogTemplate: the DIALOG (DLGTEMPLATE) and DIALOGEX
// (DLGTEMPLATEEX) binary templates with their controls.
#include "templates.h"

#include "template_reader.h"

namespace platform {

namespace {

// Reads a dialog template in one forward pass: header, optional font, then the controls one after
// another. The first two words decide between the two layouts, and that choice picks the font
// fields and the item reader. The helpers share one TemplateReader, whose position is the only
// link between them, so fields must be read in stored order even when their values are dropped. A
// failed read ends the parse, and the caller's dialog is replaced only after the last control has
// been read.
const WORD kExVersion = 1;
const WORD kExSignature = 0xFFFF;

// Predefined control classes, by their ordinal (0x80 + index) and name.
const char* const kClassNames[] = {"BUTTON", "EDIT", "STATIC", "LISTBOX", "SCROLLBAR", "COMBOBOX"};
const WORD kFirstClassOrdinal = 0x80;
const size_t kClassCount = sizeof(kClassNames) / sizeof(kClassNames[0]);

// The smallest control record: fixed fields, empty class and title, no data.
const size_t kMinItemSize = 24;

// Changes the letters a to z alone, so the result does not depend on the locale and other bytes
// pass through.
std::string ToUpperAscii(std::string text)
{
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// Predefined classes come out in their upper-case name whether the template
// holds the ordinal (as rc.exe writes it) or the name (as llvm-rc does).
std::string ClassName(const std::string& text, WORD ordinal, bool isOrdinal)
{
    if (isOrdinal) {
        // Ordinals 0x80 to 0x85 index the table: 0x82 gives entry 2, STATIC. Others become text,
        // so 0x86 comes out as "#134".
        if (ordinal >= kFirstClassOrdinal && ordinal < kFirstClassOrdinal + kClassCount)
            return kClassNames[ordinal - kFirstClassOrdinal];
        return "#" + std::to_string(ordinal);
    }
    std::string upper = ToUpperAscii(text);
    for (const char* name : kClassNames)
        if (upper == name)
            return upper;
    // Classes outside the table keep their spelling; only a match such as "Button" is changed, to
    // "BUTTON".
    return text;
}

// The value is dropped, but it has a variable length, so reading it is the way to reach the next
// field.
bool SkipStringOrOrdinal(TemplateReader& reader)
{
    std::string text;
    WORD ordinal;
    bool isOrdinal;
    return reader.StringOrOrdinal(text, ordinal, isOrdinal);
}

bool ReadClassAndTitle(TemplateReader& reader, DialogItemTemplate& item)
{
    std::string className;
    WORD ordinal;
    bool isOrdinal;
    if (!reader.StringOrOrdinal(className, ordinal, isOrdinal))
        return false;
    item.windowClass = ClassName(className, ordinal, isOrdinal);
    if (!reader.StringOrOrdinal(item.title, ordinal, isOrdinal))
        return false;
    // Zero means that the title is text.
    item.titleOrdinal = isOrdinal ? ordinal : 0;
    return true;
}

bool ReadRectangle(TemplateReader& reader, short& x, short& y, short& cx, short& cy)
{
    int16_t values[4];
    for (int16_t& value : values)
        if (!reader.Short(value))
            return false;
    x = values[0];
    y = values[1];
    cx = values[2];
    cy = values[3];
    return true;
}

bool ReadExItem(TemplateReader& reader, DialogItemTemplate& item)
{
    DWORD helpId, id;
    WORD extraCount;
    if (!reader.DWord(helpId) || !reader.DWord(item.exStyle) || !reader.DWord(item.style) ||
        !ReadRectangle(reader, item.x, item.y, item.cx, item.cy) || !reader.DWord(id) ||
        !ReadClassAndTitle(reader, item) || !reader.Word(extraCount) || !reader.Skip(extraCount))
        return false;
    // The extended form holds a 32-bit id, read as signed: 0xFFFFFFFF becomes -1.
    item.id = static_cast<int>(static_cast<int32_t>(id));
    return true;
}

// The creation data of a DLGITEMTEMPLATE starts with its size in bytes,
// the size word included.
bool ReadItem(TemplateReader& reader, DialogItemTemplate& item)
{
    WORD id, extraSize;
    if (!reader.DWord(item.style) || !reader.DWord(item.exStyle) ||
        !ReadRectangle(reader, item.x, item.y, item.cx, item.cy) || !reader.Word(id) ||
        !ReadClassAndTitle(reader, item) || !reader.Word(extraSize))
        return false;
    // Sizes 0 and 2 both mean no data, since the size word has been read already. A size of 6
    // leaves 4 bytes to skip.
    if (extraSize > sizeof(WORD) && !reader.Skip(extraSize - sizeof(WORD)))
        return false;
    // Sign extension turns 0xFFFF into -1, the same value that the extended form gives for a
    // static control's id.
    item.id = static_cast<int16_t>(id);
    return true;
}

bool ReadFont(TemplateReader& reader, bool extended, DialogTemplate& dialog)
{
    // Without DS_SETFONT the template holds no font fields at all; reading them anyway would eat
    // into the first control.
    if (!(dialog.style & DS_SETFONT))
        return true;
    if (!reader.Word(dialog.pointSize))
        return false;
    if (extended) {
        BYTE charset;
        if (!reader.Word(dialog.weight) || !reader.Byte(dialog.italic) || !reader.Byte(charset))
            return false;
    }
    return reader.String(dialog.typeface);
}

} // namespace

bool ParseDialogTemplate(const uint8_t* data, size_t size, DialogTemplate& dialog)
{
    TemplateReader reader(data, size);
    DialogTemplate parsed;
    WORD version, signature, count;
    if (!reader.Word(version) || !reader.Word(signature))
        return false;
    bool extended = version == kExVersion && signature == kExSignature;
    if (extended) {
        DWORD helpId;
        if (!reader.DWord(helpId) || !reader.DWord(parsed.exStyle) || !reader.DWord(parsed.style))
            return false;
    } else {
        // In the older layout these words are the low and high halves of the style: 0x08C0 and
        // 0x80C8 make 0x80C808C0.
        parsed.style = static_cast<DWORD>(version) | (static_cast<DWORD>(signature) << 16);
        if (!reader.DWord(parsed.exStyle))
            return false;
    }
    if (!reader.Word(count) || !ReadRectangle(reader, parsed.x, parsed.y, parsed.cx, parsed.cy) ||
        !SkipStringOrOrdinal(reader) /* menu */ || !SkipStringOrOrdinal(reader) /* class */ ||
        !reader.String(parsed.title) || !ReadFont(reader, extended, parsed))
        return false;

    // Checked before the resize, so that a false count cannot ask for more items than the data
    // could hold: 100 bytes left allow 4 controls, and a count of 5 fails.
    if (reader.Remaining() / kMinItemSize < count)
        return false;
    parsed.items.resize(count);
    for (DialogItemTemplate& item : parsed.items) {
        // Each control starts on a 4-byte boundary, while the strings before it can end on any
        // word: from offset 30 reading goes on at 32.
        reader.Align(4);
        if (!(extended ? ReadExItem(reader, item) : ReadItem(reader, item)))
            return false;
    }
    dialog = std::move(parsed);
    return true;
}

} // namespace platform
