// md2assets: writes the default model, weapon, skins, floor and icon.
//   md2assets <output folder>     (the repository's viewer/resources)
#include "tools/assets/Assets.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: md2assets <output folder>\n");
        return 2;
    }
    const std::string folder = argv[1];
    for (const assets::AssetFile& file : assets::BuildAssetFiles()) {
        const std::string path = folder + "/" + file.name;
        if (!formats::WriteFileBytes(path, file.bytes)) {
            std::fprintf(stderr, "md2assets: cannot write %s\n", path.c_str());
            return 1;
        }
        std::printf("%s: %zu bytes\n", path.c_str(), file.bytes.size());
    }
    return 0;
}
