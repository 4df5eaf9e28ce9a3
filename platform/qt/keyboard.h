// The keyboard: Qt's key events on top-level windows become key messages,
// the thread's key state follows the input messages it retrieves
// (GetKeyState), and keybd_event feeds synthetic keys through Qt like real ones.
#pragma once

#include <windows.h>

#include <QtCore/qnamespace.h>

class QApplication;

namespace platform {

struct InputMessage;

// Takes key events from every window of the application; those of top-level
// Win32 windows become messages, dialogs and menus keep theirs (the thread's
// key state follows those as well).
void InstallKeyboardFilter(QApplication* application);

// The key state after the thread takes an input message: the key of a key
// message; the mouse buttons of a mouse message; the modifier keys held
// with any of them (a dropped file list, too).
void NoteInputRetrieved(const InputMessage& input);

// The modifier keys that keybd_event holds down, for synthesised input.
Qt::KeyboardModifiers HeldModifiers();

// The character TranslateMessage makes of a key with the current key state.
char CharacterOfKey(BYTE virtualKey);

// The top-level window keybd_event types into when Qt knows no focus.
void NoteActiveWindow(HWND window);
HWND ActiveWindow();

} // namespace platform
