// Text from a model file or a path as glTF's JSON needs it: valid UTF-8 is
// kept as it is; any other byte string is read as Latin-1, as the 8-bit
// names of MD2 files and their tools were written, and encoded as UTF-8.
#pragma once

#include <string>

// Well-formed UTF-8 as JSON readers take it: no overlong forms, no
// surrogates, nothing above U+10FFFF.
inline bool IsUtf8(const std::string& text)
{
    const auto at = [&text](size_t i) { return static_cast<unsigned char>(text[i]); };
    size_t i = 0;
    while (i < text.size()) {
        const unsigned char lead = at(i);
        size_t length = 1;
        unsigned char low = 0x80, high = 0xBF; // the range of the byte after the lead
        if (lead >= 0x80) {
            if (lead >= 0xC2 && lead <= 0xDF)
                length = 2;
            else if (lead >= 0xE0 && lead <= 0xEF)
                length = 3;
            else if (lead >= 0xF0 && lead <= 0xF4)
                length = 4;
            else
                return false;
            low = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF;
            if (i + length > text.size() || at(i + 1) < low || at(i + 1) > high)
                return false;
            for (size_t k = 2; k < length; ++k) {
                if ((at(i + k) & 0xC0) != 0x80)
                    return false;
            }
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
