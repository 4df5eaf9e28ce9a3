// GlobalAlloc, GlobalLock, GlobalUnlock, GlobalSize and GlobalFree: blocks
// known by handle. A fixed block's handle is its address; a moveable one's
// is its address plus one (blocks are aligned, so never another block's
// address), which only GlobalLock turns into the address.
#include <windows.h>

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <new>

namespace {

struct Block {
    std::unique_ptr<unsigned char[]> bytes;
    SIZE_T size = 0;
    bool moveable = false;
    int locks = 0;
};

std::mutex blockLock;
std::map<uintptr_t, Block>& Blocks()
{
    static std::map<uintptr_t, Block> blocks;
    return blocks;
}

Block* FindBlock(HGLOBAL memory)
{
    auto found = Blocks().find(reinterpret_cast<uintptr_t>(memory));
    if (found == Blocks().end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return &found->second;
}

} // namespace

HGLOBAL WINAPI GlobalAlloc(UINT flags, SIZE_T bytes)
{
    Block block;
    // A block of 0 bytes still has an address of its own.
    block.bytes.reset(new (std::nothrow) unsigned char[bytes ? bytes : 1]());
    if (!block.bytes) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return NULL;
    }
    block.size = bytes;
    block.moveable = (flags & GMEM_MOVEABLE) != 0;
    std::lock_guard<std::mutex> guard(blockLock);
    uintptr_t handle = reinterpret_cast<uintptr_t>(block.bytes.get());
    if (block.moveable)
        handle += 1;
    Blocks()[handle] = std::move(block);
    return reinterpret_cast<HGLOBAL>(handle);
}

LPVOID WINAPI GlobalLock(HGLOBAL memory)
{
    std::lock_guard<std::mutex> guard(blockLock);
    Block* block = FindBlock(memory);
    if (!block)
        return NULL;
    if (block->moveable)
        ++block->locks;
    return block->bytes.get();
}

BOOL WINAPI GlobalUnlock(HGLOBAL memory)
{
    std::lock_guard<std::mutex> guard(blockLock);
    Block* block = FindBlock(memory);
    if (!block)
        return FALSE;
    if (block->locks > 0)
        --block->locks;
    SetLastError(ERROR_SUCCESS);
    return block->locks > 0 ? TRUE : FALSE;
}

SIZE_T WINAPI GlobalSize(HGLOBAL memory)
{
    std::lock_guard<std::mutex> guard(blockLock);
    Block* block = FindBlock(memory);
    return block ? block->size : 0;
}

HGLOBAL WINAPI GlobalFree(HGLOBAL memory)
{
    std::lock_guard<std::mutex> guard(blockLock);
    if (!FindBlock(memory))
        return memory;
    Blocks().erase(reinterpret_cast<uintptr_t>(memory));
    return NULL;
}
