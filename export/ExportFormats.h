// The formats an export writes, each a row of one table keyed by the
// output's ending: the one place a new format goes.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "export/ExportModel.h"

// Writes the whole model to out; false with the reason.
using ExportWriter = bool (*)(const ExportModel& model, std::ostream& out, std::string& error);

struct ExportFormat {
    const char* ending; // with its dot, in lower case: ".glb"
    ExportWriter write;
};

// The format of a path's ending, compared without regard to ASCII case;
// null when no format has it.
const ExportFormat* FormatOfPath(const std::string& path);

// The endings of every format without their dots ("glb"), in the table's order.
std::vector<std::string> ExportFormatNames();
