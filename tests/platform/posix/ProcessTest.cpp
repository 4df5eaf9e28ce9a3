// Process-wide calls: the module handle and the tick count across Sleep.
#include <gtest/gtest.h>

#include <windows.h>

namespace {

TEST(Process, ModuleHandleOfTheExecutable)
{
    HMODULE own = GetModuleHandleA(NULL);
    EXPECT_NE(own, (HMODULE)NULL);
    EXPECT_EQ(GetModuleHandleA(NULL), own);
    SetLastError(0);
    EXPECT_EQ(GetModuleHandleA("no_such_module.dll"), (HMODULE)NULL);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
}

// Only a lower bound: Sleep lasts at least its time, less the tick count's
// granularity (up to 16 ms on Win32).
TEST(Process, TickCountAdvancesAcrossSleep)
{
    DWORD before = GetTickCount();
    Sleep(50);
    DWORD elapsed = GetTickCount() - before;
    EXPECT_GE(elapsed, 34u);
}

} // namespace
