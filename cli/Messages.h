// Messages of md2stage-cli on stderr. Each names the program, the file and
// the reason, in one line, so that a script can pick them out.
#pragma once

#include <string>

// "md2stage-cli: FILE: REASON": the file was refused.
void PrintRefusal(const std::string& file, const std::string& reason);

// "md2stage-cli: warning: FILE: TEXT": the file was used, with a caveat.
void PrintWarning(const std::string& file, const std::string& text);
