// Skin loading and the font: PCX (8-bit with a palette, as the viewer's
// skins are) and BMP (24-bit) files of 256 x 256 and 1024 x 1024 decoded and
// uploaded as textures; the upload alone of the same pixels as the floor
// under the decoders; and the bitmap font's build.
#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <cstdio>
#include <string>
#include <vector>

#include "offscreen/HiddenGLWindow.h"
#include "bench/support/ScratchFiles.h"
#include "ondo/text/FontBmp.h"
#include "ondo/textures/BmpLoader.h"
#include "ondo/textures/PcxLoader.h"
#include "ondo/textures/TextureLoader.h"
#include "tools/formats/Formats.h"

namespace {

// A skin-like picture: patches of colour with a gradient, which run-length
// encodes about as well as painted skins do.
uint8_t PaletteIndex(int x, int y) { return static_cast<uint8_t>(((x / 6) * 7 + (y / 5) * 13) % 64 * 4 + (x + y) % 3); }

std::vector<uint8_t> GradientPalette()
{
    std::vector<uint8_t> palette;
    for (int i = 0; i < 256; ++i) {
        palette.push_back(static_cast<uint8_t>(i));
        palette.push_back(static_cast<uint8_t>(255 - i));
        palette.push_back(static_cast<uint8_t>(i * 7 % 256));
    }
    return palette;
}

formats::PcxImage PcxPicture(int side)
{
    formats::PcxImage image;
    image.width = image.height = side;
    image.palette = GradientPalette();
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x)
            image.pixels.push_back(PaletteIndex(x, y));
    }
    return image;
}

formats::BmpImage BmpPicture(int side)
{
    formats::BmpImage image;
    image.width = image.height = side;
    image.bitCount = 24;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const uint8_t index = PaletteIndex(x, y);
            image.pixels.insert(image.pixels.end(),
                                {index, static_cast<uint8_t>(255 - index), static_cast<uint8_t>(y)});
        }
    }
    return image;
}

template <class Loader>
void LoadFile(benchmark::State& state, const std::string& path)
{
    Loader loader;
    for (auto _ : state) {
        GLuint name = loader.LoadFromFile(path.c_str());
        if (!name)
            state.SkipWithError("load failed");
        ondo::DeleteTexture(name);
    }
}

// The same image as blue-green-red bytes straight to Upload: what is left
// when nothing is decoded.
void UploadOnly(benchmark::State& state, int side)
{
    std::vector<BYTE> pixels(static_cast<size_t>(side) * side * 3);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<BYTE>(i * 31);
    for (auto _ : state) {
        GLuint name = ondo::TextureLoader::Upload(side, side, 24, pixels.data(), nullptr);
        if (!name)
            state.SkipWithError("upload failed");
        ondo::DeleteTexture(name);
    }
}

// The viewer's font; its display lists are deleted between builds.
void FontBuild(benchmark::State& state)
{
    for (auto _ : state) {
        ondo::FontBmp font;
        font.Build("ARIAL", 14, 400, 0);
        glDeleteLists(font.listBase, 256);
    }
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    offscreen::HiddenGLWindow window;
    if (!window.Create(64, 64)) {
        std::fprintf(stderr, "no OpenGL context\n");
        return 1;
    }

    for (int side : {256, 1024}) {
        const std::string size = std::to_string(side);
        const std::string pcx = bench::WriteScratchFile("skin" + size + ".pcx", formats::WritePcx(PcxPicture(side)));
        const std::string bmp = bench::WriteScratchFile("skin" + size + ".bmp", formats::WriteBmp(BmpPicture(side)));
        benchmark::RegisterBenchmark(("texture/pcx-" + size + "/ours").c_str(), LoadFile<ondo::PcxLoader>, pcx)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("texture/bmp-" + size + "/ours").c_str(), LoadFile<ondo::BmpLoader>, bmp)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("texture/rgb-" + size + "/upload-only").c_str(), UploadOnly, side)
            ->Unit(benchmark::kMicrosecond);
    }
    benchmark::RegisterBenchmark("font/build/ours", FontBuild)->Unit(benchmark::kMicrosecond);

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
