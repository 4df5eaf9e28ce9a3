// Writes the files the viewer's end-to-end checks load into the folder given
// as the first argument: a wide box model with a red PCX skin, and a box
// weapon at its left (seen from the start-up camera) with a blue BMP skin;
// and a game-like tree, game/models/things/box/tris.md2, whose stored skin
// name "models/things/green.pcx" names a green skin one folder above it.
#include <cstdio>
#include <filesystem>
#include <string>

#include "tests/viewer/Fixtures.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s folder\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    const fixtures::Box body = {{-0.45f, -0.7f, -0.3f}, {0.45f, 0.6f, 0.3f}};
    const fixtures::Box blade = {{-0.1f, -0.7f, 0.4f}, {0.1f, 0.3f, 0.6f}};
    const auto frames = fixtures::FrameNames({{"box", 10}});
    bool written =
        formats::WriteFileBytes(folder + "/box.md2", formats::WriteMD2(fixtures::BoxModel(body, frames))) &&
        formats::WriteFileBytes(folder + "/red.pcx", fixtures::FlatPcx(230, 20, 20)) &&
        formats::WriteFileBytes(folder + "/blade.md2", formats::WriteMD2(fixtures::BoxModel(blade, frames))) &&
        formats::WriteFileBytes(folder + "/blue.bmp", fixtures::FlatBmp(20, 20, 230));
    formats::MD2File game = fixtures::BoxModel(body, frames);
    game.skins = {"models/things/green.pcx"};
    std::error_code error;
    std::filesystem::create_directories(folder + "/game/models/things/box", error);
    written = written && !error &&
              formats::WriteFileBytes(folder + "/game/models/things/box/tris.md2", formats::WriteMD2(game)) &&
              formats::WriteFileBytes(folder + "/game/models/things/green.pcx", fixtures::FlatPcx(20, 210, 20));
    return written ? 0 : 1;
}
