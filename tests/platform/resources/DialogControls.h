// The header of a parsed dialog template and one row per control, and the
// checks that a template holds the expected header and exactly the expected
// controls, in order.
#pragma once

#include <gtest/gtest.h>

#include <windows.h>

#include <cctype>
#include <string>
#include <tuple>
#include <vector>

#include "platform/resources/templates.h"

// A template's styles, title, font and frame (its weight and italic flag,
// which only DLGTEMPLATEEX holds, are checked where a test sets them).
struct HeaderRow {
    DWORD style;
    DWORD exStyle;
    const char* title;
    WORD pointSize;
    const char* typeface;
    short x, y, cx, cy;
};

// Compared as one tuple, which a failure prints whole.
inline void ExpectHeader(const platform::DialogTemplate& dialog, const HeaderRow& row)
{
    EXPECT_EQ(std::make_tuple(dialog.style, dialog.exStyle, dialog.title, dialog.pointSize, dialog.typeface, dialog.x,
                              dialog.y, dialog.cx, dialog.cy),
              std::make_tuple(row.style, row.exStyle, std::string(row.title), row.pointSize, std::string(row.typeface),
                              row.x, row.y, row.cx, row.cy));
}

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
