// The writer of output files, in both its forms: a target is replaced by
// the whole of the new bytes or left as it was, and no temporary file
// outlives a write, whether it succeeded or failed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#ifndef _WIN32
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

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

// Two writers of one target at once, as two conversions to one output:
// each has a temporary file of its own, and the target is whole.
TEST(OutputFileTest, TwoWritersOfOneTargetHaveTemporaryFilesOfTheirOwn)
{
    const fs::path folder = ScratchFolder();
    const fs::path target = folder / "out.bin";
    OutputFile first(target.string());
    OutputFile second(target.string());
    std::string error;
    std::ostream* a = first.Open(error);
    ASSERT_NE(a, nullptr) << error;
    std::ostream* b = second.Open(error);
    ASSERT_NE(b, nullptr) << error;
    EXPECT_NE(first.TemporaryPath(), second.TemporaryPath());
    for (const OutputFile* file : {&first, &second}) {
        const fs::path temporary(file->TemporaryPath());
        EXPECT_EQ(temporary.parent_path(), folder) << temporary;
        EXPECT_EQ(temporary.filename().string().rfind(".out.bin.", 0), 0u) << temporary;
    }
    *a << "the first, longer than the second";
    *b << "the second";
    ASSERT_TRUE(second.Commit(error)) << error;
    EXPECT_EQ(Contents(target), "the second");
    ASSERT_TRUE(first.Commit(error)) << error;
    EXPECT_EQ(Contents(target), "the first, longer than the second");
    EXPECT_EQ(Entries(folder), std::vector<std::string>({"out.bin"}));
}

// Writers on threads, each writing a megabyte of its own byte many times:
// whenever the target is read, it is one writer's whole file.
TEST(OutputFileTest, WritersAtTheSameTimeLeaveOneWholeFile)
{
    const fs::path folder = ScratchFolder();
    const fs::path target = folder / "out.bin";
    const size_t size = 1 << 20;
    std::vector<std::thread> writers;
    std::vector<std::string> errors(3);
    for (size_t writer = 0; writer < errors.size(); ++writer) {
        writers.emplace_back([&, writer] {
            const std::vector<unsigned char> bytes(size, static_cast<unsigned char>('a' + writer));
            for (int round = 0; round < 10; ++round) {
                if (!WriteWholeFile(target.string(), bytes, errors[writer]))
                    return;
            }
        });
    }
    std::vector<std::string> seen;
#ifndef _WIN32
    // Windows renames over no file that a reader holds open.
    for (int read = 0; read < 20; ++read)
        seen.push_back(Contents(target));
#endif
    for (std::thread& writer : writers)
        writer.join();
    seen.push_back(Contents(target));
    for (const std::string& error : errors) {
#ifdef _WIN32
        // Windows may refuse a rename while another replaces the same
        // target: that writer fails, and says so.
        EXPECT_TRUE(error.empty() || error.rfind("cannot rename ", 0) == 0) << error;
#else
        EXPECT_EQ(error, "");
#endif
    }
    for (const std::string& contents : seen) {
        if (contents.empty())
            continue; // read before the first rename
        ASSERT_EQ(contents.size(), size);
        EXPECT_EQ(contents.find_first_not_of(contents[0]), std::string::npos) << "a mixed file";
    }
    EXPECT_EQ(seen.back().size(), size);
    EXPECT_EQ(Entries(folder), std::vector<std::string>({"out.bin"}));
}

