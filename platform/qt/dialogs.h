// Dialog boxes: the state of a dialog window, the dialog procedure's default
// handling, and the modal loop that dialog boxes, message boxes and the file
// dialog run until they end.
#pragma once

#include <windows.h>

#include <functional>
#include <vector>

class QWidget;

namespace platform {

struct Window;

struct DialogState {
    DLGPROC procedure = NULL;
    bool ended = false;
    INT_PTR result = 0;
    LRESULT messageResult = 0; // DWLP_MSGRESULT
    int defaultId = IDOK;
    std::vector<int> commands; // the buttons of a message box
    int escapeId = 0;          // what Esc and closing give; 0 when they do nothing
};

// A dialog window without Win32 controls (message box, file dialog): its
// widget is built by the caller, its procedure handles WM_COMMAND and WM_CLOSE.
HWND CreateDialogWindow(QWidget* widget, const char* title, HWND owner, WNDPROC procedure);

// Runs the thread's messages (all of them: timers and painting go on) until
// `finished` holds. WM_QUIT ends the loop early and is posted again.
void RunModalLoop(HWND owner, const std::function<bool()>& finished);

// Sends WM_CLOSE to a dialog window, as its title bar's close button does;
// the dialog's procedure decides what closing means.
void AskDialogToClose(HWND dialog);

// Shows the owner's title text of a control in its widget.
void SetControlText(Window& control);

} // namespace platform
