// Why a file does not open, in words, from the Win32 error of the failed
// CreateFileA: shared by the model loader and the image reports.
#pragma once

#include <windows.h>

#include <string>

namespace ondo {

// "no such file", "not a regular file", ...; "error N" for an error without words.
std::string OpenFailureReason(DWORD error);

} // namespace ondo
