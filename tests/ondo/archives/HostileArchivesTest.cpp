// Archives that break a rule of their format, or claim what cannot be, are
// refused with a reason that names the fault: when opened if the directory
// shows it, else when the entry is read.
#include <gtest/gtest.h>

#include <functional>

#include "ondo/archives/ArchiveLimits.h"
#include "tests/ondo/archives/ArchiveFixtures.h"
#include "tools/formats/ByteWriter.h"

namespace {

using formats::Bytes;

void PatchU32(Bytes& bytes, size_t at, uint32_t value) { formats::ByteWriter(bytes).PatchU32(at, value); }

void PatchU16(Bytes& bytes, size_t at, uint32_t value)
{
    bytes[at] = static_cast<uint8_t>(value);
    bytes[at + 1] = static_cast<uint8_t>(value >> 8);
}

uint32_t U32At(const Bytes& bytes, size_t at)
{
    return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
           uint32_t(bytes[at + 3]) << 24;
}

Bytes Pak(const std::string& name) { return formats::WritePak({{name, archivetests::TankModel(), false}}); }

const char* const kSafeName = "models/monsters/tank/tris.md2";

// An entry of that name before one the games would use.
Bytes PakBefore(const std::string& name)
{
    return formats::WritePak({{name, archivetests::TankSkin(), false}, {kSafeName, archivetests::TankModel(), false}});
}

Bytes ZipBefore(const std::string& name)
{
    return formats::WriteZip({{name, archivetests::TankSkin(), true}, {kSafeName, archivetests::TankModel(), true}});
}

// A pack file of one model whose directory entry gets patched.
Bytes PakWithEntry(uint32_t offset, uint32_t length)
{
    Bytes bytes = Pak("tris.md2");
    const size_t entry = U32At(bytes, 4);
    PatchU32(bytes, entry + 56, offset);
    PatchU32(bytes, entry + 60, length);
    return bytes;
}

Bytes PakWithDirectory(uint32_t offset, uint32_t length)
{
    Bytes bytes = Pak("tris.md2");
    PatchU32(bytes, 4, offset);
    PatchU32(bytes, 8, length);
    return bytes;
}

Bytes Zip(const std::string& name, bool deflate = true)
{
    return formats::WriteZip({{name, archivetests::TankModel(), deflate}});
}

size_t EndOf(const Bytes& zip) { return zip.size() - formats::kZipEndSize; }

// A zip of one model whose central directory entry (or end record) is patched.
Bytes ZipPatched(const std::function<void(Bytes&, size_t central, size_t end)>& patch, bool deflate = true)
{
    Bytes bytes = Zip("tris.md2", deflate);
    const size_t end = EndOf(bytes);
    patch(bytes, U32At(bytes, end + formats::kZipEndDirectoryOffset), end);
    return bytes;
}

Bytes ZipClaiming(uint32_t size)
{
    return ZipPatched(
        [size](Bytes& b, size_t central, size_t) { PatchU32(b, central + formats::kZipCentralSize, size); });
}

Bytes Gzip() { return formats::WriteGzip(archivetests::TankModel(), "tris.md2"); }

Bytes GzipPatched(const std::function<void(Bytes&)>& patch)
{
    Bytes bytes = Gzip();
    patch(bytes);
    return bytes;
}

const uint32_t kModelSize = static_cast<uint32_t>(archivetests::TankModel().size());

enum Outcome {
    kRefusedOnOpen,
    kRefusedOnRead, // entry 0
    kLeftOut,       // entry 0 of the directory; kSafeName, after it, is read
};

struct Row {
    const char* name;
    Bytes bytes;
    Outcome outcome;
    std::string reason; // a part of the reason
};

std::vector<Row> Rows()
{
    using formats::kZipCentralCompressedSize;
    return {
        // Pack files.
        {"pak shorter than its header",
         {'P', 'A', 'C', 'K', 0},
         kRefusedOnOpen,
         "the pack header (12 bytes at 0) passes the end"},
        {"pak directory truncated", PakWithDirectory(12 + kModelSize, 128), kRefusedOnOpen,
         "the pack directory (128 bytes at " + std::to_string(12 + kModelSize) + ")"},
        {"pak directory past the end", PakWithDirectory(0x7FFFFF00, 64), kRefusedOnOpen, "passes the end of the file"},
        {"pak directory length not of whole entries", PakWithDirectory(12 + kModelSize, 63), kRefusedOnOpen,
         "63 is not a multiple of 64"},
        {"pak negative directory length", PakWithDirectory(12, 0xFFFFFFC0), kRefusedOnOpen,
         "negative offset or length"},
        {"pak too many entries", PakWithDirectory(12, 65537 * 64), kRefusedOnOpen,
         "65537 entries, past the limit of 65536"},
        {"pak entry past the end", PakWithEntry(12 + kModelSize + 64, 1), kRefusedOnOpen, "lies outside the file"},
        {"pak entry offset plus length overflows", PakWithEntry(0x7FFFFFF0, 0x7FFFFFF0), kRefusedOnOpen,
         "(2147483632 bytes at 2147483632) lies outside the file"},
        {"pak entry negative length", PakWithEntry(12, 0xFFFFFFFF), kRefusedOnOpen, "lies outside the file"},
        {"pak name without a NUL", Pak(std::string(56, 'a')), kRefusedOnOpen, "a name of 56 bytes with no NUL"},
        {"pak name with ..", PakBefore("models/../../autoexec.cfg"), kLeftOut, "has a \"..\" part"},
        {"pak name with .. and backslashes", PakBefore("..\\config.cfg"), kLeftOut, "has a \"..\" part"},
        {"pak absolute name", PakBefore("/etc/passwd"), kLeftOut, "has an absolute name"},
        {"pak name with a drive letter", PakBefore("c:/autoexec.bat"), kLeftOut, "has a drive letter"},
        {"pak empty name", PakBefore(""), kLeftOut, "an empty name"},
        // Zip archives.
        {"zip without an end record",
         {'P', 'K', 3, 4, 0, 0, 0, 0},
         kRefusedOnOpen,
         "no end-of-central-directory record"},
        {"zip directory truncated",
         ZipPatched([](Bytes& b, size_t, size_t end) { PatchU32(b, end + formats::kZipEndDirectorySize, 4096); }),
         kRefusedOnOpen, "the central directory (4096 bytes at"},
        {"zip directory holds fewer entries than counted", ZipPatched([](Bytes& b, size_t, size_t end) {
             PatchU16(b, end + formats::kZipEndEntries, 2);
             PatchU16(b, end + formats::kZipEndDiskEntries, 2);
         }),
         kRefusedOnOpen, "the central directory ends or breaks off"},
        {"zip entry past the end", ZipPatched([](Bytes& b, size_t central, size_t) {
             PatchU32(b, central + formats::kZipCentralLocalOffset, 1u << 30);
         }),
         kRefusedOnOpen, "lies outside the file"},
        {"zip entry offset plus size overflows", ZipPatched([](Bytes& b, size_t central, size_t) {
             PatchU32(b, central + formats::kZipCentralLocalOffset, 0xFFFFFFF0);
             PatchU32(b, central + kZipCentralCompressedSize, 0x100);
         }),
         kRefusedOnOpen, "lies outside the file"},
        {"zip entry without its local header", ZipPatched([](Bytes& b, size_t central, size_t) {
             PatchU32(b, central + formats::kZipCentralLocalOffset, 1);
         }),
         kRefusedOnRead, "no local header at 1"},
        {"zip name past the limit", Zip(std::string(1025, 'n')), kRefusedOnOpen,
         "a name of 1025 bytes is past the limit of 1024"},
        {"zip name with ..", ZipBefore("../CREDITS"), kLeftOut, "entry \"../CREDITS\" has a \"..\" part"},
        {"zip absolute name", ZipBefore("\\windows\\win.ini"), kLeftOut, "has an absolute name"},
        {"zip bomb ratio", ZipPatched([](Bytes& b, size_t central, size_t) {
             PatchU32(b, central + kZipCentralCompressedSize, 100);
             PatchU32(b, central + formats::kZipCentralSize, 100 * 1032 + 1);
         }),
         kRefusedOnOpen, "claims 103201 bytes from 100 compressed, more than 1032 times"},
        {"zip entry past the size limit", ZipClaiming(256u * 1024 * 1024 + 1), kRefusedOnOpen,
         "is past the limit of 268435456"},
        {"zip entry inflating past its claim", ZipClaiming(kModelSize - 1), kRefusedOnRead,
         "inflates past the claimed " + std::to_string(kModelSize - 1) + " bytes"},
        {"zip entry inflating short of its claim", ZipClaiming(kModelSize + 1), kRefusedOnRead,
         "not the claimed " + std::to_string(kModelSize + 1)},
        {"zip stored entry with two sizes",
         ZipPatched(
             [](Bytes& b, size_t central, size_t) { PatchU32(b, central + formats::kZipCentralSize, kModelSize + 1); },
             false),
         kRefusedOnOpen,
         "claims " + std::to_string(kModelSize + 1) + " bytes from " + std::to_string(kModelSize) + " stored"},
        {"zip wrong CRC",
         ZipPatched([](Bytes& b, size_t central, size_t) { b[central + formats::kZipCentralCrc] ^= 1; }),
         kRefusedOnRead, "has CRC-32"},
        {"zip64 end record", ZipPatched([](Bytes& b, size_t, size_t end) {
             PatchU32(b, end + formats::kZipEndDirectoryOffset, 0xFFFFFFFF);
         }),
         kRefusedOnOpen, "a zip64 archive"},
        {"zip64 entry", ZipClaiming(0xFFFFFFFF), kRefusedOnOpen, "needs zip64"},
        {"zip encrypted entry",
         ZipPatched([](Bytes& b, size_t central, size_t) { PatchU16(b, central + formats::kZipCentralFlags, 1); }),
         kRefusedOnOpen, "is encrypted"},
        {"zip bzip2 entry",
         ZipPatched([](Bytes& b, size_t central, size_t) { PatchU16(b, central + formats::kZipCentralMethod, 12); }),
         kRefusedOnOpen, "uses compression method 12"},
        {"zip split over disks", ZipPatched([](Bytes& b, size_t, size_t end) { PatchU16(b, end + 4, 1); }),
         kRefusedOnOpen, "split over disks"},
        // Gzip files.
        {"gzip shorter than header and trailer", {0x1f, 0x8b, 8, 0}, kRefusedOnOpen, "not a gzip file"},
        {"gzip unknown method", GzipPatched([](Bytes& b) { b[2] = 7; }), kRefusedOnOpen, "compression method 7"},
        {"gzip reserved flags", GzipPatched([](Bytes& b) { b[3] |= 0x20; }), kRefusedOnOpen, "reserved flags"},
        {"gzip name without a NUL", GzipPatched([](Bytes& b) { b.insert(b.begin() + 10, 2000, 'n'); }), kRefusedOnOpen,
         "no NUL within 1024 bytes"},
        {"gzip wrong header CRC", GzipPatched([](Bytes& b) {
             b[3] |= 0x02;
             b.insert(b.begin() + 10 + 9, {0x12, 0x34});
         }),
         kRefusedOnOpen, "the gzip header CRC 13330"},
        // The header's fields end before the trailer; else the header CRC was read past the file.
        {"gzip comment running into the trailer",
         {0x1f, 0x8b, 8, 0x12, 0, 0, 0, 0, 0, 3, 'a', 'b', 'c', 'd', 0, 0, 0, 0},
         kRefusedOnOpen,
         "the gzip comment has no NUL before the end of the file"},
        {"gzip wrong CRC", GzipPatched([](Bytes& b) { b[b.size() - 8] ^= 1; }), kRefusedOnRead,
         "the gzip data has CRC-32"},
        {"gzip size short of the data", GzipPatched([](Bytes& b) { PatchU32(b, b.size() - 4, kModelSize - 1); }),
         kRefusedOnRead, "inflates past the claimed"},
        {"gzip size past the data", GzipPatched([](Bytes& b) { PatchU32(b, b.size() - 4, kModelSize + 1); }),
         kRefusedOnRead, "not the claimed"},
        {"gzip bomb ratio", GzipPatched([](Bytes& b) { PatchU32(b, b.size() - 4, 200u * 1024 * 1024); }),
         kRefusedOnOpen, "more than 1032 times"},
        {"gzip data cut short", GzipPatched([](Bytes& b) { b.erase(b.begin() + 30, b.end() - 8); }), kRefusedOnRead,
         "deflate data"},
        {"gzip with a second member", GzipPatched([](Bytes& b) {
             const Bytes second = Gzip();
             b.insert(b.end(), second.begin(), second.end());
         }),
         kRefusedOnRead, "follow the first member's deflate data"},
        {"gzip name with ..", formats::WriteGzip(archivetests::TankModel(), "../tris.md2"), kRefusedOnOpen,
         "has a \"..\" part"},
        // None of the kinds.
        {"not an archive", {'I', 'D', 'P', '2', 8, 0, 0, 0}, kRefusedOnOpen, "not a pack file, zip or gzip file"},
    };
}

TEST(HostileArchivesTest, EachIsRefusedWithItsReason)
{
    for (const Row& row : Rows()) {
        std::string reason;
        const auto archive = archivetests::OpenBytes(row.bytes, reason, "tris.md2");
        if (row.outcome == kRefusedOnOpen) {
            EXPECT_EQ(archive, nullptr) << row.name;
        } else if (row.outcome == kLeftOut) {
            ASSERT_NE(archive, nullptr) << row.name << ": " << reason;
            ASSERT_EQ(archive->GetEntries().size(), 1u) << row.name;
            EXPECT_EQ(archive->GetEntries()[0].name, kSafeName) << row.name;
            std::vector<uint8_t> bytes;
            EXPECT_TRUE(archive->ReadEntry(0, bytes, reason)) << row.name << ": " << reason;
            EXPECT_EQ(bytes, archivetests::TankModel()) << row.name;
            ASSERT_EQ(archive->GetLeftOut().size(), 1u) << row.name;
            reason = archive->GetLeftOut()[0];
        } else {
            ASSERT_NE(archive, nullptr) << row.name << ": " << reason;
            ASSERT_EQ(archive->GetEntries().size(), 1u) << row.name;
            std::vector<uint8_t> bytes = {1, 2};
            EXPECT_FALSE(archive->ReadEntry(0, bytes, reason)) << row.name;
            EXPECT_EQ(bytes, (std::vector<uint8_t>{1, 2})) << row.name << ": a refused read leaves the bytes";
        }
        EXPECT_NE(reason.find(row.reason), std::string::npos)
            << row.name << ": the reason is \"" << reason << "\", not one with \"" << row.reason << "\"";
    }
}

// A zip bomb whose claim keeps within the ratio: the real stream inflates far
// past it, and inflating stops at the claim.
TEST(HostileArchivesTest, InflatingStopsAtTheClaimedSize)
{
    Bytes zip = formats::WriteZip({{"zeros.bin", Bytes(8u * 1024 * 1024, 0), true}});
    const size_t central = U32At(zip, EndOf(zip) + formats::kZipEndDirectoryOffset);
    const uint32_t compressed = U32At(zip, central + formats::kZipCentralCompressedSize);
    PatchU32(zip, central + formats::kZipCentralSize, compressed * 2);
    std::string reason;
    const auto archive = archivetests::OpenBytes(zip, reason);
    ASSERT_NE(archive, nullptr) << reason;
    std::vector<uint8_t> bytes;
    EXPECT_FALSE(archive->ReadEntry(0, bytes, reason));
    EXPECT_EQ(reason, "entry \"zeros.bin\": deflate data inflates past the claimed " + std::to_string(compressed * 2) +
                          " bytes");
}

} // namespace
