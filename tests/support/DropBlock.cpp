// BuildDropBlock: GlobalAlloc'd DROPFILES followed by its names.
#include "tests/support/DropBlock.h"

#include <shlobj.h>

#include <cstring>

namespace testsupport {

HDROP BuildDropBlock(const std::vector<std::string>& names, POINT point, BOOL outsideClientArea, bool wide)
{
    const size_t unit = wide ? 2 : 1;
    size_t size = sizeof(DROPFILES) + unit;
    for (const std::string& name : names)
        size += (name.size() + 1) * unit;
    HGLOBAL memory = GlobalAlloc(GHND, size);
    unsigned char* bytes = static_cast<unsigned char*>(GlobalLock(memory));
    if (!bytes)
        return NULL;
    DROPFILES header = {};
    header.pFiles = sizeof(DROPFILES);
    header.pt = point;
    header.fNC = outsideClientArea;
    header.fWide = wide ? TRUE : FALSE;
    std::memcpy(bytes, &header, sizeof(header));
    size_t at = sizeof(DROPFILES);
    for (const std::string& name : names) {
        for (char c : name) {
            bytes[at] = static_cast<unsigned char>(c);
            at += unit;
        }
        at += unit; // the terminator, zero from GHND
    }
    GlobalUnlock(memory);
    return static_cast<HDROP>(memory);
}

} // namespace testsupport
