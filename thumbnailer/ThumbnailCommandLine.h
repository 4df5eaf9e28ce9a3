// The command line of md2stage-thumbnailer, which md2stage-draw-thumbnail
// takes unchanged, and what both say on stderr.
//   md2stage-thumbnailer -s SIZE INPUT OUTPUT
#pragma once

#include <string>
#include <vector>

#include "render/RenderJob.h"

// Parses argv into the thumbnail's request. False when the program ends
// here (--help, a command line not understood), with its exit code.
bool ReadThumbnailCommandLine(int argc, char** argv, RenderRequest& request, int& exitCode);

// Says on stderr what the thumbnail was warned of and, unless it was done,
// why it was refused; returns the exit code: 0 done, 1 refused.
int AnswerThumbnail(bool done, const std::string& error, const std::vector<std::string>& warnings);
