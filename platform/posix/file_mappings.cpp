// CreateFileMappingA, MapViewOfFile and UnmapViewOfFile over mmap(2):
// read-only, unnamed mappings of files, whose views are private mappings
// read in at once. A mapping holds a descriptor of its own, so that it
// outlives its file's handle; a view outlives both.
#include <windows.h>

#include "file_handles.h"
#include "last_error.h"

#include <map>
#include <mutex>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

using platform::FileEntry;

namespace {

// Win32's allocation granularity, which a view's offset is a multiple of.
const uint64_t kAllocationGranularity = 65536;

std::mutex viewsMutex;
std::map<const void*, size_t> views; // address -> length, of every view not yet unmapped

HANDLE FailMapping(DWORD error)
{
    SetLastError(error);
    return NULL;
}

LPVOID FailView(DWORD error)
{
    SetLastError(error);
    return NULL;
}

uint64_t Combined(DWORD high, DWORD low) { return static_cast<uint64_t>(high) << 32 | low; }

} // namespace

HANDLE WINAPI CreateFileMappingA(HANDLE file, LPSECURITY_ATTRIBUTES, DWORD protect, DWORD maximumSizeHigh,
                                 DWORD maximumSizeLow, LPCSTR name)
{
    FileEntry opened;
    if (!platform::FindFileEntry(file, opened))
        return FailMapping(ERROR_INVALID_HANDLE);
    if (protect != PAGE_READONLY || name != NULL)
        return FailMapping(ERROR_INVALID_PARAMETER);
    if (!opened.canRead)
        return FailMapping(ERROR_ACCESS_DENIED);
    struct stat info;
    if (fstat(opened.descriptor, &info) != 0) {
        platform::FailWithErrno();
        return NULL;
    }
    const uint64_t fileSize = static_cast<uint64_t>(info.st_size);
    const uint64_t asked = Combined(maximumSizeHigh, maximumSizeLow);
    if (asked == 0 && fileSize == 0)
        return FailMapping(ERROR_FILE_INVALID);
    // A read-only mapping cannot make the file longer.
    if (asked > fileSize)
        return FailMapping(ERROR_NOT_ENOUGH_MEMORY);
    FileEntry mapping;
    mapping.mapping = true;
    mapping.mappingSize = asked == 0 ? fileSize : asked;
    mapping.descriptor = dup(opened.descriptor);
    if (mapping.descriptor < 0) {
        platform::FailWithErrno();
        return NULL;
    }
    HANDLE handle = platform::AddFileEntry(mapping);
    if (handle == INVALID_HANDLE_VALUE) {
        close(mapping.descriptor);
        return FailMapping(ERROR_NOT_ENOUGH_MEMORY);
    }
    return handle;
}

LPVOID WINAPI MapViewOfFile(HANDLE mapping, DWORD access, DWORD offsetHigh, DWORD offsetLow, SIZE_T bytes)
{
    FileEntry entry;
    if (!platform::FindMappingEntry(mapping, entry))
        return FailView(ERROR_INVALID_HANDLE);
    if ((access & FILE_MAP_WRITE) || !(access & FILE_MAP_READ))
        return FailView(ERROR_ACCESS_DENIED);
    const uint64_t offset = Combined(offsetHigh, offsetLow);
    if (offset % kAllocationGranularity != 0)
        return FailView(ERROR_MAPPED_ALIGNMENT);
    if (offset >= entry.mappingSize || bytes > entry.mappingSize - offset)
        return FailView(ERROR_ACCESS_DENIED);
    const size_t length = bytes != 0 ? bytes : static_cast<size_t>(entry.mappingSize - offset);
    void* view =
        mmap(nullptr, length, PROT_READ, MAP_PRIVATE | MAP_POPULATE, entry.descriptor, static_cast<off_t>(offset));
    if (view == MAP_FAILED)
        return FailView(ERROR_NOT_ENOUGH_MEMORY);
    std::lock_guard<std::mutex> lock(viewsMutex);
    views[view] = length;
    return view;
}

BOOL WINAPI UnmapViewOfFile(LPCVOID view)
{
    std::lock_guard<std::mutex> lock(viewsMutex);
    const auto found = views.find(view);
    if (found == views.end()) {
        SetLastError(ERROR_INVALID_ADDRESS);
        return FALSE;
    }
    munmap(const_cast<void*>(found->first), found->second);
    views.erase(found);
    return TRUE;
}
