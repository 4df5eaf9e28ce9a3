// The file through which an entry feeds its input to the file paths of the
// library: one per process, in the system's temporary folder, rewritten for
// every input and removed at exit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

// Writes the bytes to the process's scratch file and returns its path.
const std::string& WriteScratchFile(const uint8_t* data, size_t size);

} // namespace fuzz
