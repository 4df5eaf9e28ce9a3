// Fixtures of the md2stage-cli tests.
#include "tests/cli/CliFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace clitest {

// The ASSERT ends only this helper, so a test that calls it runs on after a failed load unless it
// checks for a fatal failure itself.
void LoadFixture(ondo::MD2Model& model, const formats::MD2File& fixture)
{
    const formats::Bytes bytes = formats::WriteMD2(fixture);
    ASSERT_EQ(model.LoadFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size()), 0.03f), 1);
}

formats::MD2File SeamModel(const std::vector<std::string>& frameNames)
{
    formats::MD2File model;
    model.skinWidth = 64;
    model.skinHeight = 32;
    model.numVertices = 4;
    model.skins = {"models/seam/skin.pcx"};
    // Five coordinates serve four vertices: index 4, the middle of the 64 by 32 skin, is the extra
    // one that gives vertex 0 its second coordinate.
    model.texCoords = {{{0, 0}}, {{64, 0}}, {{64, 32}}, {{0, 32}}, {{32, 16}}};
    // Vertex 0 takes texture coordinate 0 in the first triangle, 4 in the second.
    model.triangles = {{{0, 1, 2}, {0, 1, 2}}, {{0, 2, 3}, {4, 2, 3}}};
    for (size_t i = 0; i < frameNames.size(); ++i) {
        // Values wrap at 256. Frame 78 still fits with x = 234 and x + 20 = 254, but frame 79
        // would wrap 257 to 1 and fold the quad.
        const uint8_t x = static_cast<uint8_t>(3 * i);
        const uint8_t lift = static_cast<uint8_t>(2 * i);
        formats::MD2FileFrame frame = {{0.5f, 0.25f, 1.0f}, {-4, -8, 2}, frameNames[i], {}};
        // Vertices 1 and 3 rise with the frame while 0 and 2 keep their height, so frames differ
        // in shape as well as position. Frame 1 holds (3,0,0), (23,0,2), (23,40,10) and (3,40,12).
        frame.vertices = {{{x, 0, 0, 0}},
                          {{static_cast<uint8_t>(x + 20), 0, lift, 0}},
                          {{static_cast<uint8_t>(x + 20), 40, 10, 0}},
                          {{x, 40, static_cast<uint8_t>(10 + lift), 0}}};
        model.frames.push_back(frame);
    }
    model.glCommands = {{false, {{0, 0, 0}, {1, 0, 1}, {0, 1, 3}, {1, 1, 2}}}};
    return model;
}

std::string VariantsModel(const std::string& folder)
{
    formats::MD2File model = SeamModel({"FRAME 000", "FRAME 000", "", "FRAME 000"});
    model.skins = {"a.pcx", "b.pcx", "c.pcx"};
    WriteFixture(folder, "a.pcx", SmallPcx());
    formats::Bytes other = SmallPcx();
    other[other.size() - 768] ^= 0xFF; // the red of palette entry 0: another picture
    WriteFixture(folder, "b.pcx", other);
    return WriteFixture(folder, "variants.md2", formats::WriteMD2(model));
}

std::vector<std::string> Numbered(const std::string& base, int count)
{
    std::vector<std::string> names;
    for (int i = 1; i <= count; ++i)
        names.push_back(base + std::to_string(i));
    return names;
}

formats::Bytes SmallPcx()
{
    formats::PcxImage image;
    image.width = 4;
    image.height = 2;
    image.pixels = {0, 1, 2, 3, 4, 5, 6, 7};
    for (int i = 0; i < 256; ++i) {
        // The casts wrap modulo 256: entry 1 is (30, 235, 10), while red at entry 9 is 270 and
        // becomes 14.
        image.palette.push_back(static_cast<uint8_t>(i * 30));
        image.palette.push_back(static_cast<uint8_t>(255 - i * 20));
        image.palette.push_back(static_cast<uint8_t>(i * 7 + 3));
    }
    return formats::WritePcx(image);
}

// Works only inside a running test, since the folder is named after it. A second call in the same
// test deletes what the first one's folder held.
std::string ScratchFolder()
{
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(test->test_suite_name()) + "." + test->name();
    // Parameterized tests have slashes in their names, which would otherwise create nested
    // folders.
    std::replace(name.begin(), name.end(), '/', '_');
    const fs::path folder = fs::path(MD2_CLI_SCRATCH) / name;
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder.generic_string();
}

// The name may include subfolders, which are created first. A failed write is recorded as a test
// failure, yet the path is still returned.
std::string WriteFixture(const std::string& folder, const std::string& name, const formats::Bytes& bytes)
{
    const std::string path = folder + "/" + name;
    fs::create_directories(fs::path(path).parent_path());
    EXPECT_TRUE(formats::WriteFileBytes(path, bytes)) << path;
    return path;
}

// A file that can't be opened gives an empty result, just like an empty file.
formats::Bytes ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return formats::Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool FileExists(const std::string& path) { return fs::exists(path); }

std::vector<std::string> FolderEntries(const std::string& folder)
{
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // Directory iteration has no specified order, so sorting makes the list comparable.
    std::sort(names.begin(), names.end());
    return names;
}

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

} // namespace clitest

#include "ondo/md2/MD2Model.h"

namespace clitest {

std::vector<float> GltfCorners(const ondo::MD2Model& model, uint32_t frame)
{
    // Swapping the last two corners reverses each triangle's winding.
    static const int kCorners[3] = {0, 2, 1};
    std::vector<float> corners;
    for (int32_t i = 0; i < model.header.numTriangles; ++i) {
        for (int k : kCorners) {
            const float* p = model.GetFrames()[frame].vertices[model.GetTriangles()[i].vertexIndex[k]].position;
            // Maps (1, 2, 3) to (-3, 2, 1), a rotation about y that leaves winding alone. Each
            // triangle adds nine floats.
            corners.insert(corners.end(), {-p[2], p[1], p[0]});
        }
    }
    return corners;
}

} // namespace clitest
