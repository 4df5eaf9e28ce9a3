// Messages of md2stage-cli on stderr.
#include "cli/Messages.h"

#include <cstdio>

void PrintRefusal(const std::string& file, const std::string& reason)
{
    std::fprintf(stderr, "md2stage-cli: %s: %s\n", file.c_str(), reason.c_str());
}

void PrintWarning(const std::string& file, const std::string& text)
{
    std::fprintf(stderr, "md2stage-cli: warning: %s: %s\n", file.c_str(), text.c_str());
}
