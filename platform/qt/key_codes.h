// Virtual-key codes for Qt's keys and back, with the scan codes and the
// characters of a US keyboard layout.
#pragma once

#include <windows.h>

class QKeyEvent;

namespace platform {

// The virtual key of a Qt key event; 0 for a key Win32 has no code for.
BYTE VirtualKeyOfQtKey(int qtKey, bool keypad);
int QtKeyOfVirtualKey(BYTE virtualKey);

BYTE ScanCodeOfVirtualKey(BYTE virtualKey);
bool IsExtendedKey(BYTE virtualKey);

// The character a key gives with the given modifiers, as TranslateMessage
// makes it; 0 when it gives none.
char CharacterOfVirtualKey(BYTE virtualKey, bool shift, bool capsLock, bool control);

} // namespace platform
