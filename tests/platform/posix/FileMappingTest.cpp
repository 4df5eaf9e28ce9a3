// File mappings (CreateFileMappingA, MapViewOfFile, UnmapViewOfFile) through
// Win32 alone, on a scratch file in the working folder.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <string>

namespace {

// Maps a scratch file read-only and checks both how long a view lives and when a mapping is
// refused. The fixture names the file after the running test and deletes it before and after, so a
// file left by an aborted run cannot leak in. Each test writes the file with WriteScratch, which
// closes it again, then reopens it through Open, whose handle the test must close itself.
class FileMapping : public ::testing::Test {
protected:
    std::string path;

    void SetUp() override
    {
        path = std::string("file_mapping_test_") + ::testing::UnitTest::GetInstance()->current_test_info()->name() +
               ".tmp";
        DeleteFileA(path.c_str());
    }
    void TearDown() override { DeleteFileA(path.c_str()); }

    void WriteScratch(const std::string& content)
    {
        // Share mode 0 means this open fails while another handle to the file is still open, so
        // callers must close theirs before writing again.
        HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        DWORD written = 0;
        ASSERT_TRUE(WriteFile(file, content.data(), static_cast<DWORD>(content.size()), &written, NULL));
        ASSERT_TRUE(CloseHandle(file));
    }
    HANDLE Open(DWORD access)
    {
        return CreateFileA(path.c_str(), access, FILE_SHARE_READ, NULL, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
    }
};

TEST_F(FileMapping, AViewHoldsTheFileAndOutlivesItsHandles)
{
    const std::string content = "a file's bytes, mapped";
    WriteScratch(content);
    HANDLE file = Open(GENERIC_READ);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    // A maximum size of 0 in both halves takes the file's present size, and the zero length given
    // to MapViewOfFile below maps all of it.
    HANDLE mapping = CreateFileMappingA(file, NULL, PAGE_READONLY, 0, 0, NULL);
    ASSERT_NE(mapping, (HANDLE)NULL) << GetLastError();
    const void* view = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0);
    ASSERT_NE(view, nullptr) << GetLastError();
    // Both handles go before the bytes are compared: the view alone has to keep the mapping alive.
    EXPECT_TRUE(CloseHandle(mapping));
    EXPECT_TRUE(CloseHandle(file));
    EXPECT_EQ(std::memcmp(view, content.data(), content.size()), 0);
    EXPECT_TRUE(UnmapViewOfFile(view));
    SetLastError(0);
    // The address is no longer the start of a view, so a second unmap must fail rather than
    // succeed silently.
    EXPECT_FALSE(UnmapViewOfFile(view));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_ADDRESS));
}

// An empty file fails because a mapping sized from the file would have no bytes; a write-only
// handle fails because PAGE_READONLY needs read access to the file.
TEST_F(FileMapping, RefusedWhereTheFileCannotBeMapped)
{
    struct Row {
        const char* what;
        std::string content;
        DWORD access;
        DWORD error;
    };
    const Row rows[] = {
        {"an empty file", "", GENERIC_READ, ERROR_FILE_INVALID},
        {"a file open for writing only", "bytes", GENERIC_WRITE, ERROR_ACCESS_DENIED},
    };
    for (const Row& row : rows) {
        WriteScratch(row.content);
        HANDLE file = Open(row.access);
        ASSERT_NE(file, INVALID_HANDLE_VALUE) << row.what;
        SetLastError(0);
        HANDLE mapping = CreateFileMappingA(file, NULL, PAGE_READONLY, 0, 0, NULL);
        EXPECT_EQ(mapping, (HANDLE)NULL) << row.what;
        EXPECT_EQ(GetLastError(), row.error) << row.what;
        // Reached only when the refusal did not happen; the mapping is released so that it cannot
        // disturb the next row.
        if (mapping)
            CloseHandle(mapping);
        EXPECT_TRUE(CloseHandle(file)) << row.what;
    }
}

} // namespace
