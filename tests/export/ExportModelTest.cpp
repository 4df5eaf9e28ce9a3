// The export model of a loaded MD2: a large model's frames come out the same
// whether they are copied on one thread or on several.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "export/ExportModel.h"
#include "ondo/md2/MD2Model.h"
#include "tools/formats/Formats.h"

namespace {

const int kColumns = 1000;            // of a strip of two rows of vertices
const int kCancelling = 2 * kColumns; // the first of the three vertices of two faces back to back
const int kVertices = 2 * kColumns + 3;
const int kFrames = 150; // 300,000 vertices in all: a large model
const float kScale = 0.03f;

// A strip of quads that ripples from frame to frame, and a triangle whose
// two faces lie back to back, so that its vertices' normals cancel.
formats::MD2File RipplingStrip()
{
    formats::MD2File model;
    model.numVertices = kVertices;
    model.texCoords = {{{0, 0}}, {{256, 0}}, {{0, 256}}};
    for (int c = 0; c + 1 < kColumns; ++c) {
        const int16_t v00 = static_cast<int16_t>(2 * c), v01 = static_cast<int16_t>(2 * c + 1);
        const int16_t v10 = static_cast<int16_t>(2 * c + 2), v11 = static_cast<int16_t>(2 * c + 3);
        model.triangles.push_back({{v00, v10, v01}, {0, 1, 2}});
        model.triangles.push_back({{v10, v11, v01}, {1, 2, 0}});
    }
    const int16_t a = kCancelling, b = kCancelling + 1, c = kCancelling + 2;
    model.triangles.push_back({{a, b, c}, {0, 1, 2}});
    model.triangles.push_back({{a, c, b}, {0, 2, 1}});
    for (int f = 0; f < kFrames; ++f) {
        formats::MD2FileFrame frame = {{0.5f + 0.001f * f, 0.25f, 0.75f}, {-64.0f, -8.0f, 1.0f * f}, "ripple", {}};
        for (int v = 0; v < 2 * kColumns; ++v) {
            const int column = v / 2;
            frame.vertices.push_back({{static_cast<uint8_t>(column % 256), static_cast<uint8_t>(40 * (v % 2) + f % 7),
                                       static_cast<uint8_t>((column * 7 + f * 3) % 256), 0}});
        }
        frame.vertices.push_back({{static_cast<uint8_t>(10 + f), 20, 30, 0}});
        frame.vertices.push_back({{200, static_cast<uint8_t>(90 + f), 31, 0}});
        frame.vertices.push_back({{60, 130, static_cast<uint8_t>(250 - f), 0}});
        model.frames.push_back(frame);
    }
    return model;
}

TEST(ExportModelTest, FramesCopiedOnSeveralThreadsAreThoseCopiedOnOne)
{
    const formats::Bytes bytes = formats::WriteMD2(RipplingStrip());
    ondo::MD2Model model;
    ASSERT_EQ(model.LoadFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size()), kScale), 1);
    const ExportSource source{&model, "strip", nullptr, {}};
    const ExportModel one = BuildExportModel(source, &source, {}, 10.0f, 1);
    ASSERT_EQ(one.model.frames.size(), static_cast<size_t>(kFrames));
    const std::vector<float>& cancelled = one.model.frames.back().normals;
    ASSERT_EQ(cancelled.size(), 3u * kVertices);
    for (int k = 0; k < 9; ++k)
        ASSERT_EQ(cancelled[3 * kCancelling + k], 0.0f) << "the back-to-back faces' normals do not cancel";

    for (unsigned threads : {2u, 3u, 4u, 7u, 1000u}) {
        const ExportModel several = BuildExportModel(source, &source, {}, 10.0f, threads);
        for (const ExportMesh* mesh : {&several.model, &*several.weapon}) {
            ASSERT_EQ(mesh->frames.size(), one.model.frames.size()) << threads << " threads";
            for (size_t f = 0; f < mesh->frames.size(); ++f) {
                const ExportFrame& expected = one.model.frames[f];
                const ExportFrame& frame = mesh->frames[f];
                EXPECT_EQ(frame.name, expected.name) << threads << " threads, frame " << f;
                EXPECT_EQ(frame.positions, expected.positions) << threads << " threads, frame " << f;
                EXPECT_EQ(frame.normals, expected.normals) << threads << " threads, frame " << f;
                ASSERT_TRUE(frame.quantisation.has_value()) << threads << " threads, frame " << f;
                EXPECT_EQ(frame.quantisation->translate[2], expected.quantisation->translate[2])
                    << threads << " threads, frame " << f;
            }
        }
    }
}

} // namespace
