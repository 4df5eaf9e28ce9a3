// The thumbnailer's command line and messages.
#include "thumbnailer/ThumbnailCommandLine.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdio>

#include "ondo/textures/ImageLimits.h"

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

bool ReadThumbnailCommandLine(int argc, char** argv, RenderRequest& request, int& exitCode)
{
    CLI::App app("Thumbnails of MD2 models for file managers.", "md2stage-thumbnailer");
    int size = 0;
    app.add_option("-s,--size", size, "The thumbnail's width and height in pixels")
        ->required()
        ->check(CLI::PositiveNumber);
    app.add_option("INPUT", request.model, "The MD2 model")->required();
    app.add_option("OUTPUT", request.output, "The PNG to write")->required();
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        exitCode = app.exit(error) == 0 ? 0 : 2;
        return false;
    }

    request.width = request.height = std::min(size, largestThumbnail);
    request.largestSkinSquare = LargestSkinSquare(request.width);
    request.transparent = true;
    request.fit = true;
    request.contextUse = ContextUse::OneSmallPicture;
    return true;
}

int AnswerThumbnail(bool done, const std::string& error, const std::vector<std::string>& warnings)
{
    for (const std::string& warning : warnings)
        std::fprintf(stderr, "md2stage-thumbnailer: warning: %s\n", warning.c_str());
    if (!done) {
        std::fprintf(stderr, "md2stage-thumbnailer: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
