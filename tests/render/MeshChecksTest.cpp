// The meshes' refusals checked without OpenGL (render/MeshChecks.h), which
// md2stage-cli and the thumbnailer give before they start their drawing
// program: for every refused file the same reason and warnings as the render
// job's own, and no refusal of what the job draws.
#include <gtest/gtest.h>

#include <cstring>

#include "render/ContextChoice.h"
#include "render/MeshChecks.h"
#include "render/RenderJob.h"
#include "tests/viewer/Fixtures.h"

namespace {

// Puts the same request through RenderJob::Prepare and through CheckMeshes and compares what comes
// back. The fixture writes the models into a temporary directory: whole ones by Column, damaged
// ones by Patched, and pack files around the same bytes. For a refusal, JobRefusal collects the
// job's error and warnings first, and these become the expected values for CheckMeshes, so the
// full messages are not spelled out here. For files that can be drawn, both must accept the
// request.
class MeshChecksTest : public ::testing::Test {
protected:
    fixtures::TempDir files;
    const fixtures::Box column = {{-0.25f, -0.7f, -0.25f}, {0.25f, 0.8f, 0.25f}};

    formats::Bytes ColumnBytes() { return formats::WriteMD2(fixtures::BoxModel(column, {"pose1", "pose2"})); }
    std::string Column() { return files.Write("column.md2", ColumnBytes()); }

