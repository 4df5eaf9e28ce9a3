// CreateTemporaryFile on Windows: CreateFileA with CREATE_NEW, and a console
// control handler that removes the pending files before the system's own
// handler ends the process. The files are shared for deletion, so that the
// handler's DeleteFileA takes them while they are still open; the system
// removes them as the process closes them.
#include "output/TemporaryFile.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include "output/PendingRemovals.h"

namespace {

void DeletePath(const char* path) { DeleteFileA(path); }

BOOL WINAPI RemovePendingFilesAtInterruption(DWORD)
{
    RemovePendingFiles(DeletePath);
    return FALSE;
}

std::string SystemMessage(DWORD error)
{
    char text[256] = "";
    const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0,
                                        text, sizeof text, nullptr);
    std::string message(text, length);
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == '.'))
        message.pop_back();
    return message.empty() ? "error " + std::to_string(error) : message;
}

} // namespace

std::FILE* CreateTemporaryFile(const std::string& path, bool& nameTaken, std::string& reason)
{
    static const BOOL installed = SetConsoleCtrlHandler(RemovePendingFilesAtInterruption, TRUE);
    (void)installed;
    const HANDLE handle = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                                      CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        nameTaken = error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS;
        reason = SystemMessage(error);
        return nullptr;
    }
    const bool noted = AddPendingRemoval(path);
    const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_WRONLY);
    std::FILE* file = descriptor >= 0 ? _fdopen(descriptor, "wb") : nullptr;
    if (!file) {
        reason = "cannot write to it";
        if (descriptor >= 0)
            _close(descriptor);
        else
            CloseHandle(handle);
        DeleteFileA(path.c_str());
        if (noted)
            DropPendingRemoval(path);
    }
    return file;
}
