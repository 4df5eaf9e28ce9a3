// Drags and drops of local files on top-level windows, and the test seam
// that delivers one.
#include "drop_events.h"

#include <QCoreApplication>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

#include "drop_files.h"
#include "platform_seams.h"
#include "message_queue.h"
#include "window_object.h"

namespace platform {
namespace {

// The local files among the dragged URLs, as 8-bit paths.
std::vector<std::string> LocalFiles(const QMimeData* data)
{
    // URLs that are not local files are skipped and the rest keep their order, so a mixed drag
    // still counts as one with files. An empty result means there is nothing to drop.
    std::vector<std::string> files;
    if (!data || !data->hasUrls())
        return files;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile() && !url.toLocalFile().isEmpty())
            files.push_back(QFile::encodeName(url.toLocalFile()).toStdString());
    return files;
}

// Asked again for each drag event, because the window can be disabled, destroyed or told to refuse
// files while a drag is in progress.
bool AcceptsFiles(HWND handle)
{
    std::shared_ptr<Window> window = FindWindowObject(handle);
    return window && !window->destroying && !(window->style & WS_DISABLED) && (window->exStyle & WS_EX_ACCEPTFILES);
}

// Drags and drops share this one decision. It also writes the answer into the event, where Qt
// reads it, so callers may ignore the returned value.
bool Accept(HWND window, QDropEvent& event, bool offersLocalFiles)
{
    if (!AcceptsFiles(window) || !offersLocalFiles) {
        event.ignore();
        return false;
    }
    // The shell copies what is dropped on a window that accepts files.
    if (event.possibleActions() & Qt::CopyAction)
        event.setDropAction(Qt::CopyAction);
    else
        event.setDropAction(event.proposedAction());
    event.accept();
    return true;
}

void PostDropFiles(HWND handle, const std::vector<std::string>& files, QPoint topLevelPoint,
                   Qt::KeyboardModifiers modifiers)
{
    std::shared_ptr<Window> window = FindWindowObject(handle);
    if (!window || !window->widget || !window->clientWidget)
        return;
    // Qt gives the point relative to the whole top-level widget, but DROPFILES holds it relative
    // to the client area. If the client area starts 20 pixels down, a drop at y = 15 becomes y =
    // -5, lies outside rect() and is marked as non-client.
    QPoint client = window->clientWidget->mapFrom(window->widget, topLevelPoint);
    bool inClientArea = window->clientWidget->rect().contains(client);
    // Once posted, the block belongs to the receiver of WM_DROPFILES, which releases it with
    // DragFinish.
    HDROP drop = MakeDrop(files, POINT{client.x(), client.y()}, inClientArea);
    if (!drop)
        return;
    // The message is handled later, from the message loop, so it carries the point and the
    // modifier keys as they were at the drop.
    InputMessage input;
    input.msg.hwnd = handle;
    input.msg.message = WM_DROPFILES;
    input.msg.wParam = reinterpret_cast<WPARAM>(drop);
    input.msg.time = MessageTime();
    QPoint screen = window->widget->mapToGlobal(topLevelPoint);
    input.msg.pt = POINT{screen.x(), screen.y()};
    // The receiver asks GetKeyState whether Shift was held with the drop.
    input.shift = modifiers & Qt::ShiftModifier;
    input.control = modifiers & Qt::ControlModifier;
    input.alt = modifiers & Qt::AltModifier;
    PostInput(input);
}

} // namespace

bool OffersLocalFiles(const QMimeData* data) { return !LocalFiles(data).empty(); }

void AnswerDrag(HWND window, QDropEvent& event, bool offersLocalFiles) { Accept(window, event, offersLocalFiles); }

void TakeDrop(HWND window, QDropEvent& event)
{
    // Read once for both uses: whether there is a file decides the answer, and the same list goes
    // into the message.
    std::vector<std::string> files = LocalFiles(event.mimeData());
    if (Accept(window, event, !files.empty()))
        PostDropFiles(window, files, event.position().toPoint(), event.modifiers());
}

} // namespace platform

namespace platform_seams {

// True means that the window accepted the drop, not that it has handled WM_DROPFILES: the message
// waits until the caller runs the message loop.
bool DropFiles(HWND handle, const std::vector<std::string>& paths, POINT clientPoint, DWORD keys)
{
    std::shared_ptr<platform::Window> window = platform::FindWindowObject(handle);
    if (!window || window->kind != platform::WindowKind::TopLevel || !window->widget || !window->clientWidget)
        return false;
    QMimeData data;
    QList<QUrl> urls;
    for (const std::string& path : paths)
        urls.append(QUrl::fromLocalFile(QFile::decodeName(QByteArray::fromStdString(path))));
    data.setUrls(urls);
    Qt::KeyboardModifiers modifiers;
    if (keys & MK_SHIFT)
        modifiers |= Qt::ShiftModifier;
    if (keys & MK_CONTROL)
        modifiers |= Qt::ControlModifier;
    // The reverse of the mapping in PostDropFiles, so the receiver gets clientPoint back.
    QPointF at = window->clientWidget->mapTo(window->widget, QPoint(clientPoint.x, clientPoint.y));

    // What the window system does: the drag enters, and drops if it was accepted.
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, &data, Qt::LeftButton,
                          modifiers);
    // sendEvent returns only after the event is handled, so the events can point to the local
    // QMimeData.
    QCoreApplication::sendEvent(window->widget, &enter);
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(at, enter.dropAction(), &data, Qt::NoButton, modifiers);
    QCoreApplication::sendEvent(window->widget, &drop);
    return drop.isAccepted();
}

} // namespace platform_seams
