// Text from a model file or a path as glTF's JSON needs it: valid UTF-8 is
// kept as it is; any other byte string is read as Latin-1, as the 8-bit
// names of MD2 files and their tools were written, and encoded as UTF-8.
#pragma once

#include <string>

inline bool IsUtf8(const std::string& text)
{
    size_t i = 0;
    while (i < text.size()) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        const size_t length = lead < 0x80           ? 1
                              : (lead >> 5) == 0x6  ? 2
                              : (lead >> 4) == 0xE  ? 3
                              : (lead >> 3) == 0x1E ? 4
                                                    : 0;
        if (length == 0 || i + length > text.size() || (length == 2 && lead < 0xC2) || (length == 4 && lead > 0xF4))
            return false;
        for (size_t k = 1; k < length; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                return false;
        }
        i += length;
    }
    return true;
}

inline std::string Utf8Text(const std::string& bytes)
{
    if (IsUtf8(bytes))
        return bytes;
    std::string text;
    for (char c : bytes) {
        const unsigned char value = static_cast<unsigned char>(c);
        if (value < 0x80) {
            text += c;
        } else {
            text += static_cast<char>(0xC0 | value >> 6);
            text += static_cast<char>(0x80 | (value & 0x3F));
        }
    }
    return text;
}
