// HDROPs: the global memory blocks (DROPFILES and the names after it) that
// WM_DROPFILES hands a window, made and read here.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace platform {

// A block of 8-bit names, as the shell makes one; null when out of memory.
HDROP MakeDrop(const std::vector<std::string>& files, POINT clientPoint, bool inClientArea);

} // namespace platform
