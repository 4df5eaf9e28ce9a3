// OpenFailureReason: the Win32 errors of an open in words.
#include "ondo/streams/OpenFailure.h"

namespace ondo {

std::string OpenFailureReason(DWORD error)
{
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
        return "no such file";
    case ERROR_PATH_NOT_FOUND:
        return "no such folder";
    case ERROR_ACCESS_DENIED:
        return "access denied";
    case ERROR_SHARING_VIOLATION:
        return "another program holds it";
    case ERROR_CANT_ACCESS_FILE:
        return "not a regular file";
    case ERROR_CANT_RESOLVE_FILENAME:
        return "too many levels of symbolic links";
    default:
        return "error " + std::to_string(static_cast<unsigned long>(error));
    }
}

} // namespace ondo