// What stands at the name the writer once used, OUT.partial, is someone
// else's: a file of the user's stays as it is, and a link planted there to
// another file is not followed, whether the write succeeds or fails.
TEST(OutputFileTest, WhatStandsAtTheOldTemporaryNameIsLeftAlone)
{
    for (const auto& form : kForms) {
        for (bool planted : {false, true}) {
            for (bool failing : {false, true}) {
                const std::string row = std::string(form.name) + (planted ? ", a link" : ", a file") +
                                        (failing ? ", a failed write" : ", a write");
                const fs::path folder = ScratchFolder();
                const fs::path target = folder / "out.bin";
                const fs::path partial = folder / "out.bin.partial";
                const fs::path victim = folder / "victim";
                if (planted) {
                    WriteFile(victim, kOld);
                    std::error_code linkFailure;
                    fs::create_symlink(victim, partial, linkFailure);
                    if (linkFailure) // Windows without the right to make links
                        continue;
                } else {
                    WriteFile(partial, kOld);
                }
                if (failing) {
                    // A folder holding a file cannot be renamed over.
                    fs::create_directories(target);
                    WriteFile(target / "kept", kOld);
                }
                std::string error;
                EXPECT_EQ(form.write(target.string(), error), !failing) << row << ": " << error;
                EXPECT_EQ(Contents(partial), kOld) << row;
                EXPECT_EQ(fs::is_symlink(partial), planted) << row;
                if (planted) {
                    EXPECT_EQ(Contents(victim), kOld) << row;
                }
                if (!failing) {
                    EXPECT_EQ(Contents(target), kNew) << row;
                }
                const std::vector<std::string> left =
                    failing ? std::vector<std::string>{"out.bin", "out.bin.partial", "out.bin/kept"}
                            : std::vector<std::string>{"out.bin", "out.bin.partial"};
                std::vector<std::string> expected = left;
                if (planted)
                    expected.push_back("victim");
                std::sort(expected.begin(), expected.end());
                EXPECT_EQ(Entries(folder), expected) << row;
            }
        }
    }
}

#ifndef _WIN32
// A write the system refuses halfway (a file-size limit stands in for a full
// disk) says why, names the target and leaves it as it was.
TEST(OutputFileTest, AWriteThatFailsSaysWhy)
{
    const fs::path folder = ScratchFolder();
    const fs::path target = folder / "out.bin";
    WriteFile(target, kOld);
    const std::string expected = "cannot write " + target.string() + ": " + std::strerror(EFBIG);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit = {4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
        std::string error;
        const bool written = WriteWholeFile(target.string(), std::vector<unsigned char>(1 << 20, 'x'), error);
        _exit(!written && error == expected ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the refusal is not \"" << expected << "\"";
    EXPECT_EQ(Contents(target), kOld);
    EXPECT_EQ(Entries(folder), std::vector<std::string>({"out.bin"}));
}

// A signal that ends the process while a temporary file is open removes it,
// and the process still dies of that signal; a signal the process ignores
// (SIGHUP under nohup) stays ignored, and the write goes on.
TEST(OutputFileTest, ASignalRemovesTheTemporaryFileAndEndsTheProcessByIt)
{
    for (int number : {SIGTERM, SIGINT, SIGHUP}) {
        for (bool ignored : {false, true}) {
            const std::string row = std::string(strsignal(number)) + (ignored ? ", ignored" : "");
            const fs::path folder = ScratchFolder();
            const fs::path target = folder / "out.bin";
            WriteFile(target, kOld);
            const pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                if (ignored)
                    signal(number, SIG_IGN);
                OutputFile file(target.string());
                std::string error;
                std::ostream* out = file.Open(error);
                if (!out)
                    _exit(3);
                *out << std::string(1 << 20, 'x') << std::flush;
                raise(number);
                _exit(file.Commit(error) ? 0 : 4);
            }
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, 0), child) << row;
            if (ignored) {
                ASSERT_TRUE(WIFEXITED(status)) << row;
                EXPECT_EQ(WEXITSTATUS(status), 0) << row;
                EXPECT_EQ(Contents(target), std::string(1 << 20, 'x')) << row;
            } else {
                ASSERT_TRUE(WIFSIGNALED(status)) << row << ": exit status " << status;
                EXPECT_EQ(WTERMSIG(status), number) << row;
                EXPECT_EQ(Contents(target), kOld) << row;
            }
            EXPECT_EQ(Entries(folder), std::vector<std::string>({"out.bin"})) << row;
        }
    }
}
#endif

} // namespace
