// Tables that hand out Win32 handles for the layer's objects. A handle is a
// number that is never reused, so a stale handle is recognised as invalid
// instead of naming a newer object.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace platform {

template <class Object>
class HandleTable {
public:
    // Each kind of handle starts at its own value so that kinds never collide.
    explicit HandleTable(uintptr_t firstValue) : next(firstValue) { }

    template <class Handle>
    Handle Add(std::shared_ptr<Object> object)
    {
        std::lock_guard<std::mutex> guard(lock);
        uintptr_t value = next;
        next += 4;
        objects[value] = std::move(object);
        return reinterpret_cast<Handle>(value);
    }

    std::shared_ptr<Object> Find(const void* handle) const
    {
        std::lock_guard<std::mutex> guard(lock);
        auto found = objects.find(reinterpret_cast<uintptr_t>(handle));
        return found == objects.end() ? nullptr : found->second;
    }

    std::shared_ptr<Object> Remove(const void* handle)
    {
        std::lock_guard<std::mutex> guard(lock);
        auto found = objects.find(reinterpret_cast<uintptr_t>(handle));
        if (found == objects.end())
            return nullptr;
        std::shared_ptr<Object> object = std::move(found->second);
        objects.erase(found);
        return object;
    }

    // In creation order.
    std::vector<std::shared_ptr<Object>> All() const
    {
        std::lock_guard<std::mutex> guard(lock);
        std::vector<std::shared_ptr<Object>> all;
        all.reserve(objects.size());
        for (const auto& entry : objects)
            all.push_back(entry.second);
        return all;
    }

    void Clear()
    {
        std::map<uintptr_t, std::shared_ptr<Object>> released;
        {
            std::lock_guard<std::mutex> guard(lock);
            released.swap(objects);
        }
    }

private:
    mutable std::mutex lock;
    std::map<uintptr_t, std::shared_ptr<Object>> objects;
    uintptr_t next;
};

} // namespace platform
