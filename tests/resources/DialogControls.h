// One row per control of a parsed dialog template, and the check that a
// template's controls are exactly the expected rows, in order.
#pragma once

#include <gtest/gtest.h>

#include <windows.h>

#include <cctype>
#include <string>
#include <vector>

#include "platform/resources/templates.h"

struct ControlRow {
    const char* windowClass; // compared without regard to case: windres upper-cases custom names
    int id;
    short x, y, cx, cy;
    DWORD style;
    DWORD exStyle;
    const char* title;
    WORD titleOrdinal;
};

inline std::string UpperCase(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    return text;
}

inline void ExpectControls(const platform::DialogTemplate& dialog, const std::vector<ControlRow>& expected)
{
    ASSERT_EQ(dialog.items.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const platform::DialogItemTemplate& item = dialog.items[i];
        const ControlRow& row = expected[i];
        SCOPED_TRACE("control " + std::to_string(i));
        EXPECT_EQ(UpperCase(item.windowClass), UpperCase(row.windowClass));
        EXPECT_EQ(item.id, row.id);
        EXPECT_EQ(item.x, row.x);
        EXPECT_EQ(item.y, row.y);
        EXPECT_EQ(item.cx, row.cx);
        EXPECT_EQ(item.cy, row.cy);
        EXPECT_EQ(item.style, row.style);
        EXPECT_EQ(item.exStyle, row.exStyle);
        EXPECT_EQ(item.title, row.title);
        EXPECT_EQ(item.titleOrdinal, row.titleOrdinal);
    }
}
