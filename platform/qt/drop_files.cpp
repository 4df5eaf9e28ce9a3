// DragAcceptFiles, DragQueryFileA, DragQueryPoint and DragFinish over the
// global memory block of a drop. A block is read within its own size, so
// that a name without its terminator ends at the block's end.
#include "drop_files.h"

#include <QString>

#include <algorithm>
#include <cstring>

#include "ansi_text.h"
#include "window_object.h"

using namespace platform;

namespace {

// The names a drop holds, in order, as 8-bit text; false for no drop.
bool ReadDrop(HDROP drop, std::vector<std::string>& files, DROPFILES* header)
{
    // Names are appended to `files`, which callers pass in empty. The block is only locked and
    // read here, so a drop can be queried repeatedly until DragFinish.
    HGLOBAL memory = reinterpret_cast<HGLOBAL>(drop);
    SIZE_T size = GlobalSize(memory);
    const unsigned char* bytes = static_cast<const unsigned char*>(GlobalLock(memory));
    if (!bytes)
        return false;
    bool valid = size >= sizeof(DROPFILES);
    DROPFILES dropFiles = {};
    if (valid) {
        std::memcpy(&dropFiles, bytes, sizeof(dropFiles));
        // An offset past the block's end is refused; one exactly at the end is valid and gives no
        // names.
        valid = dropFiles.pFiles <= size;
    }
    if (valid && dropFiles.fWide) {
        // UTF-16 units, read byte by byte: the block need not align them.
        std::u16string name;
        // Two bytes make a unit, low byte first: 0x41 0x00 is 'A'. Both must lie within the block,
        // so an odd last byte is not read.
        for (SIZE_T at = dropFiles.pFiles; at + 1 < size; at += 2) {
            char16_t unit = static_cast<char16_t>(bytes[at] | (bytes[at + 1] << 8));
            if (unit) {
                name.push_back(unit);
                continue;
            }
            // A terminator with no name before it closes the list.
            if (name.empty())
                break;
            files.push_back(ToAnsi(QString::fromUtf16(name.data(), static_cast<qsizetype>(name.size()))));
            name.clear();
        }
    } else if (valid) {
        std::string name;
        for (SIZE_T at = dropFiles.pFiles; at < size; ++at) {
            if (bytes[at]) {
                name.push_back(static_cast<char>(bytes[at]));
                continue;
            }
            if (name.empty())
                break;
            files.push_back(name);
            name.clear();
        }
    }
    GlobalUnlock(memory);
    if (header)
        *header = dropFiles;
    return valid;
}

} // namespace

namespace platform {

HDROP MakeDrop(const std::vector<std::string>& files, POINT clientPoint, bool inClientArea)
{
    // Each name takes its length plus a terminator, and one more byte closes the list: "/a" and
    // "/bc" need 3 + 4 + 1 = 8 bytes after the header.
    SIZE_T size = sizeof(DROPFILES) + 1;
    for (const std::string& file : files)
        size += file.size() + 1;
    // GHND fills the block with zeros, which supplies the closing byte that the loop below never
    // writes.
    HGLOBAL memory = GlobalAlloc(GHND, size);
    unsigned char* bytes = static_cast<unsigned char*>(GlobalLock(memory));
    if (!bytes)
        return NULL;
    DROPFILES header = {};
    header.pFiles = sizeof(DROPFILES);
    header.pt = clientPoint;
    // fNC has the opposite sense: it is TRUE outside the client area. DragQueryPoint turns it
    // round again.
    header.fNC = inClientArea ? FALSE : TRUE;
    header.fWide = FALSE;
    std::memcpy(bytes, &header, sizeof(header));
    unsigned char* name = bytes + sizeof(DROPFILES);
    for (const std::string& file : files) {
        std::memcpy(name, file.c_str(), file.size() + 1);
        name += file.size() + 1;
    }
    GlobalUnlock(memory);
    return reinterpret_cast<HDROP>(memory);
}

} // namespace platform

void WINAPI DragAcceptFiles(HWND handle, BOOL accept)
{
    // Only the style bit changes here. AnswerDrag and TakeDrop look at it for each event, so the
    // change counts from the next one.
    std::shared_ptr<Window> window = FindWindowOrFail(handle);
    if (!window)
        return;
    if (accept)
        window->exStyle |= WS_EX_ACCEPTFILES;
    else
        window->exStyle &= ~static_cast<DWORD>(WS_EX_ACCEPTFILES);
}

UINT WINAPI DragQueryFileA(HDROP drop, UINT index, LPSTR file, UINT size)
{
    std::vector<std::string> files;
    if (!ReadDrop(drop, files, nullptr))
        return 0;
    // This index asks for the number of files, so it must be tested before the range check, which
    // would refuse it.
    if (index == 0xFFFFFFFF)
        return static_cast<UINT>(files.size());
    if (index >= files.size())
        return 0;
    const std::string& name = files[index];
    // No buffer, or one of no room, asks for the length.
    if (!file || size == 0)
        return static_cast<UINT>(name.size());
    // One byte is kept for the terminator: "/tmp/a" in a buffer of 5 gives "/tmp" and returns 4.
    size_t copied = std::min<size_t>(name.size(), size - 1);
    std::memcpy(file, name.data(), copied);
    file[copied] = '\0';
    return static_cast<UINT>(copied);
}

BOOL WINAPI DragQueryPoint(HDROP drop, LPPOINT point)
{
    std::vector<std::string> files;
    DROPFILES header = {};
    // The names are read only because ReadDrop checks and reads in one pass; just the header is
    // used.
    if (!ReadDrop(drop, files, &header) || !point)
        return FALSE;
    *point = header.pt;
    return header.fNC ? FALSE : TRUE;
}

void WINAPI DragFinish(HDROP drop) { GlobalFree(reinterpret_cast<HGLOBAL>(drop)); }
