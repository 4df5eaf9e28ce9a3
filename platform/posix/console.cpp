// GetStdHandle and AttachConsole over the descriptors 0, 1 and 2. Each
// standard handle joins the file table on first use, so WriteFile and
// ReadFile take it; a process here always keeps the descriptors it was
// started with, so there is never a console to attach to.
#include <windows.h>

#include <mutex>
#include <sys/stat.h>

#include "file_handles.h"

namespace {

std::mutex standardMutex;
HANDLE standardHandles[3] = {NULL, NULL, NULL};

int DescriptorOf(DWORD stdHandle)
{
    switch (stdHandle) {
    case STD_INPUT_HANDLE:
        return 0;
    case STD_OUTPUT_HANDLE:
        return 1;
    case STD_ERROR_HANDLE:
        return 2;
    }
    return -1;
}

} // namespace

// A closed descriptor has no handle (NULL, as Win32 gives for a process
// started without one); a handle once given stays the one returned.
HANDLE WINAPI GetStdHandle(DWORD stdHandle)
{
    const int descriptor = DescriptorOf(stdHandle);
    if (descriptor < 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return INVALID_HANDLE_VALUE;
    }
    std::lock_guard<std::mutex> lock(standardMutex);
    HANDLE& handle = standardHandles[descriptor];
    if (handle)
        return handle;
    struct stat status;
    if (fstat(descriptor, &status) != 0)
        return NULL;
    platform::FileEntry file;
    file.descriptor = descriptor;
    file.canRead = descriptor == 0;
    file.canWrite = descriptor != 0;
    file.shareMode = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    file.device = status.st_dev;
    file.inode = status.st_ino;
    HANDLE added = platform::AddFileEntry(file);
    if (added == INVALID_HANDLE_VALUE)
        return NULL;
    handle = added;
    return handle;
}

// As Win32 answers a process that has a console already.
BOOL WINAPI AttachConsole(DWORD)
{
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
}
