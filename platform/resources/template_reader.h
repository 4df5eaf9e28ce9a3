// Bounded little-endian reader over the bytes of a binary resource template,
// with the template's UTF-16 strings converted to UTF-8. Every read checks
// the bounds first and fails, leaving its output alone, past the end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>

namespace platform {

class TemplateReader {
public:
    TemplateReader(const uint8_t* data, size_t size) : data_(data), size_(data ? size : 0) { }

    bool Byte(uint8_t& value);
    bool Word(uint16_t& value);
    // Any unsigned 32-bit type: DWORD is unsigned long on Win32.
    template <typename T, typename = std::enable_if_t<std::is_unsigned<T>::value && sizeof(T) == 4>>
    bool DWord(T& value)
    {
        uint32_t read;
        if (!ReadDWord(read))
            return false;
        value = read;
        return true;
    }
    bool Short(int16_t& value);
    // A NUL-terminated UTF-16 string.
    bool String(std::string& text);
    // A string or an ordinal (0xFFFF followed by the ordinal word); 0x0000
    // alone is an empty string.
    bool StringOrOrdinal(std::string& text, uint16_t& ordinal, bool& isOrdinal);
    bool Skip(size_t count);
    // Moves to the next multiple of alignment from the start of the template.
    void Align(size_t alignment);

    size_t Position() const { return position_; }
    size_t Remaining() const { return size_ - position_; }

private:
    bool ReadDWord(uint32_t& value);

    const uint8_t* data_;
    size_t size_;
    size_t position_ = 0;
};

// Decodes UTF-16 code units to UTF-8; unpaired surrogates become U+FFFD.
std::string Utf16ToUtf8(const uint16_t* units, size_t count);

} // namespace platform
