// A glTF file's bytes, mapped or read.
#include "export/GltfInputFile.h"

#include <windows.h>

#include "ondo/files/GamePaths.h"

GltfFileBytes::~GltfFileBytes()
{
    if (view_)
        UnmapViewOfFile(view_);
}

bool GltfFileBytes::Map(const std::string& path)
{
    HANDLE file =
        CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return false; // not a file on disk: an archive's entry, or missing
    DWORD high = 0;
    const DWORD low = GetFileSize(file, &high);
    HANDLE mapping = NULL;
    // An empty file has no mapping; one past what a view holds is read.
    if (low != 0 && low != INVALID_FILE_SIZE && high == 0)
        mapping = CreateFileMappingA(file, NULL, PAGE_READONLY, 0, 0, NULL);
    CloseHandle(file);
    if (!mapping)
        return false;
    const void* view = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0);
    CloseHandle(mapping);
    if (!view)
        return false;
    view_ = static_cast<const uint8_t*>(view);
    viewSize_ = low;
    return true;
}

bool GltfFileBytes::Read(const std::string& path, std::string& error)
{
    return Map(path) || ondo::ReadGameFile(path, read_, error);
}
