// Qt's drag and drop on a top-level window: a drag of local files is
// accepted when the window accepts dropped files (DragAcceptFiles), and its
// drop becomes WM_DROPFILES.
#pragma once

#include <windows.h>

#include <QPoint>

class QDropEvent;
class QMimeData;

namespace platform {

// Whether the dragged data holds local files; the window system may have to
// fetch the data for that, so a drag asks once, when it enters.
bool OffersLocalFiles(const QMimeData* data);
// Accepts or refuses a drag entering or moving over the window's widget.
void AnswerDrag(HWND window, QDropEvent& event, bool offersLocalFiles);
// Accepts the drop and posts WM_DROPFILES, or refuses it.
void TakeDrop(HWND window, QDropEvent& event);

} // namespace platform
