// PendingRemovals: slots claimed and released with atomic state changes, so
// that a handler interrupting an add or a drop sees whole paths only.
#include "output/PendingRemovals.h"

#include <atomic>
#include <cstring>

namespace {

static_assert(ATOMIC_INT_LOCK_FREE == 2, "a signal handler reads the slots' state");

// Outputs are written one after another; a few more for threads that write at once.
const int kSlots = 16;
const size_t kLongestPath = 4096;

enum SlotState { kFree, kFilling, kNoted };

struct Slot {
    std::atomic<int> state{kFree};
    char path[kLongestPath];
};

Slot slots[kSlots];

} // namespace

bool AddPendingRemoval(const std::string& path)
{
    if (path.size() >= kLongestPath)
        return false;
    for (Slot& slot : slots) {
        int expected = kFree;
        if (!slot.state.compare_exchange_strong(expected, kFilling))
            continue;
        std::memcpy(slot.path, path.c_str(), path.size() + 1);
        slot.state.store(kNoted);
        return true;
    }
    return false;
}

void DropPendingRemoval(const std::string& path)
{
    for (Slot& slot : slots) {
        if (slot.state.load() == kNoted && path == slot.path) {
            slot.state.store(kFree);
            return;
        }
    }
}

void RemovePendingFiles(void (*remove)(const char* path))
{
    for (Slot& slot : slots) {
        if (slot.state.load() == kNoted)
            remove(slot.path);
    }
}
