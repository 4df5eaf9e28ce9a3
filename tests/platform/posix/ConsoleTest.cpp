// The standard handles and the console: a console program (as the test
// programs are) has its standard handles and a console already.
#include <gtest/gtest.h>

#include <windows.h>

namespace {

// Checks that GetStdHandle gives usable, stable and distinct handles for output and error, and
// that requests which cannot be met fail with the right last error. The first test walks a table
// of these rows; the other two clear the last error first, so the code they read afterwards must
// come from the call under test.
struct StandardHandleCase {
    const char* name;
    DWORD which;
};

TEST(Console, StandardOutputAndErrorTakeWriteFile)
{
    const StandardHandleCase cases[] = {
        {"STD_OUTPUT_HANDLE", STD_OUTPUT_HANDLE},
        {"STD_ERROR_HANDLE", STD_ERROR_HANDLE},
    };
    for (const StandardHandleCase& row : cases) {
        HANDLE handle = GetStdHandle(row.which);
        EXPECT_NE(handle, (HANDLE)NULL) << row.name;
        EXPECT_NE(handle, INVALID_HANDLE_VALUE) << row.name;
        EXPECT_EQ(GetStdHandle(row.which), handle) << row.name << ": a second call gives the same handle";
        // Starts at a value no empty write can report, so the 0 expected below proves that
        // WriteFile stored its count.
        DWORD written = 99;
        // Zero bytes exercise the handle without adding anything to the test program's own output.
        EXPECT_TRUE(WriteFile(handle, "", 0, &written, NULL)) << row.name << ": error " << GetLastError();
        EXPECT_EQ(written, 0u) << row.name;
    }
    EXPECT_NE(GetStdHandle(STD_OUTPUT_HANDLE), GetStdHandle(STD_ERROR_HANDLE));
}

TEST(Console, AnotherValueIsRefused)
{
    SetLastError(0);
    EXPECT_EQ(GetStdHandle(static_cast<DWORD>(-13)), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST(Console, AttachingWithAConsoleAlreadyFails)
{
    SetLastError(0);
    EXPECT_FALSE(AttachConsole(ATTACH_PARENT_PROCESS));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
}

} // namespace
