// How md2stage-cli's render draws once its command line is checked: in this
// process, or in a program of its own. Drawing off-screen on Linux loads
// OSMesa and with it LLVM, whose start-up costs more than a whole info or
// convert; so there md2stage-cli checks the model and weapon and hands
// render's command line to md2stage-render (render/DrawingProgram.h): only
// a render that draws pays for the driver.
#pragma once

#include <functional>
#include <string>
#include <vector>

struct RenderRequest;

using RenderRunner = std::function<int(const RenderRequest&)>;

// Draws the request in this process and writes its file(s); warnings and
// errors go to stderr. Returns the exit code.
int DrawRequest(const RenderRequest& request);

// Says on stderr what a render was warned of and, unless it was done, why it
// was refused; returns the exit code.
int AnswerRender(bool done, const std::string& error, const std::vector<std::string>& warnings);

// This host's runner for md2stage-cli, which was started with argv.
RenderRunner MakeRenderRunner(char** argv);
