// FindResourceA, LoadResource, LockResource, SizeofResource and FreeResource
// over the .res image embedded in the executable. Resources are served in
// place: a loaded resource is the address of its bytes in that image.
#include <windows.h>

#include "res_image.h"

namespace {

using platform::ResourceKey;
using platform::ResourceRecord;

bool IsOwnModule(HMODULE module) { return module == NULL || module == GetModuleHandleA(NULL); }

char16_t ToUpperAscii(char16_t c) { return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - u'a' + u'A') : c; }

// "#123" names the ordinal 123, as on Win32.
bool ParseOrdinalName(LPCSTR text, WORD& ordinal)
{
    if (text[0] != '#' || text[1] == '\0')
        return false;
    unsigned long value = 0;
    for (const char* p = text + 1; *p; ++p) {
        if (*p < '0' || *p > '9')
            return false;
        value = value * 10 + static_cast<unsigned long>(*p - '0');
        if (value > 0xFFFF)
            return false;
    }
    ordinal = static_cast<WORD>(value);
    return true;
}

// Integer ids match ordinals; strings match stored names without regard to
// the case of ASCII letters (resource compilers store them upper-case).
bool KeyMatches(const ResourceKey& key, LPCSTR wanted)
{
    WORD ordinal;
    if (IS_INTRESOURCE(wanted))
        return key.isOrdinal && key.ordinal == LOWORD(wanted);
    if (ParseOrdinalName(wanted, ordinal))
        return key.isOrdinal && key.ordinal == ordinal;
    if (key.isOrdinal)
        return false;
    size_t i = 0;
    for (; wanted[i] != '\0'; ++i) {
        char16_t c = static_cast<char16_t>(static_cast<unsigned char>(wanted[i]));
        if (i >= key.text.size() || ToUpperAscii(key.text[i]) != ToUpperAscii(c))
            return false;
    }
    return i == key.text.size();
}

// The record behind a resource handle, or null for a handle not from
// FindResourceA.
const ResourceRecord* RecordOf(HRSRC resource)
{
    const auto& records = platform::EmbeddedResources();
    for (const ResourceRecord& record : records)
        if (reinterpret_cast<const void*>(&record) == reinterpret_cast<const void*>(resource))
            return &record;
    return nullptr;
}

} // namespace

HRSRC WINAPI FindResourceA(HMODULE module, LPCSTR name, LPCSTR type)
{
    if (!IsOwnModule(module)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return NULL;
    }
    const auto& records = platform::EmbeddedResources();
    if (records.empty()) {
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
        return NULL;
    }
    bool typeFound = false;
    for (const ResourceRecord& record : records) {
        if (!KeyMatches(record.type, type))
            continue;
        typeFound = true;
        if (KeyMatches(record.name, name))
            return reinterpret_cast<HRSRC>(const_cast<ResourceRecord*>(&record));
    }
    SetLastError(typeFound ? ERROR_RESOURCE_NAME_NOT_FOUND : ERROR_RESOURCE_TYPE_NOT_FOUND);
    return NULL;
}

HGLOBAL WINAPI LoadResource(HMODULE module, HRSRC resource)
{
    const ResourceRecord* record = IsOwnModule(module) ? RecordOf(resource) : nullptr;
    if (!record) {
        SetLastError(ERROR_INVALID_HANDLE);
        return NULL;
    }
    return const_cast<uint8_t*>(record->data);
}

LPVOID WINAPI LockResource(HGLOBAL resourceData) { return resourceData; }

DWORD WINAPI SizeofResource(HMODULE module, HRSRC resource)
{
    const ResourceRecord* record = IsOwnModule(module) ? RecordOf(resource) : nullptr;
    if (!record) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    return record->size;
}

// Resources of a module stay mapped as long as the module: nothing to free.
BOOL WINAPI FreeResource(HGLOBAL) { return FALSE; }
