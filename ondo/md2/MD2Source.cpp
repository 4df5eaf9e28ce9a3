// MD2Source: positioned reads from a file or a memory block.
#include "ondo/md2/MD2Source.h"

#include <cstring>

namespace ondo {

MD2Source::MD2Source(HANDLE file) : fileHandle(file), memoryBlock(nullptr), memoryPosition(0), memorySize(0) { }

MD2Source::MD2Source(const BYTE* block, uint32_t size)
    : fileHandle(nullptr), memoryBlock(block), memoryPosition(0), memorySize(size)
{ }

MD2Source::~MD2Source()
{
    if (fileHandle)
        CloseHandle(fileHandle);
}

int MD2Source::ReadSource(void* buffer, DWORD count, DWORD* bytesRead, int32_t offset)
{
    if (memoryBlock) {
        if (offset >= 0)
            memoryPosition = static_cast<uint32_t>(offset);
        const uint32_t available = memoryPosition < memorySize ? memorySize - memoryPosition : 0;
        const uint32_t copied = count < available ? count : available;
        if (copied > 0)
            std::memcpy(buffer, memoryBlock + memoryPosition, copied);
        memoryPosition += copied;
        *bytesRead = copied;
        return 1;
    }
    if (offset >= 0)
        SetFilePointer(fileHandle, offset, nullptr, FILE_BEGIN);
    return ReadFile(fileHandle, buffer, count, bytesRead, nullptr);
}

uint32_t MD2Source::SourceSize() const
{
    if (memoryBlock)
        return memorySize;
    const DWORD size = GetFileSize(fileHandle, nullptr);
    return size == INVALID_FILE_SIZE ? 0 : size;
}

const BYTE* MD2Source::GetMemoryBlock() const { return memoryBlock; }

} // namespace ondo
