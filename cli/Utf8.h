// Text for JSON, which must be UTF-8: names a model file or a file system
// gives as bytes of any code page.
#pragma once

#include <string>

// The text with every byte that does not belong to a well-formed UTF-8
// sequence replaced by U+FFFD.
std::string ValidUtf8(const std::string& text);
