// Writing a finished file to disk.
#include <fstream>

#include "tools/formats/Formats.h"

namespace formats {

// Replaces any existing file with the bytes, untranslated, and flushes before reporting, so that a
// failed buffered write shows in the result.
bool WriteFileBytes(const std::string& path, const Bytes& bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file)
        return false;
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file.flush());
}

} // namespace formats
