// Files the pictures are written to, never left half-written: the bytes go to
// a temporary file beside the target, which is renamed over it at the end.
#pragma once

#include <string>
#include <vector>

// Writes bytes to path; false with a reason in error when it cannot.
bool WriteWholeFile(const std::string& path, const std::vector<unsigned char>& bytes, std::string& error);
