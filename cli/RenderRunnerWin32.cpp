// MakeRenderRunner on Windows: the hidden window's WGL context is part of
// the system, so render draws in md2stage-cli itself.
#include "cli/RenderRunner.h"

RenderRunner MakeRenderRunner(char**) { return DrawRequest; }
