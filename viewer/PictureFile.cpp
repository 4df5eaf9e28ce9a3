#include "viewer/PictureFile.h"

#include <shlobj.h>

#include <cstdio>

namespace {

// Names tried before a folder counts as full.
const int highestAttempt = 9999;

bool IsNameCharacter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
           c == '.';
}

// The file name of a path, without folders and without its last ending.
std::string BaseName(const std::string& path)
{
    const size_t slash = path.find_last_of("/\\");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.find_last_of('.');
    if (dot != std::string::npos && dot > 0)
        name.erase(dot);
    return name;
}

// A folder path ends in the separator its own path uses.
std::string Join(const std::string& folder, const std::string& name)
{
    const char separator = folder.find('\\') != std::string::npos ? '\\' : '/';
    if (!folder.empty() && folder.back() == separator)
        return folder + name;
    return folder + separator + name;
}

// Writes all of bytes to a handle; false when a write fails or falls short.
bool WriteAll(HANDLE file, const std::vector<unsigned char>& bytes)
{
    DWORD written = 0;
    const DWORD size = static_cast<DWORD>(bytes.size());
    return WriteFile(file, bytes.data(), size, &written, NULL) && written == size;
}

} // namespace

std::string PicturesFolder()
{
    char folder[MAX_PATH] = {};
    if (FAILED(SHGetFolderPathA(NULL, CSIDL_MYPICTURES | CSIDL_FLAG_CREATE, NULL, SHGFP_TYPE_CURRENT, folder)))
        return std::string();
    return folder;
}

std::string SafeNamePart(const std::string& text, const char* fallback)
{
    std::string part;
    for (char c : text) {
        if (part.empty() && c == '.')
            continue;
        part += IsNameCharacter(c) ? c : '_';
    }
    return part.empty() ? fallback : part;
}

std::string PictureStem(const std::string& modelPath, const char* sequenceLabel, uint32_t frame)
{
    const std::string label = sequenceLabel;
    // The overlay's labels for all frames and for no model.
    const std::string sequence = label == "[All]" ? "all" : label == "-" ? "none" : SafeNamePart(label, "none");
    char number[16];
    snprintf(number, sizeof number, "%03u", static_cast<unsigned>(frame));
    return SafeNamePart(BaseName(modelPath), "md2") + "-" + sequence + "-" + number;
}

std::string PictureFileName(const std::string& stem, int attempt)
{
    if (attempt <= 1)
        return stem + ".png";
    return stem + "-" + std::to_string(attempt) + ".png";
}

bool WriteNewPicture(const std::string& folder, const std::string& stem, const std::vector<unsigned char>& png,
                     std::string& path, DWORD& error)
{
    for (int attempt = 1; attempt <= highestAttempt; ++attempt) {
        const std::string candidate = Join(folder, PictureFileName(stem, attempt));
        // CREATE_NEW fails when the name is taken, also when another program
        // took it a moment ago: the next name is tried instead.
        HANDLE file = CreateFileA(candidate.c_str(), GENERIC_WRITE, 0, NULL, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, NULL);
        if (file == INVALID_HANDLE_VALUE) {
            error = GetLastError();
            if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS)
                continue;
            return false;
        }
        SetLastError(ERROR_SUCCESS);
        const bool written = WriteAll(file, png);
        error = GetLastError();
        CloseHandle(file);
        if (!written) {
            if (error == ERROR_SUCCESS)
                error = ERROR_DISK_FULL; // a write that fell short
            DeleteFileA(candidate.c_str());
            return false;
        }
        path = candidate;
        return true;
    }
    error = ERROR_FILE_EXISTS;
    return false;
}

std::string DescribeWriteError(DWORD error)
{
    switch (error) {
    case ERROR_DISK_FULL:
        return "the disk is full";
    case ERROR_ACCESS_DENIED:
        return "access denied";
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return "no such folder";
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return "every name is taken";
    default:
        return "error " + std::to_string(static_cast<unsigned long>(error));
    }
}
