// ResStream: a resource's bytes read in place.
#include "ondo/streams/ResStream.h"

#include "ondo/streams/ModuleResource.h"

#include <cstring>

namespace ondo {

ResStream::~ResStream() { Close(); }

int ResStream::Open(HMODULE module, LPCSTR name, LPCSTR type)
{
    Close();
    DWORD resourceSize = 0;
    const BYTE* locked = LockModuleResource(module, name, type, resourceSize);
    if (!locked)
        return 0;
    data = locked;
    size = resourceSize;
    position = 0;
    return 1;
}

int ResStream::Read(void* buffer, DWORD count, DWORD* countRead)
{
    if (position < 0 || static_cast<DWORD>(position) > size) {
        *countRead = 0;
        return 0;
    }
    DWORD available = size - static_cast<DWORD>(position);
    DWORD delivered = count < available ? count : available;
    if (delivered > 0)
        std::memcpy(buffer, data + position, delivered);
    position += static_cast<LONG>(delivered);
    *countRead = delivered;
    return 1;
}

int ResStream::Write(const void*, DWORD, DWORD*) { return 0; }

int ResStream::Seek(LONG offset, int fromStart)
{
    // Wraps like the 32-bit position it is; reads from outside then fail.
    DWORD base = fromStart ? 0 : static_cast<DWORD>(position);
    position = static_cast<LONG>(base + static_cast<DWORD>(offset));
    return 1;
}

DWORD ResStream::Tell() { return static_cast<DWORD>(position); }

int ResStream::Close()
{
    if (data)
        FreeResource(reinterpret_cast<HGLOBAL>(const_cast<BYTE*>(data)));
    data = nullptr;
    position = 0;
    size = 0;
    return 1;
}

int ResStream::Kind() { return kindResource; }

} // namespace ondo
