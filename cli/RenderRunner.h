// How md2stage-cli's render draws once its command line is checked: in this
// process, or in a program of its own. Drawing off-screen on Linux loads
// OSMesa and with it LLVM, whose start-up costs more than a whole info or
// convert; so there md2stage-cli hands render's command line to
// md2stage-render, and only render pays for the driver.
#pragma once

#include <functional>

struct RenderRequest;

using RenderRunner = std::function<int(const RenderRequest&)>;

// Draws the request in this process and writes its file(s); warnings and
// errors go to stderr. Returns the exit code.
int DrawRequest(const RenderRequest& request);

// This host's runner for md2stage-cli, which was started with argv.
RenderRunner MakeRenderRunner(char** argv);
