// The options of md2stage's command line: --help, -h and --version are
// answered, and an unknown option refused, before any window exists; an
// argument starting with "-" that names a file is a path.
#include "tests/viewer/ViewerHarness.h"

#include <filesystem>
#include <string>
#include <vector>

#include "tests/viewer/Fixtures.h"
#include "viewer/CommandLine.h"

namespace {

CommandLine Read(std::vector<std::string> arguments)
{
    arguments.insert(arguments.begin(), "md2stage");
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(&argument[0]);
    argv.push_back(nullptr);
    return ReadCommandLine(static_cast<int>(arguments.size()), argv.data());
}

const char* NameOf(CommandLineRequest request)
{
    switch (request) {
    case CommandLineRequest::ShowViewer:
        return "ShowViewer";
    case CommandLineRequest::PrintUsage:
        return "PrintUsage";
    case CommandLineRequest::PrintVersion:
        return "PrintVersion";
    case CommandLineRequest::UnknownOption:
        return "UnknownOption";
    }
    return "?";
}

TEST(CommandLineOptions, TheFirstOptionDecides)
{
    const struct {
        std::vector<std::string> arguments;
        CommandLineRequest request;
        const char* unknown;
    } rows[] = {
        {{}, CommandLineRequest::ShowViewer, ""},
        {{"tris.md2"}, CommandLineRequest::ShowViewer, ""},
        {{"a.md2", "", "b.md2", ""}, CommandLineRequest::ShowViewer, ""},
        {{"--help"}, CommandLineRequest::PrintUsage, ""},
        {{"-h"}, CommandLineRequest::PrintUsage, ""},
        {{"--version"}, CommandLineRequest::PrintVersion, ""},
        {{"tris.md2", "--help"}, CommandLineRequest::PrintUsage, ""},
        {{"--version", "--help"}, CommandLineRequest::PrintVersion, ""},
        {{"--bogus"}, CommandLineRequest::UnknownOption, "--bogus"},
        {{"-x"}, CommandLineRequest::UnknownOption, "-x"},
        {{"-"}, CommandLineRequest::UnknownOption, "-"},
        {{"--HELP"}, CommandLineRequest::UnknownOption, "--HELP"},
        {{"--bogus", "--help"}, CommandLineRequest::UnknownOption, "--bogus"},
        {{"a.md2", "a.pcx", "b.md2", "b.pcx", "--fast"}, CommandLineRequest::UnknownOption, "--fast"},
    };
    for (const auto& row : rows) {
        std::string shown;
        for (const std::string& argument : row.arguments)
            shown += " '" + argument + "'";
        const CommandLine line = Read(row.arguments);
        EXPECT_STREQ(NameOf(row.request), NameOf(line.request)) << "arguments" << shown;
        EXPECT_EQ(row.unknown, line.unknownOption) << "arguments" << shown;
    }
}

TEST(CommandLineOptions, AFileWhoseNameStartsWithADashIsAPath)
{
    fixtures::TempDir files;
    files.Write("-box.md2", formats::Bytes(4, 0));
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(files.Path(""));
    const CommandLine existing = Read({"-box.md2"});
    const CommandLine missing = Read({"-none.md2"});
    std::filesystem::current_path(before);
    EXPECT_STREQ("ShowViewer", NameOf(existing.request));
    EXPECT_STREQ("UnknownOption", NameOf(missing.request));
}

TEST(CommandLineOptions, VersionAndUsage)
{
    EXPECT_EQ("md2stage 1.0", ViewerVersion());
    const std::string usage = ViewerUsage();
    for (const char* part :
         {"md2stage [MODEL.md2]", "MODEL.md2 MODEL_SKIN WEAPON.md2 WEAPON_SKIN", "--help", "--version", "Alt+Q", "Home",
          "Page Up", "arrows", "comma, period", "K, Shift+K", "Z", "README.md", "man md2stage"})
        EXPECT_NE(std::string::npos, usage.find(part)) << "the usage names " << part;
}

class CommandLineStartTest : public ViewerTest { };

// Create declines before the window exists, and Run then ends with the code.
TEST_F(CommandLineStartTest, OptionsEndBeforeAnyWindow)
{
    const struct {
        const char* option;
        int exitCode;
    } rows[] = {
        {"--help", 0},
        {"-h", 0},
        {"--version", 0},
        {"--bogus", 2},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(0, Start({row.option})) << row.option;
        EXPECT_EQ(NULL, app->window) << row.option;
        EXPECT_EQ(NULL, FindWindowA("MD2WindowClass", NULL)) << row.option;
        EXPECT_EQ(row.exitCode, app->exitCodeWithoutWindow) << row.option;
        TearDown();
    }
}

} // namespace
