// Conversions between the program's 8-bit text and Qt strings.
#include "ansi_text.h"

#include <cstring>
#include <strings.h>

namespace platform {

QString FromAnsi(const char* text) { return text ? QString::fromLocal8Bit(text) : QString(); }

QString FromAnsi(const std::string& text)
{
    return QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size()));
}

std::string ToAnsi(const QString& text) { return text.toLocal8Bit().toStdString(); }

char32_t Windows1252ToUnicode(unsigned char byte)
{
    // 0x80 to 0x9F hold typographic characters in Windows-1252 where Latin-1
    // has control codes; the five unassigned bytes keep their own value.
    static const char16_t high[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                      0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    if (byte >= 0x80 && byte <= 0x9F)
        return high[byte - 0x80];
    return byte;
}

int CopyToBuffer(const std::string& text, LPSTR buffer, int capacity)
{
    if (!buffer || capacity <= 0)
        return 0;
    int length = static_cast<int>(text.size());
    if (length > capacity - 1)
        length = capacity - 1;
    std::memcpy(buffer, text.data(), static_cast<size_t>(length));
    buffer[length] = '\0';
    return length;
}

bool SameNameIgnoringCase(const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) == 0; }

bool IsIntegerName(LPCSTR name) { return IS_INTRESOURCE(name); }

} // namespace platform
