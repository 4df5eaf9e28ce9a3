// Animations from .anm and md2.cfg tables, from the frame names' convention,
// and the rule that picks a model's source.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ondo/md2/MD2Animations.h"

namespace {

namespace fs = std::filesystem;
using ondo::Animation;

std::vector<ondo::MD2Frame> FramesNamed(const std::vector<std::string>& names)
{
    std::vector<ondo::MD2Frame> frames(names.size());
    for (size_t i = 0; i < names.size(); ++i)
        std::memcpy(frames[i].name, names[i].c_str(), std::min(names[i].size(), sizeof frames[i].name));
    return frames;
}

// base01..baseNN, or with the given number of digits.
void AddRun(std::vector<std::string>& names, const std::string& base, int from, int to, int digits)
{
    for (int i = from; i <= to; ++i) {
        std::string number = std::to_string(i);
        number.insert(0, digits - std::min<int>(digits, static_cast<int>(number.size())), '0');
        names.push_back(base + number);
    }
}

std::string Describe(const std::vector<Animation>& animations)
{
    std::string text;
    for (const Animation& a : animations)
        text += a.name + " " + std::to_string(a.first) + "-" + std::to_string(a.last) + " " +
                std::to_string(static_cast<int>(a.fps)) + ";";
    return text;
}

struct TableCase {
    const char* label;
    std::string text;
    uint32_t frameCount;
    std::string animations; // as Describe writes them
    std::string error;      // empty when the table is taken
};

void ExpectCase(const TableCase& c, const ondo::AnimationTable& table)
{
    EXPECT_EQ(Describe(table.animations), c.animations) << c.label;
    EXPECT_EQ(table.error, c.error) << c.label;
}

TEST(MD2AnimationsTest, ParsesAnmTables)
{
    const std::vector<TableCase> cases = {
        {"comments and blank lines", "// player\n\nstand 0 39 9 // idle\n  run 40 45 10\r\n", 50,
         "stand 0-39 9;run 40-45 10;", ""},
        {"no frame rate", "stand 0 3\n", 4, "stand 0-3 0;", ""},
        {"overlapping ranges, frames left out", "all 0 9 10\nwave 2 4 5\nend 8 9 5\n", 10,
         "all 0-9 10;wave 2-4 5;end 8-9 5;", ""},
        {"an end past the model is clipped", "run 5 99 10\n", 8, "run 5-7 10;", ""},
        {"a start past the model refuses the file", "stand 0 3 9\nrun 8 9 10\n", 8, "",
         "line 2: \"run\" starts at frame 8, past the 8 frames of the model"},
        {"a range ending before it starts", "\n\nrun 6 5 10\n", 8, "",
         "line 3: the range of \"run\" ends before it starts"},
        {"garbage", "stand 0 3 9\nthis is not a table line\n", 8, "", "line 2: expected \"name start end [fps]\""},
        {"a negative frame", "run -1 4 10\n", 8, "", "line 1: the start and end frames must be whole numbers from 0"},
        {"a frame past 32 bits", "run 0 4294967296 10\n", 8, "",
         "line 1: the start and end frames must be whole numbers from 0"},
        {"a frame rate that is no number", "run 0 4 fast\n", 8, "",
         "line 1: the frame rate must be a number from 0 to 1000"},
        {"an absurd frame rate", "run 0 4 1e30\n", 8, "", "line 1: the frame rate must be a number from 0 to 1000"},
        {"an open quote", "\"run 0 4 10\n", 8, "", "line 1: a quoted name does not end"},
        {"a quoted name with a blank", "\"FRAME run\" 0 4 10\n", 8, "FRAME run 0-4 10;", ""},
        {"an empty table", "// nothing\n", 8, "", ""},
    };
    for (const TableCase& c : cases)
        ExpectCase(c, ondo::ParseAnmTable(c.text, c.frameCount));
}

TEST(MD2AnimationsTest, ParsesMd2CfgTables)
{
    const std::vector<TableCase> cases = {
        {"other commands are ignored", "mdlscale 300\nexec \"x.cfg\"\n// md2anim dead 0 1\nmd2anim idle 0 40 9\n", 50,
         "idle 0-39 9;", ""},
        {"quoted names, priority and comment after the speed",
         "md2anim \"attack 1\" 40 6 10 -1 // shoot\nmd2anim pain 46 4\n", 50, "attack 1 40-45 10;pain 46-49 0;", ""},
        {"a count past the model is clipped", "md2anim run 45 20 10\n", 50, "run 45-49 10;", ""},
        {"a zero frame count", "md2anim run 4 0\n", 50, "",
         "line 1: the first frame must be a whole number from 0 and the frame count one from 1"},
        {"a range past 32 bits", "md2anim run 4294967295 2\n", 50, "",
         "line 1: the first frame must be a whole number from 0 and the frame count one from 1"},
        {"too few words", "mdlscale 300\nmd2anim run 4\n", 50, "",
         "line 2: expected \"md2anim NAME FIRSTFRAME NUMFRAMES [SPEED]\""},
        {"a start past the model", "md2anim run 50 2\n", 50, "",
         "line 1: \"run\" starts at frame 50, past the 50 frames of the model"},
        {"no md2anim line", "mdlspec 100\nmdlambient 50\n", 50, "", ""},
    };
    for (const TableCase& c : cases)
        ExpectCase(c, ondo::ParseMd2CfgTable(c.text, c.frameCount));
}

TEST(MD2AnimationsTest, RefusesHugeTables)
{
    std::string many;
    for (int i = 0; i <= 1024; ++i)
        many += "a" + std::to_string(i) + " 0 0\n";
    const ondo::AnimationTable tooMany = ondo::ParseAnmTable(many, 1);
    EXPECT_TRUE(tooMany.animations.empty());
    EXPECT_EQ(tooMany.error, "line 1025: more than 1024 animations");

    many.resize(many.size() - std::string("a1024 0 0\n").size());
    EXPECT_EQ(ondo::ParseAnmTable(many, 1).animations.size(), 1024u);

    const ondo::AnimationTable longLine = ondo::ParseAnmTable("stand 0 1\n" + std::string(2000, 'x') + " 0 1\n", 2);
    EXPECT_EQ(longLine.error, "line 2: longer than 1024 characters");

    const ondo::AnimationTable huge = ondo::ParseMd2CfgTable(std::string(ondo::kMaxAnimationTableSize + 1, '\n'), 2);
    EXPECT_EQ(huge.error, "the table is larger than 1048576 bytes");
}

TEST(MD2AnimationsTest, QuakeTwoPlayerVariantsStandApart)
{
    std::vector<std::string> names;
    AddRun(names, "stand", 1, 40, 2);
    AddRun(names, "pain", 101, 104, 3);
    AddRun(names, "pain", 201, 204, 3);
    AddRun(names, "pain", 301, 304, 3);
    AddRun(names, "jump", 1, 6, 1);
    AddRun(names, "death", 101, 106, 3);
    AddRun(names, "death", 201, 206, 3);
    AddRun(names, "death", 301, 308, 3);
    const auto frames = FramesNamed(names);

    EXPECT_EQ(Describe(ondo::ConventionAnimations(frames.data(), static_cast<uint32_t>(frames.size()))),
              "stand 0-39 0;pain1 40-43 0;pain2 44-47 0;pain3 48-51 0;jump 52-57 0;"
              "death1 58-63 0;death2 64-69 0;death3 70-77 0;");
}

TEST(MD2AnimationsTest, ConventionKeepsSequencesThatAreNoVariants)
{
    struct Case {
        std::vector<std::string> names;
        std::string animations;
    };
    const std::vector<Case> cases = {
        // Three digits counting on past a hundred: one animation.
        {{"walk098", "walk099", "walk100", "walk101"}, "walk 0-3 0;"},
        // One hundreds digit: the base name as the sequence has it.
        {{"pain101", "pain102"}, "pain 0-1 0;"},
        // Not all numbers of three digits: the sequence as it is.
        {{"pain101", "pain2", "pain201"}, "pain 0-2 0;"},
        // Leading frames without a base name belong to none.
        {{"1", "2", "walk1"}, "walk 2-2 0;"},
        {{}, ""},
    };
    for (const Case& c : cases) {
        const auto frames = FramesNamed(c.names);
        EXPECT_EQ(Describe(ondo::ConventionAnimations(frames.data(), static_cast<uint32_t>(frames.size()))),
                  c.animations);
    }
}

class MD2AnimationsFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = fs::temp_directory_path() /
                 ("md2_animations_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    void Write(const std::string& name, const std::string& text)
    {
        std::ofstream(folder / name, std::ios::binary) << text;
    }

    ondo::FoundAnimations Find(const std::string& modelName)
    {
        return ondo::FindAnimations((folder / modelName).string(), frames.data(), static_cast<uint32_t>(frames.size()));
    }

    std::string PathOf(const std::string& name) const { return (folder / name).string(); }

    fs::path folder;
    std::vector<ondo::MD2Frame> frames = FramesNamed({"stand01", "stand02", "pain101", "pain201"});
};

TEST_F(MD2AnimationsFolderTest, AnmBesideTheModelComesFirst)
{
    Write("tris.anm", "idle 0 1 5\n");
    Write("md2.cfg", "md2anim run 2 2\n");
    const ondo::FoundAnimations found = Find("tris.md2");
    EXPECT_EQ(Describe(found.animations), "idle 0-1 5;");
    EXPECT_EQ(found.tablePath, PathOf("tris.anm"));
    EXPECT_EQ(found.error, "");
}

TEST_F(MD2AnimationsFolderTest, Md2CfgInTheFolderServesEveryModel)
{
    Write("md2.cfg", "mdlscale 300\nmd2anim run 2 2 12\n");
    const ondo::FoundAnimations found = Find("weapon.md2");
    EXPECT_EQ(Describe(found.animations), "run 2-3 12;");
    EXPECT_EQ(found.tablePath, PathOf("md2.cfg"));
}

TEST_F(MD2AnimationsFolderTest, FrameNamesWithoutATable)
{
    Write("other.anm", "idle 0 1 5\n");
    Write("md2.cfg", "mdlscale 300\n"); // a settings file without animations
    const ondo::FoundAnimations found = Find("tris.md2");
    EXPECT_EQ(Describe(found.animations), "stand 0-1 0;pain1 2-2 0;pain2 3-3 0;");
    EXPECT_EQ(found.tablePath, "");
    EXPECT_EQ(found.error, "");
}

TEST_F(MD2AnimationsFolderTest, ARefusedTableFallsThroughWithItsReason)
{
    Write("tris.anm", "idle 0 1 5\nidle 9 10 5\n");
    Write("md2.cfg", "md2anim run 2 2\n");
    const ondo::FoundAnimations found = Find("tris.md2");
    EXPECT_EQ(Describe(found.animations), "run 2-3 0;");
    EXPECT_EQ(found.error, PathOf("tris.anm") + ": line 2: \"idle\" starts at frame 9, past the 4 frames of the model");
}

TEST_F(MD2AnimationsFolderTest, AGivenTableServesAnyModel)
{
    Write("mine.txt", "all 0 3 10\n");
    const ondo::FoundAnimations found =
        ondo::AnimationsFromTable(PathOf("mine.txt"), frames.data(), static_cast<uint32_t>(frames.size()));
    EXPECT_EQ(Describe(found.animations), "all 0-3 10;");

    const ondo::FoundAnimations missing =
        ondo::AnimationsFromTable(PathOf("none.txt"), frames.data(), static_cast<uint32_t>(frames.size()));
    EXPECT_EQ(Describe(missing.animations), "stand 0-1 0;pain1 2-2 0;pain2 3-3 0;");
    EXPECT_EQ(missing.error, PathOf("none.txt") + ": the table cannot be opened or holds no animations");
}

} // namespace
