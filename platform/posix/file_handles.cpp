// File handle table and share-mode checks.
#include "file_handles.h"

#include <mutex>
#include <vector>

namespace platform {

namespace {

// Open files and mappings sit in one vector, and a handle is just an encoded slot position. Adding
// an entry checks it against the used slots and fills one; the find and remove calls decode the
// handle and copy the entry out. Callers get copies because a slot may move when the vector grows.
// Descriptors are only stored here, so closing them is left to the caller.
const uintptr_t kHandleStep = 4;

struct Slot {
    bool used = false;
    FileEntry file;
};

std::mutex tableMutex;
std::vector<Slot> table;

// Device and inode identify the file, so two paths to one inode count as the same.
bool SameFile(const FileEntry& a, const FileEntry& b)
{
    return !a.mapping && !b.mapping && a.device == b.device && a.inode == b.inode;
}

// Each open must allow the access of the other (read needs FILE_SHARE_READ,
// write FILE_SHARE_WRITE); an open without read or write access never clashes.
bool Clash(const FileEntry& opened, const FileEntry& wanted)
{
    bool wantedRefused = (wanted.canRead && !(opened.shareMode & FILE_SHARE_READ)) ||
                         (wanted.canWrite && !(opened.shareMode & FILE_SHARE_WRITE));
    bool openedRefused = (opened.canRead && !(wanted.shareMode & FILE_SHARE_READ)) ||
                         (opened.canWrite && !(wanted.shareMode & FILE_SHARE_WRITE));
    return wantedRefused || openedRefused;
}

// Call with tableMutex held; the pointer is good only until the table changes. Handle 8 gives
// index 1, while 0, 6 and INVALID_HANDLE_VALUE (all bits set) give null.
Slot* SlotOf(HANDLE handle)
{
    uintptr_t value = reinterpret_cast<uintptr_t>(handle);
    if (value == 0 || value % kHandleStep != 0)
        return nullptr;
    size_t index = value / kHandleStep - 1;
    if (index >= table.size() || !table[index].used)
        return nullptr;
    return &table[index];
}

// Copies the file behind a handle and, with `release`, frees its slot.
bool CopyFileEntry(HANDLE handle, FileEntry& file, bool release)
{
    std::lock_guard<std::mutex> lock(tableMutex);
    Slot* slot = SlotOf(handle);
    if (!slot)
        return false;
    // Copied before the reset, which would wipe the descriptor the caller needs.
    file = slot->file;
    if (release)
        *slot = Slot();
    return true;
}

} // namespace

HANDLE AddFileEntry(const FileEntry& file)
{
    std::lock_guard<std::mutex> lock(tableMutex);
    for (const Slot& slot : table)
        if (slot.used && SameFile(slot.file, file) && Clash(slot.file, file))
            return INVALID_HANDLE_VALUE;
    // The lowest free slot wins: with 4, 8 and 12 given out and 8 removed, the next handle is 8.
    size_t index = 0;
    while (index < table.size() && table[index].used)
        ++index;
    if (index == table.size())
        table.emplace_back();
    table[index].used = true;
    table[index].file = file;
    return reinterpret_cast<HANDLE>((index + 1) * kHandleStep);
}

// On a mapping's handle this returns false, yet `file` has been overwritten.
bool FindFileEntry(HANDLE handle, FileEntry& file) { return CopyFileEntry(handle, file, false) && !file.mapping; }

bool FindMappingEntry(HANDLE handle, FileEntry& mapping)
{
    return CopyFileEntry(handle, mapping, false) && mapping.mapping;
}

bool RemoveFileEntry(HANDLE handle, FileEntry& file) { return CopyFileEntry(handle, file, true); }

// True also when the table holds no open of the file.
bool OpensAllowDelete(dev_t device, ino_t inode)
{
    std::lock_guard<std::mutex> lock(tableMutex);
    for (const Slot& slot : table)
        if (slot.used && !slot.file.mapping && slot.file.device == device && slot.file.inode == inode &&
            !(slot.file.shareMode & FILE_SHARE_DELETE))
            return false;
    return true;
}

} // namespace platform
