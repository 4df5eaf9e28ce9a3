// platform::ParseMenuTemplate: the MENU (version 0) and MENUEX (version 1)
// binary templates.
#include "templates.h"

#include "template_reader.h"

namespace platform {

namespace {

// Builds a tree of menu items by recursion, with one parser for each template version and one call
// for each popup level. A level ends at the item flagged as its last, not at a count, so data that
// runs out first is a failure. This depth limit keeps nested popups from exhausting the stack. The
// caller's items are replaced only when the whole tree has been read.
const int kMaxPopupDepth = 32;

// Item options of a standard template.
const WORD kLastItem = MF_END;

// MENUEX item record.
const WORD kExPopup = 0x01;
const WORD kExLastItem = 0x80;
// Only these bits pass into the item's flags; other type and state bits are dropped.
const DWORD kExTypeFlags = MF_SEPARATOR | MF_MENUBARBREAK | MF_MENUBREAK;
const DWORD kExStateFlags = MF_GRAYED | MF_DISABLED | MF_CHECKED;

// A plain item with neither text nor identifier is a separator, which is how
// resource compilers write MENUITEM SEPARATOR.
void MarkSeparator(MenuItemTemplate& item)
{
    // Popups are left out because a standard template stores no id for them, so theirs is 0 as
    // well.
    if (!(item.flags & MF_POPUP) && item.id == 0 && item.text.empty())
        item.flags |= MF_SEPARATOR;
}

bool ParseItems(TemplateReader& reader, int depth, std::vector<MenuItemTemplate>& items)
{
    if (depth > kMaxPopupDepth)
        return false;
    for (;;) {
        MenuItemTemplate item;
        WORD options, id = 0;
        if (!reader.Word(options))
            return false;
        if (!(options & MF_POPUP) && !reader.Word(id))
            return false;
        if (!reader.String(item.text))
            return false;
        item.id = id;
        // The end flag has the same value as MF_HILITE, so it would read as a highlight if it
        // stayed in.
        item.flags = options & ~kLastItem;
        if ((options & MF_POPUP) && !ParseItems(reader, depth + 1, item.children))
            return false;
        MarkSeparator(item);
        items.push_back(std::move(item));
        // The test uses the raw options, as the stored flags no longer hold the end mark. It comes
        // after the children, since a popup can itself be the last item of its level.
        if (options & kLastItem)
            return true;
    }
}

bool ParseExItems(TemplateReader& reader, int depth, std::vector<MenuItemTemplate>& items)
{
    if (depth > kMaxPopupDepth)
        return false;
    for (;;) {
        MenuItemTemplate item;
        DWORD type, state, id, helpId;
        WORD resInfo;
        // Item texts vary in length, so each record is first brought to a 4-byte boundary.
        reader.Align(4);
        if (!reader.DWord(type) || !reader.DWord(state) || !reader.DWord(id) || !reader.Word(resInfo) ||
            !reader.String(item.text))
            return false;
        item.id = id;
        item.flags = (type & kExTypeFlags) | (state & kExStateFlags);
        if (resInfo & kExPopup) {
            item.flags |= MF_POPUP;
            // Only popups carry a help id; it is aligned again after the text and read just to
            // reach the children.
            reader.Align(4);
            if (!reader.DWord(helpId) || !ParseExItems(reader, depth + 1, item.children))
                return false;
        }
        items.push_back(std::move(item));
        if (resInfo & kExLastItem)
            return true;
    }
}

} // namespace

bool ParseMenuTemplate(const uint8_t* data, size_t size, std::vector<MenuItemTemplate>& items)
{
    TemplateReader reader(data, size);
    WORD version, offset;
    // The second header word tells how many bytes to pass over before the first item.
    if (!reader.Word(version) || !reader.Word(offset) || !reader.Skip(offset))
        return false;
    std::vector<MenuItemTemplate> parsed;
    bool ok = false;
    if (version == 0)
        ok = ParseItems(reader, 0, parsed);
    else if (version == 1)
        ok = ParseExItems(reader, 0, parsed);
    if (!ok)
        return false;
    items = std::move(parsed);
    return true;
}

} // namespace platform
