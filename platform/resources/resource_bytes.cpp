// platform::FindResourceBytes: the bytes of one resource of the executable,
// through the Win32 resource calls.
#include "templates.h"

namespace platform {

ResourceBytes FindResourceBytes(LPCSTR name, LPCSTR type)
{
    ResourceBytes bytes;
    HMODULE module = GetModuleHandleA(NULL);
    HRSRC resource = FindResourceA(module, name, type);
    HGLOBAL loaded = resource ? LoadResource(module, resource) : NULL;
    const void* data = loaded ? LockResource(loaded) : nullptr;
    if (data) {
        bytes.data = static_cast<const uint8_t*>(data);
        bytes.size = SizeofResource(module, resource);
    }
    return bytes;
}

} // namespace platform
