// WhyFileDoesNotOpen: one open through CreateFileA, closed at once.
#include "cli/FileOpening.h"

#include <windows.h>

#include "ondo/streams/OpenFailure.h"

std::string WhyFileDoesNotOpen(const std::string& path)
{
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return "the file does not open: " + ondo::OpenFailureReason(GetLastError());
    CloseHandle(file);
    return "";
}
