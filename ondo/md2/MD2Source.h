// MD2Source: the bytes one load reads, from an open file, which it closes
// when the load is done, or from a block in memory, which it only reads.
#pragma once

#include <windows.h>

#include <cstdint>

namespace ondo {

class MD2Source {
public:
    // Takes the open file; closes it on destruction.
    explicit MD2Source(HANDLE file);
    MD2Source(const BYTE* block, uint32_t size);
    ~MD2Source();
    MD2Source(const MD2Source&) = delete;
    MD2Source& operator=(const MD2Source&) = delete;

    // Reads from offset, or on from the last read for an offset below 0.
    // A memory source copies what it holds up to count and returns 1; a file
    // returns what ReadFile does.
    int ReadSource(void* buffer, DWORD count, DWORD* bytesRead, int32_t offset);
    uint32_t SourceSize() const;
    // The block of a memory source, decoded where it lies; null for a file.
    const BYTE* GetMemoryBlock() const;

private:
    HANDLE fileHandle;
    const BYTE* memoryBlock;
    uint32_t memoryPosition;
    uint32_t memorySize;
};

} // namespace ondo
