// Malformed inputs made from the fuzz seeds.
#include "tests/cli/MalformedInputs.h"

#include <cstring>

#include "tests/fuzz/RegressionInputs.h"
#include "tests/fuzz/Seeds.h"

namespace clitest {
namespace {

formats::Bytes Patched(formats::Bytes bytes, size_t offset, int32_t value)
{
    if (offset + 4 <= bytes.size())
        std::memcpy(&bytes[offset], &value, sizeof value);
    return bytes;
}

int32_t Field(const formats::Bytes& bytes, size_t offset)
{
    int32_t value = 0;
    std::memcpy(&value, &bytes[offset], sizeof value);
    return value;
}

formats::Bytes Cut(const formats::Bytes& bytes, size_t size)
{
    return formats::Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(std::min(size, bytes.size())));
}

std::string Stem(const std::string& name) { return name.substr(0, name.rfind('.')); }

} // namespace

std::vector<MalformedInput> MalformedModels()
{
    std::vector<MalformedInput> inputs;
    for (const fuzz::Input& seed : fuzz::Seeds()) {
        if (seed.target != "md2")
            continue;
        const formats::Bytes& bytes = seed.bytes;
        const std::string stem = Stem(seed.name);
        inputs.push_back({stem + "-cut-in-its-header.md2", Cut(bytes, 40)});
        inputs.push_back({stem + "-cut-in-half.md2", Cut(bytes, bytes.size() / 2)});
        inputs.push_back({stem + "-frames-past-the-end.md2",
                          Patched(bytes, formats::kMD2NumFrames, Field(bytes, formats::kMD2NumFrames) + 1000)});
        inputs.push_back({stem + "-negative-vertex-count.md2", Patched(bytes, formats::kMD2NumVertices, -1)});
        inputs.push_back({stem + "-triangles-at-a-negative-offset.md2",
                          Patched(Patched(bytes, formats::kMD2NumTriangles, 1), formats::kMD2OffsetTriangles, -12)});
        // The first triangle's first corner names the vertex after the last.
        const size_t triangles = static_cast<size_t>(Field(bytes, formats::kMD2OffsetTriangles));
        formats::Bytes outside = Patched(bytes, formats::kMD2NumTriangles, 1);
        if (triangles + 2 <= outside.size()) {
            const int16_t vertex = static_cast<int16_t>(Field(bytes, formats::kMD2NumVertices));
            std::memcpy(&outside[triangles], &vertex, sizeof vertex);
            inputs.push_back({stem + "-triangle-corner-past-the-vertices.md2", outside});
        }
    }
    return inputs;
}

std::vector<MalformedInput> MalformedImages()
{
    std::vector<MalformedInput> inputs;
    for (const fuzz::Input& seed : fuzz::Seeds()) {
        if (seed.target != "pcx" && seed.target != "bmp")
            continue;
        const std::string stem = Stem(seed.name);
        const std::string ending = "." + seed.target;
        inputs.push_back({stem + "-cut-in-its-header" + ending, Cut(seed.bytes, 10)});
        formats::Bytes stranger = seed.bytes;
        stranger[0] = 0x55;
        inputs.push_back({stem + "-of-another-format" + ending, stranger});
    }
    return inputs;
}

std::vector<MalformedInput> RegressionFiles()
{
    std::vector<MalformedInput> inputs;
    for (const fuzz::RegressionInput& input : fuzz::RegressionInputs()) {
        if (input.target == "md2" || input.target == "pcx" || input.target == "bmp")
            inputs.push_back({input.name, input.bytes});
    }
    return inputs;
}

} // namespace clitest
