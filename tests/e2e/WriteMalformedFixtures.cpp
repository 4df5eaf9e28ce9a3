// Writes the four malformed files of the malformed end-to-end check into the
// folder given as the first argument: truncated.md2 (cut inside its frames),
// bad-indices.md2 (a triangle and a strip name vertices the model lacks),
// huge.pcx (a header claiming 65535 by 65535 pixels over a few hundred bytes)
// and lying-palette.bmp (colours used says 16777216 entries; the file holds 4).
#include <cstdio>
#include <cstring>
#include <string>

#include "tests/viewer/Fixtures.h"

namespace {

void PatchInt32(formats::Bytes& bytes, size_t offset, int32_t value)
{
    std::memcpy(&bytes[offset], &value, sizeof value);
}

formats::MD2File Box()
{
    const fixtures::Box box = {{-0.45f, -0.7f, -0.3f}, {0.45f, 0.6f, 0.3f}};
    return fixtures::BoxModel(box, fixtures::FrameNames({{"box", 4}}));
}

formats::Bytes Truncated()
{
    formats::Bytes bytes = formats::WriteMD2(Box());
    int32_t offsetFrames = 0;
    std::memcpy(&offsetFrames, &bytes[formats::kMD2OffsetFrames], sizeof offsetFrames);
    bytes.resize(static_cast<size_t>(offsetFrames) + 50);
    return bytes;
}

formats::Bytes BadIndices()
{
    formats::MD2File model = Box();
    model.triangles[0].vertexIndex[1] = 30000;
    model.glCommands = {{false, {{0, 0, 0}, {1, 0, 1}, {0, 1, -5}}}};
    return formats::WriteMD2(model);
}

formats::Bytes Huge()
{
    formats::Bytes bytes = fixtures::FlatPcx(230, 20, 20);
    bytes[8] = bytes[9] = 0xFE;   // xmax 65534: width 65535
    bytes[10] = bytes[11] = 0xFE; // ymax 65534: height 65535
    return bytes;
}

formats::Bytes LyingPalette()
{
    formats::BmpImage image;
    image.width = 4;
    image.height = 4;
    image.bitCount = 8;
    image.palette = {0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0, 255, 255, 255, 0};
    image.pixels.assign(16, 1);
    formats::Bytes bytes = formats::WriteBmp(image);
    const size_t coloursUsed = 14 + 32;
    PatchInt32(bytes, coloursUsed, 16777216);
    return bytes;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s folder\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    const bool written = formats::WriteFileBytes(folder + "/truncated.md2", Truncated()) &&
                         formats::WriteFileBytes(folder + "/bad-indices.md2", BadIndices()) &&
                         formats::WriteFileBytes(folder + "/huge.pcx", Huge()) &&
                         formats::WriteFileBytes(folder + "/lying-palette.bmp", LyingPalette());
    return written ? 0 : 1;
}
