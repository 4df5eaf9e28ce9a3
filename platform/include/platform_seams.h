// Test seams of the Linux layer: a test answers the layer's modal message
// boxes and file dialogs in place of a user, sees what they were asked, and
// drops files on a window. Only tests include this; the program has no seams.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace platform_seams {

// The next MessageBoxA returns `answer` at once, without showing a box.
void AnswerNextMessageBox(int answer);

struct MessageBoxRecord {
    std::string text;
    std::string caption;
    UINT type = 0;
};
// The message boxes answered through the seam, oldest first.
std::vector<MessageBoxRecord> AnsweredMessageBoxes();

// The next GetOpenFileNameA behaves as if the user chose `path` (which goes
// through the same checks as a real choice), or cancelled.
void ChooseInNextFileDialog(const std::string& path);
void CancelNextFileDialog();

struct FileDialogRecord {
    std::string title;
    std::vector<std::string> nameFilters; // as the dialog offers them: "description (patterns)"
    int selectedFilter = 0;               // index into nameFilters
    DWORD flags = 0;
    std::string initialFolder; // the folder the dialog opens in
};
// The file dialogs answered through the seam, oldest first.
std::vector<FileDialogRecord> AnsweredFileDialogs();

// Drops files (absolute paths) on a top-level window at a point in client
// coordinates, with MK_SHIFT and MK_CONTROL of `keys` held, as a file
// manager's drop arrives: the window refuses it unless it accepts dropped
// files (DragAcceptFiles); an accepted drop posts WM_DROPFILES, which the
// test's message loop then dispatches. Returns whether the drop was accepted.
bool DropFiles(HWND window, const std::vector<std::string>& paths, POINT clientPoint, DWORD keys = 0);

// Forgets queued answers and records.
void ResetSeams();

} // namespace platform_seams
