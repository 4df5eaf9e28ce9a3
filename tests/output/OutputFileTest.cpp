// The writer of output files, in both its forms: a target is replaced by
// the whole of the new bytes or left as it was, and no temporary file
// outlives a write, whether it succeeded or failed.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "output/OutputFile.h"

namespace fs = std::filesystem;

namespace {

// A folder of the running test's own in the build tree, emptied.
fs::path ScratchFolder()
{
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const fs::path folder = fs::path(MD2_OUTPUT_SCRATCH) / (std::string(test->test_suite_name()) + "." + test->name());
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

std::string Contents(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void WriteFile(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

const std::string kOld = "old bytes";
const std::string kNew = std::string("new\0bytes\n", 10);

// Writes kNew to path in one of the two forms; the result and the reason.
using Write = std::function<bool(const std::string& path, std::string& error)>;

bool Streamed(const std::string& path, std::string& error)
{
    OutputFile file(path);
    std::ostream* out = file.Open(error);
    if (!out)
        return false;
    out->write(kNew.data(), static_cast<std::streamsize>(kNew.size()));
    return file.Commit(error);
}

bool Whole(const std::string& path, std::string& error)
{
    return WriteWholeFile(path, std::vector<unsigned char>(kNew.begin(), kNew.end()), error);
}

const struct {
    const char* name;
    Write write;
} kForms[] = {{"streamed", Streamed}, {"whole", Whole}};

// Every file and folder below folder, '/'-separated, sorted: what a write
// left there, whatever its temporary file is named.
std::vector<std::string> Entries(const fs::path& folder)
{
    std::vector<std::string> entries;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder))
        entries.push_back(entry.path().lexically_relative(folder).generic_string());
    std::sort(entries.begin(), entries.end());
    return entries;
}

TEST(OutputFileTest, ANewFileAndAnExistingOneGetTheWholeBytes)
{
    for (const auto& form : kForms) {
        for (bool existing : {false, true}) {
            const fs::path folder = ScratchFolder();
            const fs::path target = folder / "out.bin";
            if (existing)
                WriteFile(target, kOld);
            std::string error;
            EXPECT_TRUE(form.write(target.string(), error)) << form.name << ": " << error;
            EXPECT_EQ(Contents(target), kNew) << form.name << (existing ? ", over a file" : ", a new file");
            EXPECT_EQ(Entries(folder), std::vector<std::string>({"out.bin"})) << form.name;
        }
    }
}

// A folder that does not exist cannot take the temporary file; a target that
// is a folder holding a file cannot be renamed over. Either way the write
// fails with a reason that names the file, and nothing is left behind.
TEST(OutputFileTest, AFailedWriteLeavesTheTargetAsItWasAndNoTemporaryFile)
{
    for (const auto& form : kForms) {
        const fs::path folder = ScratchFolder();
        const fs::path missing = folder / "missing" / "out.bin";
        const fs::path occupied = folder / "occupied";
        fs::create_directories(occupied);
        WriteFile(occupied / "kept", kOld);
        for (const fs::path& target : {missing, occupied}) {
            std::string error;
            EXPECT_FALSE(form.write(target.string(), error)) << form.name << ", " << target;
            EXPECT_NE(error.find(target.filename().string()), std::string::npos) << form.name << ": " << error;
        }
        EXPECT_EQ(Contents(occupied / "kept"), kOld) << form.name;
        EXPECT_EQ(Entries(folder), std::vector<std::string>({"occupied", "occupied/kept"})) << form.name;
    }
}

TEST(OutputFileTest, AWriteGivenUpBeforeCommitLeavesTheTargetAsItWas)
{
    const fs::path folder = ScratchFolder();
    const fs::path target = folder / "out.bin";
    WriteFile(target, kOld);
    {
        OutputFile file(target.string());
        std::string error;
        std::ostream* out = file.Open(error);
        ASSERT_NE(out, nullptr) << error;
        *out << "half of it";
    }
    EXPECT_EQ(Contents(target), kOld);
    EXPECT_EQ(Entries(folder), std::vector<std::string>({"out.bin"}));
}

} // namespace
