// Bounded reads of resource template bytes.
#include "template_reader.h"

#include <vector>

namespace platform {

namespace {

void AppendUtf8(std::string& out, uint32_t code)
{
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

bool IsHighSurrogate(uint16_t unit) { return unit >= 0xD800 && unit < 0xDC00; }
bool IsLowSurrogate(uint16_t unit) { return unit >= 0xDC00 && unit < 0xE000; }

} // namespace

std::string Utf16ToUtf8(const uint16_t* units, size_t count)
{
    const uint32_t replacement = 0xFFFD;
    std::string out;
    for (size_t i = 0; i < count; ++i) {
        uint16_t unit = units[i];
        if (IsHighSurrogate(unit) && i + 1 < count && IsLowSurrogate(units[i + 1])) {
            AppendUtf8(out, 0x10000 + ((unit - 0xD800u) << 10) + (units[i + 1] - 0xDC00u));
            ++i;
        } else if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) {
            AppendUtf8(out, replacement);
        } else {
            AppendUtf8(out, unit);
        }
    }
    return out;
}

bool TemplateReader::Byte(uint8_t& value)
{
    if (Remaining() < 1)
        return false;
    value = data_[position_++];
    return true;
}

bool TemplateReader::Word(uint16_t& value)
{
    if (Remaining() < 2)
        return false;
    value = static_cast<uint16_t>(data_[position_] | (data_[position_ + 1] << 8));
    position_ += 2;
    return true;
}

bool TemplateReader::ReadDWord(uint32_t& value)
{
    if (Remaining() < 4)
        return false;
    value = static_cast<uint32_t>(data_[position_]) | (static_cast<uint32_t>(data_[position_ + 1]) << 8) |
            (static_cast<uint32_t>(data_[position_ + 2]) << 16) | (static_cast<uint32_t>(data_[position_ + 3]) << 24);
    position_ += 4;
    return true;
}

bool TemplateReader::Short(int16_t& value)
{
    uint16_t word;
    if (!Word(word))
        return false;
    value = static_cast<int16_t>(word);
    return true;
}

bool TemplateReader::String(std::string& text)
{
    std::vector<uint16_t> units;
    size_t position = position_;
    for (;;) {
        if (size_ - position < 2)
            return false;
        uint16_t unit = static_cast<uint16_t>(data_[position] | (data_[position + 1] << 8));
        position += 2;
        if (unit == 0)
            break;
        units.push_back(unit);
    }
    position_ = position;
    text = Utf16ToUtf8(units.data(), units.size());
    return true;
}

bool TemplateReader::StringOrOrdinal(std::string& text, uint16_t& ordinal, bool& isOrdinal)
{
    size_t start = position_;
    uint16_t first;
    if (!Word(first))
        return false;
    if (first == 0xFFFF) {
        uint16_t value;
        if (!Word(value)) {
            position_ = start;
            return false;
        }
        ordinal = value;
        text.clear();
        isOrdinal = true;
        return true;
    }
    position_ = start;
    if (!String(text))
        return false;
    ordinal = 0;
    isOrdinal = false;
    return true;
}

bool TemplateReader::Skip(size_t count)
{
    if (Remaining() < count)
        return false;
    position_ += count;
    return true;
}

void TemplateReader::Align(size_t alignment)
{
    size_t aligned = (position_ + alignment - 1) / alignment * alignment;
    position_ = aligned < size_ ? aligned : size_;
}

} // namespace platform
