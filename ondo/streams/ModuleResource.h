// The bytes of a resource of a module, found, loaded and locked in place: the
// one lookup behind resource streams and models loaded from resources.
#pragma once

#include <windows.h>

namespace ondo {

// A null module means the executable itself. Returns the resource's bytes and
// stores their count, or returns null when finding, loading or locking fails.
inline const BYTE* LockModuleResource(HMODULE module, LPCSTR name, LPCSTR type, DWORD& size)
{
    if (!module)
        module = GetModuleHandleA(nullptr);
    HRSRC found = FindResourceA(module, name, type);
    if (!found)
        return nullptr;
    HGLOBAL loaded = LoadResource(module, found);
    if (!loaded)
        return nullptr;
    const void* locked = LockResource(loaded);
    if (!locked)
        return nullptr;
    size = SizeofResource(module, found);
    return static_cast<const BYTE*>(locked);
}

} // namespace ondo
