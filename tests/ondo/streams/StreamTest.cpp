// ResStream over the test's own resources and FileStream over a temporary
// file: one contract for both, then what differs between them.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "ondo/streams/FileStream.h"
#include "ondo/streams/ResStream.h"
#include "tools/formats/Formats.h"

namespace {

// The expected bytes of the DATA resource that the tests open both as STREAM_BYTES and as integer
// id 7. It must match the embedded resource byte for byte, including the final newline, 49 bytes
// in all.
const std::string kResourceText = "Bytes of a resource, read in place by ResStream.\n";

std::string TempPath(const char* name) { return (std::filesystem::temp_directory_path() / name).string(); }

// Keeps a file on disk for as long as the object lives. Tests declare it before the stream that
// reads it, so the stream is destroyed first; Windows refuses to delete a file that a handle still
// holds without delete sharing.
class TempFile {
public:
    TempFile(const char* name, const std::string& content) : path(TempPath(name))
    {
        formats::WriteFileBytes(path, formats::Bytes(content.begin(), content.end()));
    }
    ~TempFile() { std::remove(path.c_str()); }
    const std::string path;
};

// Collects a stream in steps of chunk bytes, which must not exceed the 64 of buffer. The end is a
// successful read that delivers 0 bytes, not a failure: the 49-byte resource text in steps of 7
// takes seven full reads and an eighth empty one.
std::string ReadAll(ondo::Stream& stream, DWORD chunk)
{
    std::string text;
    char buffer[64];
    DWORD delivered = 0;
    do {
        EXPECT_EQ(stream.Read(buffer, chunk, &delivered), 1);
        text.append(buffer, delivered);
    } while (delivered > 0);
    return text;
}

// What every stream promises, checked on an open stream holding content.
void CheckStreamContract(ondo::Stream& stream, const std::string& content, const char* kind)
{
    SCOPED_TRACE(kind);
    EXPECT_EQ(stream.size, content.size());
    EXPECT_EQ(stream.Tell(), 0u);
    EXPECT_EQ(ReadAll(stream, 7), content);
    EXPECT_EQ(stream.Tell(), content.size());

    // Reading 10 bytes at size - 4 delivers 4 and ends at size; then 0 bytes, still success.
    char buffer[16];
    // A value Read could not deliver here, so the check on delivered passes only if Read writes
    // it.
    DWORD delivered = 99;
    // A second argument of 1 seeks from the start, 0 from the current position. content needs at
    // least 8 bytes for the seeks and reads below.
    ASSERT_EQ(stream.Seek(static_cast<LONG>(content.size() - 4), 1), 1);
    EXPECT_EQ(stream.Read(buffer, 10, &delivered), 1);
    EXPECT_EQ(delivered, 4u);
    EXPECT_EQ(std::string(buffer, 4), content.substr(content.size() - 4));
    EXPECT_EQ(stream.Tell(), content.size());
    EXPECT_EQ(stream.Read(buffer, 10, &delivered), 1);
    EXPECT_EQ(delivered, 0u);

    // Relative seeks move from the current position.
    ASSERT_EQ(stream.Seek(2, 1), 1);
    ASSERT_EQ(stream.Seek(3, 0), 1);
    EXPECT_EQ(stream.Tell(), 5u);
    EXPECT_EQ(stream.Read(buffer, 3, &delivered), 1);
    EXPECT_EQ(std::string(buffer, delivered), content.substr(5, 3));
    // Reading 3 bytes at position 5 left the stream at 8, so going back 8 lands exactly on the
    // start.
    ASSERT_EQ(stream.Seek(-8, 0), 1);
    EXPECT_EQ(stream.Tell(), 0u);

    // The contract ends with the stream closed, so callers can check afterwards what Close reset
    // in their own kind of stream. A second Close has nothing to release and still succeeds.
    EXPECT_EQ(stream.Close(), 1);
    EXPECT_EQ(stream.size, 0u);
    EXPECT_EQ(stream.Close(), 1) << "closing an empty stream";
}

TEST(StreamTest, ResourceStreamKeepsTheContract)
{
    ondo::ResStream stream;
    ASSERT_EQ(stream.Open(nullptr, "STREAM_BYTES", "DATA"), 1);
    EXPECT_EQ(stream.Kind(), 0);
    EXPECT_NE(stream.data, nullptr);
    CheckStreamContract(stream, kResourceText, "ResStream");
    EXPECT_EQ(stream.data, nullptr);
    EXPECT_EQ(stream.position, 0);
}

TEST(StreamTest, FileStreamKeepsTheContract)
{
    const std::string content = "A file read through its handle: 0123456789.";
    TempFile file("ondo_stream_contract.txt", content);
    ondo::FileStream stream;
    ASSERT_EQ(stream.Open(file.path.c_str()), 1);
    EXPECT_EQ(stream.Kind(), 2);
    EXPECT_NE(stream.ownsHandle, 0);
    CheckStreamContract(stream, content, "FileStream");
    EXPECT_EQ(stream.ownsHandle, 0);
    EXPECT_EQ(stream.handle, nullptr);
}

TEST(StreamTest, ResourceByIntegerIdInTheExecutable)
{
    ondo::ResStream stream;
    // The number reaches the same text as the name does. A chunk of 64 exceeds the 49 bytes, so
    // one read delivers everything and the next reports the end.
    ASSERT_EQ(stream.Open(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(7), "DATA"), 1);
    EXPECT_EQ(ReadAll(stream, 64), kResourceText);
}

TEST(StreamTest, ResourceReadsOutsideFail)
{
    ondo::ResStream stream;
    ASSERT_EQ(stream.Open(nullptr, "STREAM_BYTES", "DATA"), 1);
    // The position equal to size is valid and reads 0 bytes, so size + 1 is the first one outside.
    const LONG positions[] = {static_cast<LONG>(stream.size) + 1, -1, -1000};
    for (LONG position : positions) {
        // Seek accepts any position in a resource; the range is checked by Read, which fails and
        // sets the delivered count to 0.
        EXPECT_EQ(stream.Seek(position, 1), 1) << position;
        char buffer[4];
        DWORD delivered = 99;
        EXPECT_EQ(stream.Read(buffer, 4, &delivered), 0) << position;
        EXPECT_EQ(delivered, 0u) << position;
    }
}

TEST(StreamTest, ResourceWriteIsRefused)
{
    ondo::ResStream stream;
    ASSERT_EQ(stream.Open(nullptr, "STREAM_BYTES", "DATA"), 1);
    // Unlike a failed Read, a refused Write leaves the caller's count untouched.
    DWORD written = 1234;
    EXPECT_EQ(stream.Write("x", 1, &written), 0);
    EXPECT_EQ(written, 1234u);
}

TEST(StreamTest, FileSeekToANegativePositionFailsAndKeepsThePosition)
{
    TempFile file("ondo_stream_seek.txt", "0123456789");
    ondo::FileStream stream;
    ASSERT_EQ(stream.Open(file.path.c_str()), 1);
    ASSERT_EQ(stream.Seek(6, 1), 1);
    EXPECT_EQ(stream.Seek(-1, 1), 0);
    // From position 6, moving by -7 would give -1, the same target as the absolute seek above.
    // Both are refused and the position stays 6.
    EXPECT_EQ(stream.Seek(-7, 0), 0);
    EXPECT_EQ(stream.Tell(), 6u);
}

TEST(StreamTest, OpenFileIsNotShared)
{
    TempFile file("ondo_stream_share.txt", "shared?");
    ondo::FileStream stream;
    ASSERT_EQ(stream.Open(file.path.c_str()), 1);
    ondo::FileStream second;
    EXPECT_EQ(second.Open(file.path.c_str()), 0);
    // The error code has to be read before another call into the system can replace it.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    stream.Close();
    EXPECT_EQ(second.Open(file.path.c_str()), 1);
}

// A file past 4 GB (sparse here) is as large as a stream's size can say, not
// the few bytes past the 4 GB its low 32 bits would make it.
TEST(StreamTest, FileOfFourGigabytesOrMoreHasTheLargestSize)
{
    TempFile file("ondo_stream_huge.bin", "");
    std::error_code failure;
    // The error_code overload reports failure instead of throwing, so a file system without room
    // leads to a skip. The low 32 bits of this length are 100, and the cast comes before the shift
    // because an int cannot be shifted by 32.
    std::filesystem::resize_file(file.path, (uint64_t(1) << 32) + 100, failure);
    if (failure)
        GTEST_SKIP() << "no sparse file of 4 GB here: " << failure.message();
    ondo::FileStream stream;
    ASSERT_EQ(stream.Open(file.path.c_str()), 1);
    EXPECT_EQ(stream.size, 0xFFFFFFFFu);
}

TEST(StreamTest, MissingSourcesLeaveTheStreamEmpty)
{
    ondo::ResStream resource;
    EXPECT_EQ(resource.Open(nullptr, "NO_SUCH_RESOURCE", "DATA"), 0);
    EXPECT_EQ(resource.Open(nullptr, MAKEINTRESOURCEA(8), "DATA"), 0);
    EXPECT_EQ(resource.size, 0u);
    EXPECT_EQ(resource.data, nullptr);

    ondo::FileStream file;
    EXPECT_EQ(file.Open(TempPath("ondo_no_such_file.txt").c_str()), 0);
    EXPECT_EQ(file.size, 0u);
    EXPECT_EQ(file.handle, nullptr);
    EXPECT_EQ(file.ownsHandle, 0);
    EXPECT_EQ(file.Close(), 1);
}

TEST(StreamTest, OpeningAgainClosesFirst)
{
    TempFile first("ondo_stream_first.txt", "first");
    TempFile second("ondo_stream_second.txt", "the second file");
    ondo::FileStream stream;
    ASSERT_EQ(stream.Open(first.path.c_str()), 1);
    ASSERT_EQ(stream.Open(second.path.c_str()), 1);
    // "the second file" has 15 characters and "first" has 5, so the size tells which file is open.
    EXPECT_EQ(stream.size, 15u);
    ondo::FileStream again;
    // An open file is not shared, so this Open can succeed only if the stream let go of the first
    // file.
    EXPECT_EQ(again.Open(first.path.c_str()), 1) << "the first file was closed";

    ondo::ResStream resource;
    ASSERT_EQ(resource.Open(nullptr, "STREAM_BYTES", "DATA"), 1);
    EXPECT_EQ(resource.Open(nullptr, "NO_SUCH_RESOURCE", "DATA"), 0);
    EXPECT_EQ(resource.size, 0u) << "a failed Open leaves the stream empty";
}

} // namespace
