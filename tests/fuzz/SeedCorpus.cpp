// fuzz_seeds <folder> [asset...]: writes the seed inputs of the fuzz targets
// into one subfolder per target (md2, pcx, bmp, stb, texture, gltf, pak, zip,
// gzip). The assets given (the viewer's embedded .md2 and .pcx files) join the
// written ones; a PCX asset also seeds the texture target.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/fuzz/Seeds.h"

namespace {

bool ReadAsset(const std::filesystem::path& path, formats::Bytes& bytes)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: fuzz_seeds <folder> [asset...]\n");
        return 2;
    }
    std::vector<fuzz::Input> inputs = fuzz::Seeds();
    for (int i = 2; i < argc; ++i) {
        const std::filesystem::path asset = argv[i];
        formats::Bytes bytes;
        if (!ReadAsset(asset, bytes)) {
            std::fprintf(stderr, "fuzz_seeds: cannot read %s\n", argv[i]);
            return 1;
        }
        const std::string name = "asset-" + asset.filename().string();
        if (asset.extension() == ".md2") {
            inputs.push_back({"md2", name, bytes});
            inputs.push_back({"gltf", name, bytes});
        } else {
            inputs.push_back({"pcx", name, bytes});
            inputs.push_back({"texture", "texture-" + name, fuzz::TextureInput(fuzz::Decoder::Pcx, false, 6, bytes)});
        }
    }
    for (const fuzz::Input& input : inputs) {
        const std::filesystem::path folder = std::filesystem::path(argv[1]) / input.target;
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        if (!formats::WriteFileBytes((folder / input.name).string(), input.bytes)) {
            std::fprintf(stderr, "fuzz_seeds: cannot write into %s\n", folder.string().c_str());
            return 1;
        }
    }
    return 0;
}
