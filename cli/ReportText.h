// info's text: one fact a line, the names of the facts in a column, for a
// terminal. Characters of a file's names that a terminal would act on are
// shown as \xNN.
#pragma once

#include <ostream>
#include <string>

#include "cli/ImageReport.h"
#include "cli/ModelReport.h"

void PrintModelText(const ModelReport& report, std::ostream& out);
void PrintImageText(const ImageReport& report, std::ostream& out);
void PrintUnknownText(const std::string& path, const std::string& failure, std::ostream& out);

// Text with bytes below 32 and 127 shown as \xNN.
std::string PrintableText(const std::string& text);