    // The column with a header field set to value.
    std::string Patched(const std::string& name, size_t field, int32_t value, size_t keptBytes = 0)
    {
        formats::Bytes bytes = ColumnBytes();
        // field is a byte offset into the file and must leave room for four bytes, as memcpy
        // checks no bounds.
        std::memcpy(&bytes[field], &value, sizeof value);
        // Cutting comes after patching and 0 keeps the whole file. The rows below keep 200 bytes:
        // the 68-byte header stays complete, while the data it points to is cut short.
        if (keptBytes > 0)
            bytes.resize(keptBytes);
        return files.Write(name, bytes);
    }
};

struct Refusal {
    std::string error;
    std::vector<std::string> warnings;
};

Refusal JobRefusal(const RenderRequest& request)
{
    RenderJob job(request);
    Refusal refusal;
    // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and so cannot
    // stand in a function that returns one.
    EXPECT_FALSE(job.Prepare(refusal.error)) << request.model;
    refusal.warnings = job.Warnings();
    return refusal;
}

TEST_F(MeshChecksTest, RefusesWhatTheRenderJobRefusesInItsWords)
{
    const std::string model = Column();
    const std::string seven = Patched("seven.md2", formats::kMD2Version, 7);
    const std::string pak = files.Write("pak0.pak", formats::WritePak({{"models/column.md2", ColumnBytes()}}));
    formats::MD2File heavy = fixtures::BoxModel(column, {"pose1"});
    // A copy of its own, since a vector must not be given a range of itself to insert.
    const std::vector<formats::MD2FileTriangle> box = heavy.triangles;
    heavy.glCommands.clear();
    while (heavy.triangles.size() <= kMostThumbnailTriangles)
        heavy.triangles.insert(heavy.triangles.end(), box.begin(), box.end());
    const std::string heavyModel = files.Write("heavy.md2", formats::WriteMD2(heavy));
    // Every file is written while this table is built, before the first check runs. empty.md2 is
    // written by several rows, each time with the same bytes. The rows with two faults pin down
    // which one is reported: a missing weapon after a model of version 7, but the missing frames
    // before a weapon of version 7.
    const struct {
        const char* what;
        std::string model, weapon;
        RenderKind kind;
        // Matters for the last row: the triangle limit holds for OneSmallPicture, and the same
        // count is accepted for Drawing.
        ContextUse use;
        const char* reasonPart; // in the job's reason, so that each row refuses for its cause
    } cases[] = {
        {"missing file", files.Path("none.md2"), "", RenderKind::Still, ContextUse::Drawing, "does not open"},
        {"not an MD2", files.Write("notes.md2", {'h', 'e', 'l', 'l', 'o'}), "", RenderKind::Still, ContextUse::Drawing,
         "too few for the 68-byte header"},
        {"truncated", Patched("cut.md2", formats::kMD2Version, 8, 200), "", RenderKind::Still,
         ContextUse::OneSmallPicture, "not an MD2 model that loads"},
        {"bad version, truncated", Patched("seven-cut.md2", formats::kMD2Version, 7, 200), "", RenderKind::Sheet,
         ContextUse::Drawing, "version 7"},
        {"bad ident", Patched("ident.md2", formats::kMD2Ident, 0x32504449 + 1, 200), "", RenderKind::Still,
         ContextUse::OneSmallPicture, "not an MD2 model that loads"},
        {"negative frame count", Patched("count.md2", formats::kMD2NumFrames, -1), "", RenderKind::Animation,
         ContextUse::Drawing, "frame count -1 is negative"},
        {"triangles past the file", Patched("triangles.md2", formats::kMD2NumTriangles, 100000), "", RenderKind::Still,
         ContextUse::Drawing, "triangles"},
        {"no frames", Patched("empty.md2", formats::kMD2NumFrames, 0), "", RenderKind::Still,
         ContextUse::OneSmallPicture, "the model has no frames"},
        {"no frames, a sheet", Patched("empty.md2", formats::kMD2NumFrames, 0), "", RenderKind::Sheet,
         ContextUse::Drawing, "the model has no frames"},
        {"archive that does not exist", files.Path("pak1.pak/models/column.md2"), "", RenderKind::Still,
         ContextUse::OneSmallPicture, "does not open"},
        {"no such entry in the archive", pak + "/models/none.md2", "", RenderKind::Still, ContextUse::OneSmallPicture,
         "no entry"},
        {"weapon refused", model, files.Path("none.md2"), RenderKind::Still, ContextUse::Drawing, "none.md2"},
        {"weapon refused after a model of version 7", seven, files.Path("none.md2"), RenderKind::Animation,
         ContextUse::Drawing, "none.md2"},
        {"no frames, weapon of version 7", Patched("empty.md2", formats::kMD2NumFrames, 0), seven, RenderKind::Still,
         ContextUse::Drawing, "the model has no frames"},
        {"a thumbnail of too many triangles", heavyModel, "", RenderKind::Still, ContextUse::OneSmallPicture,
         "a thumbnail draws"},
    };
    for (const auto& c : cases) {
        RenderRequest request;
        request.model = c.model;
        request.weapon = c.weapon;
        request.kind = c.kind;
        request.contextUse = c.use;
        const Refusal job = JobRefusal(request);
        // Without this, both sides could agree on a reason that has nothing to do with the row.
        EXPECT_NE(job.error.find(c.reasonPart), std::string::npos) << c.what << ": " << job.error;
        std::string error;
        std::vector<std::string> warnings;
        EXPECT_FALSE(CheckMeshes(request, error, warnings)) << c.what;
        EXPECT_EQ(error, job.error) << c.what;
        // Compares the order as well as the texts, including whatever was gathered from the model
        // before its weapon was refused.
        EXPECT_EQ(warnings, job.warnings) << c.what;
    }
}

TEST_F(MeshChecksTest, PassesWhatTheRenderJobDraws)
{
    const std::string model = Column();
    // Stored in lower case but asked for below as /MODELS/Column.md2, so that row passes only if
    // entry names match regardless of case.
    const std::string pak = files.Write("pak0.pak", formats::WritePak({{"models/column.md2", ColumnBytes()}}));
    const struct {
        const char* what;
        std::string model, weapon;
        ContextUse use;
    } cases[] = {
        {"a model", model, "", ContextUse::OneSmallPicture},
        {"a model and a weapon", model, model, ContextUse::Drawing},
        {"a model of version 7", Patched("seven.md2", formats::kMD2Version, 7), "", ContextUse::OneSmallPicture},
        {"a model in a pack file", pak + "/MODELS/Column.md2", "", ContextUse::OneSmallPicture},
    };
    for (const auto& c : cases) {
        RenderRequest request;
        request.model = c.model;
        request.weapon = c.weapon;
        request.contextUse = c.use;
        std::string error;
        std::vector<std::string> warnings;
        EXPECT_TRUE(CheckMeshes(request, error, warnings)) << c.what << ": " << error;
        RenderJob job(request);
        // Shows that the row really can be drawn; otherwise a check that accepts too much would go
        // unnoticed.
        EXPECT_TRUE(job.Prepare(error)) << c.what << ": " << error;
    }
}

} // namespace
