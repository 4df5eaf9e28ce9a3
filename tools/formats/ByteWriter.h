// Little-endian byte appending shared by the format writers.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace formats {

class ByteWriter {
public:
    explicit ByteWriter(std::vector<uint8_t>& out) : out_(out) { }

    void U8(uint32_t value) { out_.push_back(static_cast<uint8_t>(value)); }
    void U16(uint32_t value)
    {
        U8(value);
        U8(value >> 8);
    }
    void U32(uint32_t value)
    {
        U16(value & 0xFFFF);
        U16(value >> 16);
    }
    void I16(int32_t value) { U16(static_cast<uint32_t>(value) & 0xFFFF); }
    void I32(int32_t value) { U32(static_cast<uint32_t>(value)); }
    void F32(float value)
    {
        uint32_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        U32(bits);
    }
    void Zeros(size_t count) { out_.insert(out_.end(), count, 0); }
    // Writes text into a field of `width` bytes, cut or padded with NULs.
    void FixedText(const std::string& text, size_t width)
    {
        for (size_t i = 0; i < width; ++i)
            U8(i < text.size() ? static_cast<uint8_t>(text[i]) : 0);
    }
    // Writes `count` bytes of `bytes` from `offset`, zeros where it runs out.
    void Span(const std::vector<uint8_t>& bytes, size_t offset, size_t count)
    {
        for (size_t i = 0; i < count; ++i)
            U8(offset + i < bytes.size() ? bytes[offset + i] : 0);
    }
    void PatchU32(size_t at, uint32_t value)
    {
        for (int i = 0; i < 4; ++i)
            out_[at + i] = static_cast<uint8_t>(value >> (8 * i));
    }
    size_t Size() const { return out_.size(); }

private:
    std::vector<uint8_t>& out_;
};

} // namespace formats
