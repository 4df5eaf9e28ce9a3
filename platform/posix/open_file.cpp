// OpenFile and _lclose, the 16-bit style file calls, over CreateFileA and
// CloseHandle. The returned HFILE is the handle value, so it can be cast to
// HANDLE for ReadFile and SetFilePointer. The path is used as given (no
// search of the Windows or PATH folders).
#include <windows.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

const UINT kAccessMask = 0x0003;
const UINT kShareMask = 0x0070;

DWORD AccessOf(UINT style)
{
    switch (style & kAccessMask) {
    case OF_WRITE:
        return GENERIC_WRITE;
    case OF_READWRITE:
        return GENERIC_READ | GENERIC_WRITE;
    default:
        return GENERIC_READ;
    }
}

// Compatibility mode shares everything; the deny modes refuse what they name.
DWORD ShareModeOf(UINT style)
{
    switch (style & kShareMask) {
    case OF_SHARE_EXCLUSIVE:
        return 0;
    case OF_SHARE_DENY_WRITE:
        return FILE_SHARE_READ;
    case OF_SHARE_DENY_READ:
        return FILE_SHARE_WRITE;
    default:
        return FILE_SHARE_READ | FILE_SHARE_WRITE;
    }
}

std::string FullPath(const char* path)
{
    char resolved[PATH_MAX];
    if (realpath(path, resolved))
        return resolved;
    if (path[0] == '/')
        return path;
    char folder[PATH_MAX];
    if (!getcwd(folder, sizeof(folder)))
        return path;
    return std::string(folder) + "/" + path;
}

// szPathName holds what fits of the full path (Win32 limits it to 128 bytes;
// the file is opened whatever its length).
void FillInfo(LPOFSTRUCT info, const char* path, DWORD error)
{
    if (!info)
        return;
    info->cBytes = sizeof(OFSTRUCT);
    info->fFixedDisk = 1;
    info->nErrCode = static_cast<WORD>(error);
    std::string full = FullPath(path);
    size_t length = full.size() < OFS_MAXPATHNAME - 1 ? full.size() : OFS_MAXPATHNAME - 1;
    memcpy(info->szPathName, full.data(), length);
    info->szPathName[length] = '\0';
}

HFILE Fail(LPOFSTRUCT info, const char* path)
{
    DWORD error = GetLastError();
    if (path)
        FillInfo(info, path, error);
    else if (info)
        info->nErrCode = static_cast<WORD>(error);
    return HFILE_ERROR;
}

} // namespace

HFILE WINAPI OpenFile(LPCSTR path, LPOFSTRUCT info, UINT style)
{
    if (style & OF_REOPEN) {
        if (!info) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return HFILE_ERROR;
        }
        path = info->szPathName;
    }
    if (path == NULL) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return Fail(info, NULL);
    }
    if (style & OF_PARSE) {
        FillInfo(info, path, ERROR_SUCCESS);
        return 0;
    }
    if (style & OF_DELETE) {
        if (!DeleteFileA(path))
            return Fail(info, path);
        FillInfo(info, path, ERROR_SUCCESS);
        return TRUE;
    }
    DWORD creation = (style & OF_CREATE) ? CREATE_ALWAYS : OPEN_EXISTING;
    HANDLE handle = CreateFileA(path, AccessOf(style), ShareModeOf(style), NULL, creation, FILE_ATTRIBUTE_NORMAL, NULL);
    if (handle == INVALID_HANDLE_VALUE)
        return Fail(info, path);
    FillInfo(info, path, ERROR_SUCCESS);
    if (style & OF_EXIST) {
        CloseHandle(handle);
        return TRUE;
    }
    return static_cast<HFILE>(reinterpret_cast<intptr_t>(handle));
}

HFILE WINAPI _lclose(HFILE file)
{
    return CloseHandle(reinterpret_cast<HANDLE>(static_cast<intptr_t>(file))) ? 0 : HFILE_ERROR;
}
