// Pack files, zip archives and gzip files made in the test read back the
// bytes put in them, listed and found by name as the games find them.
#include <gtest/gtest.h>

#include <filesystem>

#include "ondo/md2/MD2Model.h"
#include "tests/ondo/archives/ArchiveFixtures.h"

namespace {

using archivetests::OpenBytes;
using archivetests::TankMembers;

struct Kind {
    const char* name;
    formats::Bytes (*write)(const std::vector<formats::ArchiveMember>&);
};

const Kind kKinds[] = {{"pak", formats::WritePak}, {"zip", formats::WriteZip}};

TEST(ArchiveReadingTest, ListsAndReadsAModelAndItsSkin)
{
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        const std::vector<formats::ArchiveMember> members = TankMembers();
        std::string reason;
        const auto archive = OpenBytes(kind.write(members), reason);
        ASSERT_NE(archive, nullptr) << reason;
        ASSERT_EQ(archive->GetEntries().size(), 2u);
        for (size_t i = 0; i < 2; ++i) {
            const formats::ArchiveMember& member = members[i];
            EXPECT_EQ(archive->GetEntries()[i].name, member.name);
            EXPECT_EQ(archive->GetEntries()[i].size, member.bytes.size());
            std::vector<uint8_t> bytes;
            ASSERT_TRUE(archive->ReadEntry(i, bytes, reason)) << reason;
            EXPECT_EQ(bytes, member.bytes) << member.name;
        }
        std::vector<uint8_t> model;
        ASSERT_TRUE(archive->ReadEntry(0, model, reason));
        ondo::MD2Model loaded;
        EXPECT_EQ(loaded.LoadFromMemory(model.data(), static_cast<uint32_t>(model.size()), 1.0f), 1);
        EXPECT_EQ(loaded.GetFrameCount(), 3u);
    }
}

TEST(ArchiveReadingTest, FindsNamesWithoutRegardToCaseOrSlashes)
{
    struct Row {
        const char* asked;
        int found;
    };
    const Row rows[] = {
        {"models/monsters/tank/tris.md2", 0},    {"MODELS/Monsters/Tank/TRIS.MD2", 0},
        {"models\\monsters\\tank\\skin.pcx", 1}, {"Models\\Monsters/tank/Skin.PCX", 1},
        {"models/monsters/tank/tris", -1},       {"tris.md2", -1},
        {"/models/monsters/tank/tris.md2", -1},  {"", -1},
    };
    for (const Kind& kind : kKinds) {
        std::string reason;
        const auto archive = OpenBytes(kind.write(TankMembers()), reason);
        ASSERT_NE(archive, nullptr) << reason;
        for (const Row& row : rows)
            EXPECT_EQ(archive->FindEntry(row.asked), row.found) << kind.name << ": " << row.asked;
    }
}

TEST(ArchiveReadingTest, AnEmptyArchiveListsNothing)
{
    for (const Kind& kind : kKinds) {
        std::string reason;
        const auto archive = OpenBytes(kind.write({}), reason);
        ASSERT_NE(archive, nullptr) << kind.name << ": " << reason;
        EXPECT_TRUE(archive->GetEntries().empty()) << kind.name;
        std::vector<uint8_t> bytes = {9};
        EXPECT_FALSE(archive->ReadEntry(0, bytes, reason)) << kind.name;
        EXPECT_EQ(bytes, std::vector<uint8_t>{9}) << kind.name << ": a refused read leaves the bytes";
    }
}

TEST(ArchiveReadingTest, AGzippedModelReadsBackByteIdentical)
{
    const formats::Bytes model = archivetests::TankModel();
    std::string reason;
    const auto named = OpenBytes(formats::WriteGzip(model, "tris.md2"), reason, "fallback.md2");
    ASSERT_NE(named, nullptr) << reason;
    ASSERT_EQ(named->GetEntries().size(), 1u);
    EXPECT_EQ(named->GetEntries()[0].name, "tris.md2");
    EXPECT_EQ(named->GetEntries()[0].size, model.size());
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(named->ReadEntry(0, bytes, reason)) << reason;
    EXPECT_EQ(bytes, model);

    const auto unnamed = OpenBytes(formats::WriteGzip(model, ""), reason, "fallback.md2");
    ASSERT_NE(unnamed, nullptr) << reason;
    EXPECT_EQ(unnamed->GetEntries()[0].name, "fallback.md2");
}

TEST(ArchiveReadingTest, OpensFilesOfEachKindByTheirFirstBytes)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path();
    struct Row {
        const char* file;
        formats::Bytes bytes;
        const char* firstName;
    };
    const Row rows[] = {
        {"archives_test.pak", formats::WritePak(TankMembers()), "models/monsters/tank/tris.md2"},
        {"archives_test.pk3", formats::WriteZip(TankMembers()), "models/monsters/tank/tris.md2"},
        {"archives_test_tris.md2.gz", formats::WriteGzip(archivetests::TankModel(), ""), "archives_test_tris.md2"},
    };
    for (const Row& row : rows) {
        const std::string path = (folder / row.file).string();
        ASSERT_TRUE(formats::WriteFileBytes(path, row.bytes));
        std::string reason;
        const auto archive = ondo::OpenArchiveFile(path, reason);
        ASSERT_NE(archive, nullptr) << row.file << ": " << reason;
        EXPECT_EQ(archive->GetEntries().at(0).name, row.firstName) << row.file;
        std::vector<uint8_t> bytes;
        EXPECT_TRUE(archive->ReadEntry(0, bytes, reason)) << row.file << ": " << reason;
        EXPECT_EQ(bytes, archivetests::TankModel()) << row.file;
        archive->ownedStream->Close();
        std::filesystem::remove(path);
    }
    std::string reason;
    EXPECT_EQ(ondo::OpenArchiveFile((folder / "archives_test_missing.pak").string(), reason), nullptr);
    EXPECT_EQ(reason, "cannot open the file");
}

} // namespace
