// Byte helpers for the resource tests, written against the Win32 calls only
// so the same tests run on the layer and on real Win32.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace testing_win32 {

using Bytes = std::vector<uint8_t>;

// The whole file read through CreateFileA and ReadFile; empty when missing.
inline Bytes ReadWholeFile(const std::string& path)
{
    Bytes bytes;
    HANDLE file =
        CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return bytes;
    bytes.resize(GetFileSize(file, NULL));
    DWORD read = 0;
    if (!bytes.empty() &&
        (!ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, NULL) || read != bytes.size()))
        bytes.clear();
    CloseHandle(file);
    return bytes;
}

// The bytes of a resource of the executable through FindResourceA,
// LoadResource, LockResource and SizeofResource; empty when missing.
inline Bytes ResourceBytes(LPCSTR name, LPCSTR type)
{
    HMODULE module = GetModuleHandleA(NULL);
    HRSRC resource = FindResourceA(module, name, type);
    if (!resource)
        return Bytes();
    HGLOBAL loaded = LoadResource(module, resource);
    const uint8_t* data = static_cast<const uint8_t*>(LockResource(loaded));
    if (!data)
        return Bytes();
    return Bytes(data, data + SizeofResource(module, resource));
}

} // namespace testing_win32
