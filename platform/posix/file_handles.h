// The table of open files behind file handles. Handle values are small
// multiples of four (4, 8, 12, ...), reused after CloseHandle as on Win32,
// so a HFILE from OpenFile cast to HANDLE names the same file. The table also
// enforces share modes between the opens of one file in this process.
#pragma once

#include <windows.h>

#include <sys/types.h>

namespace platform {

// An open file, or a file mapping (mapping set: its own descriptor of the
// file and the mapping's size; it takes part in no share check).
struct FileEntry {
    int descriptor = -1;
    bool mapping = false;
    uint64_t mappingSize = 0;
    bool canRead = false;
    bool canWrite = false;
    DWORD shareMode = 0;
    dev_t device = 0;
    ino_t inode = 0;
};

// Adds an open file unless its share mode and access clash with another open
// of the same file; returns its handle, or INVALID_HANDLE_VALUE on a clash.
HANDLE AddFileEntry(const FileEntry& file);

// Copies the open file behind a handle; false for a handle that names none
// (a mapping is no open file).
bool FindFileEntry(HANDLE handle, FileEntry& file);

// Copies the file mapping behind a handle; false for a handle that names none.
bool FindMappingEntry(HANDLE handle, FileEntry& mapping);

// Removes a handle from the table and hands back its file.
bool RemoveFileEntry(HANDLE handle, FileEntry& file);

// Whether every open of the file allows it to be deleted.
bool OpensAllowDelete(dev_t device, ino_t inode);

} // namespace platform
