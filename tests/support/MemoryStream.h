// A Stream over bytes held in memory, for feeding the decoders the bytes a
// test builds. Its kind is chosen by the test: kind 0 behaves as a resource
// (seeks anywhere succeed, reads outside fail), any other kind as a file
// (a seek to a negative position fails and keeps the position).
#pragma once

#include <cstring>
#include <vector>

#include "ondo/streams/Stream.h"

namespace testsupport {

class MemoryStream : public ondo::Stream {
public:
    explicit MemoryStream(std::vector<BYTE> bytes, int kind = kindFile) : bytes_(std::move(bytes)), kind_(kind)
    {
        size = static_cast<DWORD>(bytes_.size());
    }

    int Read(void* buffer, DWORD count, DWORD* countRead) override
    {
        ++reads;
        if (position_ < 0 || position_ > static_cast<long long>(bytes_.size())) {
            *countRead = 0;
            return 0;
        }
        const size_t available = bytes_.size() - static_cast<size_t>(position_);
        const size_t delivered = count < available ? count : available;
        if (delivered > 0)
            std::memcpy(buffer, bytes_.data() + position_, delivered);
        position_ += static_cast<long long>(delivered);
        *countRead = static_cast<DWORD>(delivered);
        return 1;
    }
    int Write(const void*, DWORD, DWORD*) override { return 0; }
    int Seek(LONG offset, int fromStart) override
    {
        const long long target = (fromStart ? 0 : position_) + offset;
        if (kind_ != kindResource && target < 0)
            return 0;
        position_ = target;
        return 1;
    }
    DWORD Tell() override { return static_cast<DWORD>(position_); }
    int Close() override
    {
        size = 0;
        return 1;
    }
    int Kind() override { return kind_; }

    int reads = 0;

private:
    std::vector<BYTE> bytes_;
    int kind_;
    long long position_ = 0;
};

} // namespace testsupport
