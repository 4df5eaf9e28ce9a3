// The file calls (CreateFileA, ReadFile, WriteFile, SetFilePointer,
// GetFileSize, CloseHandle, DeleteFileA, OpenFile, _lclose) through Win32
// alone, on scratch files in the working folder, one per test.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

namespace {

// Exercises opening, sharing, reading, seeking, sizing and deleting against one scratch file,
// comparing results, last errors and the content left behind. Open records each successful handle
// and Close takes it off that record, so TearDown closes just what a test left open, even after a
// failed assertion. Tests usually start with WriteScratch, which needs the file to be free, since
// it opens it unshared. Many then clear the last error right before the call whose error they
// check.
class Files : public ::testing::Test {
protected:
    std::string path;

    void SetUp() override
    {
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        path = std::string("files_test_") + info->name() + ".tmp";
        DeleteFileA(path.c_str());
    }
    void TearDown() override
    {
        // Handles are closed before the delete, since a file held open without FILE_SHARE_DELETE
        // cannot be deleted.
        for (HANDLE handle : opened)
            CloseHandle(handle);
        DeleteFileA(path.c_str());
    }

    // Opens the scratch file and closes it again at the end of the test.
    HANDLE Open(DWORD access, DWORD share, DWORD creation = OPEN_EXISTING)
    {
        HANDLE handle = CreateFileA(path.c_str(), access, share, NULL, creation, FILE_ATTRIBUTE_NORMAL, NULL);
        if (handle != INVALID_HANDLE_VALUE)
            opened.push_back(handle);
        return handle;
    }
    void Close(HANDLE handle)
    {
        // The handle leaves the record before it is closed; otherwise TearDown would close the
        // same value a second time.
        for (size_t i = 0; i < opened.size(); ++i)
            if (opened[i] == handle)
                opened.erase(opened.begin() + i);
        EXPECT_TRUE(CloseHandle(handle));
    }
    void WriteScratch(const std::string& content)
    {
        // CREATE_ALWAYS empties an existing file, so the content is exactly what is passed in, and
        // an empty string leaves a file of zero bytes.
        HANDLE file = Open(GENERIC_WRITE, 0, CREATE_ALWAYS);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        DWORD written = 0;
        ASSERT_TRUE(WriteFile(file, content.data(), static_cast<DWORD>(content.size()), &written, NULL));
        ASSERT_EQ(written, content.size());
        Close(file);
    }
    std::string ReadAll(HANDLE file)
    {
        // One read of at most 256 bytes, starting at the handle's current position: enough for the
        // short contents compared here, but not a loop to the end of a larger file.
        char buffer[256];
        DWORD got = 0;
        EXPECT_TRUE(ReadFile(file, buffer, sizeof(buffer), &got, NULL));
        return std::string(buffer, got);
    }

private:
    std::vector<HANDLE> opened;
};

// One pair of opens of the same file, the second tried while the first is still held. The first
// open is expected to succeed in each row; secondOpens tells only about the second.
struct ShareCase {
    DWORD firstAccess, firstShare;
    DWORD secondAccess, secondShare;
    bool secondOpens;
};

// Each open must share what the other one does: reading needs
// FILE_SHARE_READ from the other, writing FILE_SHARE_WRITE.
TEST_F(Files, ShareModesDecideWhetherASecondOpenSucceeds)
{
    const DWORD R = GENERIC_READ, W = GENERIC_WRITE, SR = FILE_SHARE_READ, SW = FILE_SHARE_WRITE;
    // The check runs both ways. In {R, SR, W, SR} the second open wants to write but the first
    // shares only reading, so it fails. In {W, SR, R, SR} the first already writes and the second
    // does not share writing, so it fails too. {R, SR | SW, W, SR} satisfies both sides.
    const ShareCase cases[] = {
        {R, 0, R, 0, false},   {R, 0, R, SR, false},           {R, SR, R, 0, false},
        {R, SR, R, SR, true},  {R, SR, W, SR, false},          {R, SR | SW, W, SR, true},
        {W, SR, R, SR, false}, {W, SR | SW, R, SR | SW, true}, {R | W, SR | SW, R | W, SR | SW, true},
    };
    WriteScratch("shared");
    for (const ShareCase& c : cases) {
        // The shift brings the two generic access bits down to a small number for the trace:
        // GENERIC_READ shows as 2, GENERIC_WRITE as 1, both together as 3.
        SCOPED_TRACE("first access " + std::to_string(c.firstAccess >> 30) + " share " + std::to_string(c.firstShare) +
                     ", second access " + std::to_string(c.secondAccess >> 30) + " share " +
                     std::to_string(c.secondShare));
        HANDLE first = Open(c.firstAccess, c.firstShare);
        ASSERT_NE(first, INVALID_HANDLE_VALUE);
        SetLastError(0);
        HANDLE second = Open(c.secondAccess, c.secondShare);
        if (c.secondOpens) {
            EXPECT_NE(second, INVALID_HANDLE_VALUE);
        } else {
            EXPECT_EQ(second, INVALID_HANDLE_VALUE);
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
        }
        // Both handles must be gone before the next row, or their share modes would decide its
        // result.
        if (second != INVALID_HANDLE_VALUE)
            Close(second);
        Close(first);
    }
}

TEST_F(Files, UnsharedFileOpensAgainOnceClosed)
{
    WriteScratch("x");
    HANDLE first = Open(GENERIC_READ, 0);
    ASSERT_NE(first, INVALID_HANDLE_VALUE);
    // A refused open returns INVALID_HANDLE_VALUE and is not recorded, so there is nothing to
    // close for it.
    EXPECT_EQ(Open(GENERIC_READ, 0), INVALID_HANDLE_VALUE);
    Close(first);
    EXPECT_NE(Open(GENERIC_READ, 0), INVALID_HANDLE_VALUE);
}

// The sharing check has to come before the truncation: a CREATE_ALWAYS that emptied the file first
// and was refused afterwards would lose the content the reader still expects.
TEST_F(Files, RefusedCreateAlwaysLeavesTheContent)
{
    WriteScratch("keep me");
    HANDLE reader = Open(GENERIC_READ, 0);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);
    EXPECT_EQ(Open(GENERIC_WRITE, 0, CREATE_ALWAYS), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    EXPECT_EQ(ReadAll(reader), "keep me");
}

const DWORD kUnchecked = 0xFFFFFFFF; // Win32 leaves the last error alone: not checked

// One creation disposition tried with the file present or missing. A null contentAfter means no
// file may exist afterwards, while an empty string means the file exists with zero bytes.
struct CreationCase {
    const char* what;
    bool exists;
    DWORD creation;
    bool opens;
    DWORD error; // GetLastError after the call, or kUnchecked
    const char* contentAfter;
};

TEST_F(Files, CreationDispositions)
{
    const CreationCase cases[] = {
        {"OPEN_EXISTING, missing", false, OPEN_EXISTING, false, ERROR_FILE_NOT_FOUND, nullptr},
        {"OPEN_EXISTING, present", true, OPEN_EXISTING, true, kUnchecked, "old"},
        {"CREATE_NEW, present", true, CREATE_NEW, false, ERROR_FILE_EXISTS, "old"},
        {"CREATE_NEW, missing", false, CREATE_NEW, true, kUnchecked, ""},
        {"CREATE_ALWAYS, present", true, CREATE_ALWAYS, true, ERROR_ALREADY_EXISTS, ""},
        {"CREATE_ALWAYS, missing", false, CREATE_ALWAYS, true, ERROR_SUCCESS, ""},
        {"OPEN_ALWAYS, present", true, OPEN_ALWAYS, true, ERROR_ALREADY_EXISTS, "old"},
        {"OPEN_ALWAYS, missing", false, OPEN_ALWAYS, true, ERROR_SUCCESS, ""},
        {"TRUNCATE_EXISTING, present", true, TRUNCATE_EXISTING, true, kUnchecked, ""},
        {"TRUNCATE_EXISTING, missing", false, TRUNCATE_EXISTING, false, ERROR_FILE_NOT_FOUND, nullptr},
    };
    for (const CreationCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row starts from no file, whatever the row before left, and only then creates the
        // old content if it needs it.
        DeleteFileA(path.c_str());
        if (c.exists)
            WriteScratch("old");
        // A nonzero marker, set after the preparation calls: the rows that expect ERROR_SUCCESS
        // pass only if CreateFileA itself resets the last error.
        SetLastError(0xDEAD);
        HANDLE file = Open(GENERIC_READ | GENERIC_WRITE, 0, c.creation);
        // Saved at once, because later calls may replace the last error.
        DWORD error = GetLastError();
        EXPECT_EQ(file != INVALID_HANDLE_VALUE, c.opens);
        if (c.error != kUnchecked) {
            EXPECT_EQ(error, c.error);
        }
        if (file != INVALID_HANDLE_VALUE)
            Close(file);
        // Opens with OPEN_EXISTING, so the check cannot create the file it looks for. The row's
        // own handle, which shares nothing, had to be closed first.
        HANDLE check = Open(GENERIC_READ, FILE_SHARE_READ);
        if (c.contentAfter) {
            ASSERT_NE(check, INVALID_HANDLE_VALUE);
            EXPECT_EQ(ReadAll(check), c.contentAfter);
            Close(check);
        } else {
            EXPECT_EQ(check, INVALID_HANDLE_VALUE);
        }
    }
}

// A missing folder on the way gives ERROR_PATH_NOT_FOUND, unlike the ERROR_FILE_NOT_FOUND of a
// missing file. A folder opened as if it were a file gives ERROR_ACCESS_DENIED.
TEST_F(Files, MissingFolderAndFolderItselfFail)
{
    SetLastError(0);
    EXPECT_EQ(CreateFileA("no_such_folder/file.tmp", GENERIC_READ, 0, NULL, OPEN_EXISTING, 0, NULL),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    SetLastError(0);
    EXPECT_EQ(CreateFileA(".", GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
}

TEST_F(Files, ReadAtTheEndSucceedsWithNothing)
{
    WriteScratch("0123456789");
    HANDLE file = Open(GENERIC_READ, 0);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    char buffer[16];
    // Preset to a count that cannot be right, here and before the later reads, so a call that
    // leaves it unwritten is noticed.
    DWORD got = 99;
    ASSERT_TRUE(ReadFile(file, buffer, 6, &got, NULL));
    EXPECT_EQ(got, 6u);
    // Asks for 16 bytes with 4 left of 10: a short read is a success, and only the count tells how
    // much of the buffer is valid.
    ASSERT_TRUE(ReadFile(file, buffer, sizeof(buffer), &got, NULL));
    EXPECT_EQ(got, 4u) << "the rest of the file";
    EXPECT_EQ(std::string(buffer, got), "6789");
    got = 99;
    EXPECT_TRUE(ReadFile(file, buffer, sizeof(buffer), &got, NULL));
    EXPECT_EQ(got, 0u) << "at the end";
    // Moving beyond the last byte is allowed and does not lengthen the file; a read from there
    // behaves as at the end.
    ASSERT_NE(SetFilePointer(file, 100, NULL, FILE_BEGIN), INVALID_SET_FILE_POINTER);
    got = 99;
    EXPECT_TRUE(ReadFile(file, buffer, sizeof(buffer), &got, NULL));
    EXPECT_EQ(got, 0u) << "past the end";
}

TEST_F(Files, AccessLimitsReadsAndWrites)
{
    WriteScratch("abc");
    char buffer[4];
    DWORD count = 0;
    // Both opens share reading and writing, so they can be held together and the failures below
    // come from each handle's own access, not from sharing.
    HANDLE reader = Open(GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(WriteFile(reader, "x", 1, &count, NULL));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    HANDLE writer = Open(GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE);
    ASSERT_NE(writer, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(ReadFile(writer, buffer, sizeof(buffer), &count, NULL));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
}

struct SeekCase {
    LONG distance;
    DWORD method;
    DWORD result; // INVALID_SET_FILE_POINTER: fails with ERROR_NEGATIVE_SEEK, position stays 4
};

TEST_F(Files, SetFilePointerMovesOrRefusesANegativePosition)
{
    const DWORD kFail = INVALID_SET_FILE_POINTER;
    // Each row starts at position 4 in a file of 10 bytes. FILE_CURRENT with 3 gives 4 + 3 = 7,
    // and with -5 gives -1, which is refused. FILE_END with -10 lands on 0, with -11 on -1,
    // refused again, and with 5 on 15, past the end but valid.
    const SeekCase cases[] = {
        {0, FILE_BEGIN, 0},     {7, FILE_BEGIN, 7},        {-1, FILE_BEGIN, kFail}, {3, FILE_CURRENT, 7},
        {-4, FILE_CURRENT, 0},  {-5, FILE_CURRENT, kFail}, {0, FILE_END, 10},       {-10, FILE_END, 0},
        {-11, FILE_END, kFail}, {5, FILE_END, 15},
    };
    WriteScratch("0123456789");
    HANDLE file = Open(GENERIC_READ, 0);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    for (const SeekCase& c : cases) {
        SCOPED_TRACE("distance " + std::to_string(c.distance) + " method " + std::to_string(c.method));
        // The rows share one handle, so the position is put back before each move.
        ASSERT_EQ(SetFilePointer(file, 4, NULL, FILE_BEGIN), 4u);
        SetLastError(0);
        EXPECT_EQ(SetFilePointer(file, c.distance, NULL, c.method), c.result);
        if (c.result == kFail) {
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NEGATIVE_SEEK));
            EXPECT_EQ(SetFilePointer(file, 0, NULL, FILE_CURRENT), 4u) << "position kept";
        } else {
            // A move of 0 from the current position changes nothing and returns where the handle
            // stands, which confirms the move really took effect.
            EXPECT_EQ(SetFilePointer(file, 0, NULL, FILE_CURRENT), c.result);
        }
    }
}

// With a high part given, the two halves form one signed distance on the way in, and the pointer
// receives the upper half of the new position on the way out. High -1 with low -2 is -2, so 6 - 2
// = 4 and high comes back as 0.
TEST_F(Files, SetFilePointerWithHighPartUsesTheSixtyFourBitDistance)
{
    WriteScratch("0123456789");
    HANDLE file = Open(GENERIC_READ, 0);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    LONG high = 0;
    EXPECT_EQ(SetFilePointer(file, 6, &high, FILE_BEGIN), 6u);
    EXPECT_EQ(high, 0);
    high = -1; // together with low -2: minus two
    EXPECT_EQ(SetFilePointer(file, -2, &high, FILE_CURRENT), 4u);
    EXPECT_EQ(high, 0);
    // The call before overwrote it with 0; without the new -1 the low part -5 would count as a
    // large positive distance instead of 4 - 5 = -1.
    high = -1;
    SetLastError(0);
    EXPECT_EQ(SetFilePointer(file, -5, &high, FILE_CURRENT), INVALID_SET_FILE_POINTER);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NEGATIVE_SEEK));
    EXPECT_EQ(SetFilePointer(file, 0, NULL, FILE_CURRENT), 4u);
}

TEST_F(Files, GetFileSizeFollowsWrites)
{
    // Covers the empty file, and 70000 goes beyond what 16 bits hold.
    const size_t sizes[] = {0, 1, 1000, 70000};
    for (size_t size : sizes) {
        WriteScratch(std::string(size, 'z'));
        HANDLE file = Open(GENERIC_READ, 0);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        DWORD high = 99;
        EXPECT_EQ(GetFileSize(file, &high), size);
        EXPECT_EQ(high, 0u);
        EXPECT_EQ(GetFileSize(file, NULL), size);
        // The next WriteScratch could not open the file while this unshared handle lives.
        Close(file);
    }
}

TEST_F(Files, CallsOnAClosedOrBogusHandleFail)
{
    WriteScratch("abc");
    HANDLE file = Open(GENERIC_READ, 0);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    Close(file);
    char buffer[4];
    DWORD count = 0;
    // A value that was valid once, the failure value of CreateFileA, and null must all be refused
    // alike. No file is opened after the Close above, so the old value is not in use again.
    const HANDLE handles[] = {file, INVALID_HANDLE_VALUE, NULL};
    for (HANDLE handle : handles) {
        SetLastError(0);
        EXPECT_FALSE(ReadFile(handle, buffer, sizeof(buffer), &count, NULL));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
        EXPECT_EQ(GetFileSize(handle, NULL), INVALID_FILE_SIZE);
        EXPECT_EQ(SetFilePointer(handle, 0, NULL, FILE_BEGIN), INVALID_SET_FILE_POINTER);
    }
    SetLastError(0);
    EXPECT_FALSE(CloseHandle(file)) << "closed twice";
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST_F(Files, DeleteRespectsFileShareDelete)
{
    WriteScratch("abc");
    // Sharing reading is not enough for a delete: FILE_SHARE_DELETE is missing, so the file stays
    // until this handle is closed.
    HANDLE unshared = Open(GENERIC_READ, FILE_SHARE_READ);
    ASSERT_NE(unshared, INVALID_HANDLE_VALUE);
    SetLastError(0);
    EXPECT_FALSE(DeleteFileA(path.c_str()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    Close(unshared);
    EXPECT_TRUE(DeleteFileA(path.c_str()));
    SetLastError(0);
    EXPECT_FALSE(DeleteFileA(path.c_str()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

// OpenFile's handle does not pass through Open, so it is not recorded and the test must release it
// with _lclose.
TEST_F(Files, OpenFileReadsThroughTheHandleItReturns)
{
    WriteScratch("0123456789");
    OFSTRUCT info = {};
    HFILE hfile = OpenFile(path.c_str(), &info, OF_READ);
    ASSERT_NE(hfile, HFILE_ERROR);
    EXPECT_EQ(info.cBytes, sizeof(OFSTRUCT));
    EXPECT_EQ(info.nErrCode, 0);
    std::string full = info.szPathName;
    ASSERT_GE(full.size(), path.size());
    // The path passed in is relative while szPathName may hold a full one, so only its tail is
    // compared.
    EXPECT_EQ(full.substr(full.size() - path.size()), path) << full;

    // HFILE is an int, so it is widened through INT_PTR before becoming a pointer-sized HANDLE for
    // the other file calls.
    HANDLE handle = (HANDLE)(INT_PTR)hfile;
    EXPECT_EQ(GetFileSize(handle, NULL), 10u);
    EXPECT_EQ(SetFilePointer(handle, 3, NULL, FILE_BEGIN), 3u);
    char buffer[4];
    DWORD got = 0;
    ASSERT_TRUE(ReadFile(handle, buffer, sizeof(buffer), &got, NULL));
    EXPECT_EQ(std::string(buffer, got), "3456");

    EXPECT_EQ(_lclose(hfile), 0);
    EXPECT_EQ(_lclose(hfile), HFILE_ERROR) << "closed twice";
}

TEST_F(Files, OpenFileOfAMissingFileFails)
{
    OFSTRUCT info = {};
    SetLastError(0);
    // The reason for a failure is expected in two places, the structure's nErrCode and the last
    // error.
    EXPECT_EQ(OpenFile(path.c_str(), &info, OF_READ), HFILE_ERROR);
    EXPECT_EQ(info.nErrCode, ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

// The steps build on each other: absent, created, present, deleted, absent again. OF_EXIST and
// OF_DELETE only report success, and their results are not handles to close.
TEST_F(Files, OpenFileExistCreateAndDelete)
{
    OFSTRUCT info = {};
    EXPECT_EQ(OpenFile(path.c_str(), &info, OF_EXIST), HFILE_ERROR);
    HFILE created = OpenFile(path.c_str(), &info, OF_CREATE | OF_WRITE);
    ASSERT_NE(created, HFILE_ERROR);
    EXPECT_EQ(_lclose(created), 0);
    EXPECT_NE(OpenFile(path.c_str(), &info, OF_EXIST), HFILE_ERROR);
    // Sharing nothing makes this open fail if any other handle to the file remained.
    HANDLE unshared = Open(GENERIC_READ, 0);
    EXPECT_NE(unshared, INVALID_HANDLE_VALUE) << "OF_EXIST leaves the file closed";
    Close(unshared);
    EXPECT_NE(OpenFile(path.c_str(), &info, OF_DELETE), HFILE_ERROR);
    EXPECT_EQ(OpenFile(path.c_str(), &info, OF_EXIST), HFILE_ERROR);
}

} // namespace
