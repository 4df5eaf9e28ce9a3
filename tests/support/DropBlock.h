// A drop block built as the shell builds one: GlobalAlloc, DROPFILES, then
// the names, each ended by a zero, and one more zero. Tests post it as
// WM_DROPFILES on the layer and on real Win32 alike.
#pragma once

#include <windows.h>

#include <shellapi.h>

#include <string>
#include <vector>

namespace testsupport {

// With 8-bit names, or with UTF-16 ones (wide), each character of the name
// widened: give wide names of ASCII characters. Null when GlobalAlloc fails.
HDROP BuildDropBlock(const std::vector<std::string>& names, POINT point, BOOL outsideClientArea, bool wide);

} // namespace testsupport
