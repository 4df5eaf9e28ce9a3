// FindResourceA, LoadResource, LockResource, SizeofResource and FreeResource
// against the tests' own script (rc/test.rc), through the Win32 calls only.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "tests/platform/resources/Win32Bytes.h"
#include "tests/platform/resources/rc/test_resource.h"

namespace {

using testing_win32::Bytes;
using testing_win32::ReadWholeFile;
using testing_win32::ResourceBytes;

const std::string kFixtureDir = TEST_RESOURCE_DIR;

struct FoundCase {
    const char* what;
    LPCSTR name;
    LPCSTR type;
    const char* file; // the file the script embeds under that name and type
};

TEST(ResourceLookup, FindsByIntegerOrStringNameAndType)
{
    const FoundCase cases[] = {
        {"integer id, string type", MAKEINTRESOURCEA(IDR_SAMPLE), "MD2", "sample.bin"},
        {"type in lower case", MAKEINTRESOURCEA(IDR_SAMPLE), "md2", "sample.bin"},
        {"type in mixed case", MAKEINTRESOURCEA(IDR_SAMPLE), "MD2", "sample.bin"},
        {"same id, other type", MAKEINTRESOURCEA(IDR_SAMPLE), "PCX", "other.bin"},
        {"id written as \"#301\"", "#301", "MD2", "sample.bin"},
        {"integer id, integer type", MAKEINTRESOURCEA(IDR_RCDATA), RT_RCDATA, "sample.bin"},
        {"string name and type as written", "SampleName", "SampleType", "sample.bin"},
        {"string name and type in other cases", "samplename", "SAMPLETYPE", "sample.bin"},
    };
    for (const FoundCase& c : cases) {
        Bytes expected = ReadWholeFile(kFixtureDir + "/" + c.file);
        ASSERT_FALSE(expected.empty()) << c.file;
        EXPECT_EQ(ResourceBytes(c.name, c.type), expected) << c.what;
    }
}

TEST(ResourceLookup, InlineDataKeepsItsBytes)
{
    const Bytes expected = {'a', 'b', 'c', 0x43, 0x44};
    EXPECT_EQ(ResourceBytes(MAKEINTRESOURCEA(IDR_INLINE), RT_RCDATA), expected);
}

struct MissingCase {
    const char* what;
    LPCSTR name;
    LPCSTR type;
    DWORD error;
};

TEST(ResourceLookup, MissingNameOrTypeFails)
{
    const MissingCase cases[] = {
        {"unknown id", MAKEINTRESOURCEA(999), "MD2", ERROR_RESOURCE_NAME_NOT_FOUND},
        {"id of another type", MAKEINTRESOURCEA(IDR_INLINE), "MD2", ERROR_RESOURCE_NAME_NOT_FOUND},
        {"unknown string type", MAKEINTRESOURCEA(IDR_SAMPLE), "MD3", ERROR_RESOURCE_TYPE_NOT_FOUND},
        {"unknown integer type", MAKEINTRESOURCEA(IDR_SAMPLE), RT_BITMAP, ERROR_RESOURCE_TYPE_NOT_FOUND},
        {"prefix of a string name", "SampleNam", "SampleType", ERROR_RESOURCE_NAME_NOT_FOUND},
        {"string name extended", "SampleNameX", "SampleType", ERROR_RESOURCE_NAME_NOT_FOUND},
        {"string for an integer id", "IDR_SAMPLE", "MD2", ERROR_RESOURCE_NAME_NOT_FOUND},
    };
    for (const MissingCase& c : cases) {
        SetLastError(0);
        EXPECT_EQ(FindResourceA(GetModuleHandleA(NULL), c.name, c.type), (HRSRC)NULL) << c.what;
        EXPECT_EQ(GetLastError(), c.error) << c.what;
    }
}

TEST(ResourceLookup, NullModuleMeansTheExecutable)
{
    HRSRC viaNull = FindResourceA(NULL, MAKEINTRESOURCEA(IDR_SAMPLE), "MD2");
    HRSRC viaHandle = FindResourceA(GetModuleHandleA(NULL), MAKEINTRESOURCEA(IDR_SAMPLE), "MD2");
    ASSERT_NE(viaNull, (HRSRC)NULL);
    EXPECT_EQ(viaNull, viaHandle);
    EXPECT_EQ(SizeofResource(NULL, viaNull), SizeofResource(GetModuleHandleA(NULL), viaHandle));
}

// The bytes are served in place: loading twice gives the same address, and
// freeing changes nothing (FreeResource reports 0 on Win32).
TEST(LoadResource, LocksTheSameBytesInPlace)
{
    HMODULE module = GetModuleHandleA(NULL);
    HRSRC resource = FindResourceA(module, MAKEINTRESOURCEA(IDR_RCDATA), RT_RCDATA);
    ASSERT_NE(resource, (HRSRC)NULL);
    HGLOBAL first = LoadResource(module, resource);
    const void* firstBytes = LockResource(first);
    ASSERT_NE(firstBytes, nullptr);
    EXPECT_EQ(FreeResource(first), FALSE);
    const void* secondBytes = LockResource(LoadResource(module, resource));
    EXPECT_EQ(firstBytes, secondBytes);
    EXPECT_EQ(SizeofResource(module, resource), ReadWholeFile(kFixtureDir + "/sample.bin").size());
}

} // namespace
