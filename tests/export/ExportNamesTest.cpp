// Names as glTF's consumers key them: unique, none empty, and animation
// names of the characters engines take.
#include <gtest/gtest.h>

#include "export/ExportNames.h"

namespace {

TEST(ExportNamesTest, RepeatedAndEmptyNamesGetANumber)
{
    struct Case {
        std::vector<std::string> given;
        std::vector<std::string> unique;
    };
    const Case cases[] = {
        {{"stand1", "stand2"}, {"stand1", "stand2"}},
        {{"FRAME 000", "FRAME 000", "FRAME 000"}, {"FRAME 000", "FRAME 000-2", "FRAME 000-3"}},
        {{"a", "", "b", ""}, {"a", "frame1", "b", "frame3"}},
        // A number never takes a name another entry has, later ones too.
        {{"a", "a", "a-2"}, {"a", "a-3", "a-2"}},
        {{"frame1", ""}, {"frame1", "frame1-2"}},
        // A name given many times counts on past the numbers already taken.
        {{"a", "a", "a", "a-3", "a"}, {"a", "a-2", "a-4", "a-3", "a-5"}},
    };
    for (const Case& c : cases) {
        std::string row;
        for (const std::string& name : c.given)
            row += "\"" + name + "\" ";
        EXPECT_EQ(UniqueNames(c.given, "frame"), c.unique) << row;
    }
}

TEST(ExportNamesTest, PortableNamesKeepLettersDigitsUnderscoresAndHyphens)
{
    struct Case {
        const char* name;
        const char* portable;
    };
    const Case cases[] = {
        {"stand", "stand"},     {"[All]", "All"},           {"attack 1", "attack_1"},
        {"run-2", "run-2"},     {"a  b..c", "a_b_c"},       {"_x_", "_x_"},
        {"caf\xc3\xa9", "caf"}, {"\xc3\xa9t\xc3\xa9", "t"}, {"[]", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PortableName(c.name), c.portable) << c.name;
}

} // namespace
