// Tables of keys: Qt key, virtual key, scan code, and the characters of a US layout.
#include "key_codes.h"

#include <Qt>

#include <cctype>
#include <cstring>

namespace platform {
namespace {

// Converts between Qt keys, virtual keys, scan codes and characters, by arithmetic on contiguous
// ranges where it can and by searching the keys table for the rest. Letters, digits and function
// keys are worked out, so the table holds none of them. Lookups by virtual key share
// EntryOfVirtualKey, while VirtualKeyOfQtKey searches by Qt key. The functions keep no state:
// modifiers and the keypad flag come in as arguments. A failed lookup gives 0, or Qt::Key_unknown
// where a Qt key is wanted.
struct KeyEntry {
    int qtKey;
    BYTE virtualKey;
    BYTE scanCode;
    bool extended;
    char character;
    char shifted;
};

// Keys other than letters, digits and function keys. Where two Qt keys share
// a virtual key (";" and ":"), the first one is the key keybd_event produces.
const KeyEntry keys[] = {
    {Qt::Key_Escape, VK_ESCAPE, 0x01, false, 0x1B, 0x1B},
    {Qt::Key_Backspace, VK_BACK, 0x0E, false, '\b', '\b'},
    {Qt::Key_Tab, VK_TAB, 0x0F, false, '\t', '\t'},
    {Qt::Key_Backtab, VK_TAB, 0x0F, false, '\t', '\t'},
    {Qt::Key_Return, VK_RETURN, 0x1C, false, '\r', '\r'},
    {Qt::Key_Enter, VK_RETURN, 0x1C, true, '\r', '\r'},
    {Qt::Key_Space, VK_SPACE, 0x39, false, ' ', ' '},
    {Qt::Key_Shift, VK_SHIFT, 0x2A, false, 0, 0},
    {Qt::Key_Control, VK_CONTROL, 0x1D, false, 0, 0},
    {Qt::Key_Alt, VK_MENU, 0x38, false, 0, 0},
    {Qt::Key_AltGr, VK_MENU, 0x38, true, 0, 0},
    {Qt::Key_Meta, VK_LWIN, 0x5B, true, 0, 0},
    {Qt::Key_Menu, VK_APPS, 0x5D, true, 0, 0},
    {Qt::Key_CapsLock, VK_CAPITAL, 0x3A, false, 0, 0},
    {Qt::Key_NumLock, VK_NUMLOCK, 0x45, true, 0, 0},
    {Qt::Key_ScrollLock, VK_SCROLL, 0x46, false, 0, 0},
    {Qt::Key_Pause, VK_PAUSE, 0x45, false, 0, 0},
    {Qt::Key_Print, VK_SNAPSHOT, 0x37, true, 0, 0},
    {Qt::Key_PageUp, VK_PRIOR, 0x49, true, 0, 0},
    {Qt::Key_PageDown, VK_NEXT, 0x51, true, 0, 0},
    {Qt::Key_End, VK_END, 0x4F, true, 0, 0},
    {Qt::Key_Home, VK_HOME, 0x47, true, 0, 0},
    {Qt::Key_Left, VK_LEFT, 0x4B, true, 0, 0},
    {Qt::Key_Up, VK_UP, 0x48, true, 0, 0},
    {Qt::Key_Right, VK_RIGHT, 0x4D, true, 0, 0},
    {Qt::Key_Down, VK_DOWN, 0x50, true, 0, 0},
    {Qt::Key_Insert, VK_INSERT, 0x52, true, 0, 0},
    {Qt::Key_Delete, VK_DELETE, 0x53, true, 0, 0},
    {Qt::Key_Semicolon, VK_OEM_1, 0x27, false, ';', ':'},
    {Qt::Key_Colon, VK_OEM_1, 0x27, false, ';', ':'},
    {Qt::Key_Equal, VK_OEM_PLUS, 0x0D, false, '=', '+'},
    {Qt::Key_Plus, VK_OEM_PLUS, 0x0D, false, '=', '+'},
    {Qt::Key_Comma, VK_OEM_COMMA, 0x33, false, ',', '<'},
    {Qt::Key_Less, VK_OEM_COMMA, 0x33, false, ',', '<'},
    {Qt::Key_Minus, VK_OEM_MINUS, 0x0C, false, '-', '_'},
    {Qt::Key_Underscore, VK_OEM_MINUS, 0x0C, false, '-', '_'},
    {Qt::Key_Period, VK_OEM_PERIOD, 0x34, false, '.', '>'},
    {Qt::Key_Greater, VK_OEM_PERIOD, 0x34, false, '.', '>'},
    {Qt::Key_Slash, VK_OEM_2, 0x35, false, '/', '?'},
    {Qt::Key_Question, VK_OEM_2, 0x35, false, '/', '?'},
    {Qt::Key_QuoteLeft, VK_OEM_3, 0x29, false, '`', '~'},
    {Qt::Key_AsciiTilde, VK_OEM_3, 0x29, false, '`', '~'},
    {Qt::Key_BracketLeft, VK_OEM_4, 0x1A, false, '[', '{'},
    {Qt::Key_BraceLeft, VK_OEM_4, 0x1A, false, '[', '{'},
    {Qt::Key_Backslash, VK_OEM_5, 0x2B, false, '\\', '|'},
    {Qt::Key_Bar, VK_OEM_5, 0x2B, false, '\\', '|'},
    {Qt::Key_BracketRight, VK_OEM_6, 0x1B, false, ']', '}'},
    {Qt::Key_BraceRight, VK_OEM_6, 0x1B, false, ']', '}'},
    {Qt::Key_Apostrophe, VK_OEM_7, 0x28, false, '\'', '"'},
    {Qt::Key_QuoteDbl, VK_OEM_7, 0x28, false, '\'', '"'},
};

// Shifted digits of a US layout, by digit.
const char shiftedDigits[] = ")!@#$%^&*(";
// The index is the digit, in the same order as shiftedDigits, so entry 1 is Key_Exclam and matches
// '!'.
const int shiftedDigitKeys[] = {Qt::Key_ParenRight, Qt::Key_Exclam,   Qt::Key_At,          Qt::Key_NumberSign,
                                Qt::Key_Dollar,     Qt::Key_Percent,  Qt::Key_AsciiCircum, Qt::Key_Ampersand,
                                Qt::Key_Asterisk,   Qt::Key_ParenLeft};

// Scan codes of the letter rows and the digit row.
const char* const letterRows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
// Each start is the scan code of the row's first letter; the rest of the row counts up from it.
const BYTE letterRowStarts[] = {0x10, 0x1E, 0x2C};

// Takes the first match, so the order of the table matters: VK_TAB gives the Key_Tab entry, never
// Key_Backtab, and VK_RETURN gives Key_Return, whose extended flag is false.
const KeyEntry* EntryOfVirtualKey(BYTE virtualKey)
{
    for (const KeyEntry& entry : keys)
        if (entry.virtualKey == virtualKey)
            return &entry;
    return nullptr;
}

// 0 means the key has no keypad code of its own, and VirtualKeyOfQtKey then goes on with the
// ordinary lookup, as for Enter or an arrow.
BYTE KeypadVirtualKey(int qtKey)
{
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return static_cast<BYTE>(VK_NUMPAD0 + (qtKey - Qt::Key_0));
    switch (qtKey) {
    case Qt::Key_Asterisk:
        return VK_MULTIPLY;
    case Qt::Key_Plus:
        return VK_ADD;
    case Qt::Key_Minus:
        return VK_SUBTRACT;
    case Qt::Key_Period:
        return VK_DECIMAL;
    case Qt::Key_Slash:
        return VK_DIVIDE;
    default:
        return 0;
    }
}

} // namespace

BYTE VirtualKeyOfQtKey(int qtKey, bool keypad)
{
    // This must come first: Key_5 and Key_Asterisk also exist on the main keys, where they give
    // '5' and '8' rather than VK_NUMPAD5 and VK_MULTIPLY.
    if (keypad)
        if (BYTE virtualKey = KeypadVirtualKey(qtKey))
            return virtualKey;
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return static_cast<BYTE>('A' + (qtKey - Qt::Key_A));
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return static_cast<BYTE>('0' + (qtKey - Qt::Key_0));
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return static_cast<BYTE>(VK_F1 + (qtKey - Qt::Key_F1));
    // Shift+1 arrives from Qt as Key_Exclam, which is found at index 1 and so gives '1', the key
    // that was pressed.
    for (int digit = 0; digit < 10; ++digit)
        if (shiftedDigitKeys[digit] == qtKey)
            return static_cast<BYTE>('0' + digit);
    for (const KeyEntry& entry : keys)
        if (entry.qtKey == qtKey)
            return entry.virtualKey;
    return 0;
}

// Not an exact inverse of VirtualKeyOfQtKey: Key_Colon goes to VK_OEM_1, which comes back as
// Key_Semicolon, and VK_NUMPAD5 comes back as Key_5 without its keypad origin.
int QtKeyOfVirtualKey(BYTE virtualKey)
{
    if (virtualKey >= 'A' && virtualKey <= 'Z')
        return Qt::Key_A + (virtualKey - 'A');
    if (virtualKey >= '0' && virtualKey <= '9')
        return Qt::Key_0 + (virtualKey - '0');
    if (virtualKey >= VK_F1 && virtualKey <= VK_F1 + 23)
        return Qt::Key_F1 + (virtualKey - VK_F1);
    if (virtualKey >= VK_NUMPAD0 && virtualKey <= VK_NUMPAD0 + 9)
        return Qt::Key_0 + (virtualKey - VK_NUMPAD0);
    if (const KeyEntry* entry = EntryOfVirtualKey(virtualKey))
        return entry->qtKey;
    return Qt::Key_unknown;
}

BYTE ScanCodeOfVirtualKey(BYTE virtualKey)
{
    // The digit 0 follows 9 in scan codes, so it needs its own case: '9' gives 0x0A and '0' gives
    // 0x0B.
    if (virtualKey >= '1' && virtualKey <= '9')
        return static_cast<BYTE>(0x02 + (virtualKey - '1'));
    if (virtualKey == '0')
        return 0x0B;
    if (virtualKey >= 'A' && virtualKey <= 'Z') {
        // 'S' is at index 1 of the second row, so its code is 0x1E + 1 = 0x1F.
        for (int row = 0; row < 3; ++row)
            if (const char* at = std::strchr(letterRows[row], virtualKey))
                return static_cast<BYTE>(letterRowStarts[row] + (at - letterRows[row]));
    }
    if (virtualKey >= VK_F1 && virtualKey <= VK_F10)
        return static_cast<BYTE>(0x3B + (virtualKey - VK_F1));
    // F11 and F12 do not continue the run, which ends with F10 at 0x44.
    if (virtualKey == VK_F11)
        return 0x57;
    if (virtualKey == VK_F12)
        return 0x58;
    if (const KeyEntry* entry = EntryOfVirtualKey(virtualKey))
        return entry->scanCode;
    return 0;
}

bool IsExtendedKey(BYTE virtualKey)
{
    const KeyEntry* entry = EntryOfVirtualKey(virtualKey);
    return entry && entry->extended && virtualKey != VK_RETURN && virtualKey != VK_MENU;
}

char CharacterOfVirtualKey(BYTE virtualKey, bool shift, bool capsLock, bool control)
{
    if (virtualKey >= 'A' && virtualKey <= 'Z') {
        // Control wins over Shift and Caps Lock: Ctrl+C gives 3 whatever their state.
        if (control)
            return static_cast<char>(virtualKey - 'A' + 1);
        // Shift and Caps Lock cancel each other: with both on, 'A' gives 'a'.
        bool upper = shift != capsLock;
        return static_cast<char>(upper ? virtualKey : std::tolower(virtualKey));
    }
    // Past the letters, only the bracket and backslash keys give a character with Control held;
    // testing this before the digits makes Ctrl+5 give 0.
    if (control)
        return virtualKey == VK_OEM_4 ? 0x1B : virtualKey == VK_OEM_5 ? 0x1C : virtualKey == VK_OEM_6 ? 0x1D : 0;
    if (virtualKey >= '0' && virtualKey <= '9')
        return shift ? shiftedDigits[virtualKey - '0'] : static_cast<char>(virtualKey);
    if (virtualKey >= VK_NUMPAD0 && virtualKey <= VK_NUMPAD0 + 9)
        return static_cast<char>('0' + (virtualKey - VK_NUMPAD0));
    switch (virtualKey) {
    case VK_MULTIPLY:
        return '*';
    case VK_ADD:
        return '+';
    case VK_SUBTRACT:
        return '-';
    case VK_DECIMAL:
        return '.';
    case VK_DIVIDE:
        return '/';
    }
    // Modifier and arrow keys hold 0 in both character fields, so they give no character.
    if (const KeyEntry* entry = EntryOfVirtualKey(virtualKey))
        return shift ? entry->shifted : entry->character;
    return 0;
}

} // namespace platform
