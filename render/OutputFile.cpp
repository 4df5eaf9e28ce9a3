// Whole files through a temporary name and a rename.
#include "render/OutputFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

// Writes the bytes to path with ".partial" added, closes that file and renames it to path, so an
// earlier file there stays until the new one is complete. Failures after the opening remove the
// temporary file.
bool WriteWholeFile(const std::string& path, const std::vector<unsigned char>& bytes, std::string& error)
{
    const std::string temporary = path + ".partial";
    FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file) {
        error = std::strerror(errno);
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    const int writeError = errno;
    const bool closed = std::fclose(file) == 0;
    std::error_code code;
    if (!written || !closed) {
        // fclose may change errno, so a failed write reports the value saved before it.
        error = std::strerror(written ? errno : writeError);
        std::filesystem::remove(temporary, code);
        return false;
    }
    std::filesystem::rename(temporary, path, code);
    if (code) {
        error = code.message();
        std::filesystem::remove(temporary, code);
        return false;
    }
    return true;
}
