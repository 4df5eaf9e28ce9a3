// Text between the program's 8-bit strings and Qt. The layer's ANSI code page
// for window texts and paths is the locale's (UTF-8 on Linux), so file names
// survive the round trip; glyphs of the ANSI character set use Windows-1252.
#pragma once

#include <windows.h>

#include <QString>
#include <string>

namespace platform {

QString FromAnsi(const char* text);
QString FromAnsi(const std::string& text);
std::string ToAnsi(const QString& text);

// The Unicode character that Windows-1252 gives a byte.
char32_t Windows1252ToUnicode(unsigned char byte);

// Copies text into a caller's buffer of `capacity` bytes, cutting it to fit
// and always terminating it; returns the number of bytes copied.
int CopyToBuffer(const std::string& text, LPSTR buffer, int capacity);

// Case-insensitive comparison of ASCII names, as Win32 compares class names.
bool SameNameIgnoringCase(const std::string& a, const std::string& b);

// Win32 string arguments that may be integer resource identifiers.
bool IsIntegerName(LPCSTR name);

} // namespace platform
