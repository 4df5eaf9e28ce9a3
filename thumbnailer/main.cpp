// md2stage-thumbnailer: the freedesktop thumbnailer of MD2 models.
//   md2stage-thumbnailer -s SIZE INPUT OUTPUT
// Writes a square PNG of SIZE by SIZE pixels (at most 1024) with a
// transparent background: the first frame of the first sequence, the camera
// fitted to the model, its own skin when the skin lookup finds one, the
// viewer's white lit material otherwise. It needs no display and reads
// nothing but INPUT (and a skin beside it), so it runs in a file manager's
// sandbox. A refused input exits with 1 and writes no file. A skin too large
// for the thumbnail's size, or one that does not load, leaves the model
// untextured, with the reason on stderr.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdio>
#include <string>

#include "ondo/textures/ImageLimits.h"
#include "render/RenderJob.h"

namespace {

const int largestThumbnail = 1024;

// The largest skin a thumbnail of size pixels decodes, as the side of a
// square: eight times the size, for the skin wraps the whole model, but never
// less than the 2048 x 2048 of the largest skins models come with, whose
// decoding takes a small part of a thumbnail's time.
DWORD LargestSkinSquare(int size)
{
    const DWORD kEveryUsualSkin = 2048;
    return std::clamp(8 * static_cast<DWORD>(size), kEveryUsualSkin, ondo::kLargestSkinSquare);
}

} // namespace

int main(int argc, char** argv)
{
    CLI::App app("Thumbnails of MD2 models for file managers.", "md2stage-thumbnailer");
    int size = 0;
    RenderRequest request;
    app.add_option("-s,--size", size, "The thumbnail's width and height in pixels")
        ->required()
        ->check(CLI::PositiveNumber);
    app.add_option("INPUT", request.model, "The MD2 model")->required();
    app.add_option("OUTPUT", request.output, "The PNG to write")->required();
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        const int code = app.exit(error);
        return code == 0 ? 0 : 2;
    }

    request.width = request.height = std::min(size, largestThumbnail);
    request.largestSkinSquare = LargestSkinSquare(request.width);
    request.transparent = true;
    request.fit = true;
    request.contextUse = ContextUse::OneSmallPicture;
    // The job is left for the system to take back at the exit: softpipe's
    // context maps some hundred megabytes for its texture caches, and
    // unmapping them one by one took a sixth of a thumbnail's time.
    static RenderJob* const job = new RenderJob(request);
    std::string error;
    const bool done = job->Run(error);
    for (const std::string& warning : job->Warnings())
        std::fprintf(stderr, "md2stage-thumbnailer: warning: %s\n", warning.c_str());
    if (!done) {
        std::fprintf(stderr, "md2stage-thumbnailer: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
