// GetOpenFileNameA and CommDlgExtendedError: Qt's own (widget) file dialog
// offering the filter entries as name filters, in the modal loop; the
// choice is checked against OFN_FILEMUSTEXIST and OFN_PATHMUSTEXIST as
// Win32 checks it, with the same warning, and fills the caller's buffers.
// As on Win32, the chosen file's folder becomes the current directory
// unless OFN_NOCHANGEDIR; an answer from the test seam leaves it alone.
#include <windows.h>
#include <commdlg.h>

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include <cstddef>
#include <cstring>

#include "ansi_text.h"
#include "application.h"
#include "dialogs.h"
#include "graveyard.h"
#include "seams.h"
#include "window_object.h"

using namespace platform;

namespace {

thread_local DWORD lastDialogError = 0;

// The filter: pairs of description and patterns (";" between patterns),
// closed by an empty string.
QStringList NameFilters(LPCSTR filter)
{
    QStringList names;
    for (const char* entry = filter; entry && *entry;) {
        const char* description = entry;
        const char* patterns = description + std::strlen(description) + 1;
        if (!*patterns)
            break;
        QStringList patternList = FromAnsi(patterns).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        names << FromAnsi(description) + QStringLiteral(" (") + patternList.join(QLatin1Char(' ')) +
                     QStringLiteral(")");
        entry = patterns + std::strlen(patterns) + 1;
    }
    return names;
}

int FirstFilterIndex(const OPENFILENAMEA& request, const QStringList& filters)
{
    int index = request.nFilterIndex > 0 ? static_cast<int>(request.nFilterIndex) - 1 : 0;
    return index < filters.size() ? index : 0;
}

QString Title(const OPENFILENAMEA& request)
{
    return request.lpstrTitle ? FromAnsi(request.lpstrTitle) : QStringLiteral("Open");
}

// Win32's warning about a choice the flags refuse; empty when it is fine.
QString ChoiceProblem(const QString& path, DWORD flags)
{
    QFileInfo info(path);
    bool pathMustExist = flags & (OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST);
    if (pathMustExist && !info.absoluteDir().exists())
        return QStringLiteral("%1\nPath does not exist.\nCheck the path and try again.").arg(info.fileName());
    if ((flags & OFN_FILEMUSTEXIST) && !info.isFile())
        return QStringLiteral("%1\nFile not found.\nCheck the file name and try again.").arg(info.fileName());
    return QString();
}

BOOL FillChoice(OPENFILENAMEA& request, const QString& chosen, int filterIndex)
{
    std::string path = ToAnsi(QDir::toNativeSeparators(QFileInfo(chosen).absoluteFilePath()));
    if (!request.lpstrFile || path.size() + 1 > request.nMaxFile) {
        // The caller learns the size it needs from the first two bytes.
        if (request.lpstrFile && request.nMaxFile >= sizeof(WORD)) {
            WORD needed = static_cast<WORD>(path.size() + 1);
            std::memcpy(request.lpstrFile, &needed, sizeof(needed));
        }
        lastDialogError = FNERR_BUFFERTOOSMALL;
        return FALSE;
    }
    CopyToBuffer(path, request.lpstrFile, static_cast<int>(request.nMaxFile));
    size_t slash = path.find_last_of('/');
    size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    std::string name = path.substr(nameStart);
    size_t dot = name.find_last_of('.');
    request.nFileOffset = static_cast<WORD>(nameStart);
    if (dot == std::string::npos)
        request.nFileExtension = static_cast<WORD>(path.size());
    else if (dot + 1 == name.size())
        request.nFileExtension = 0;
    else
        request.nFileExtension = static_cast<WORD>(nameStart + dot + 1);
    if (request.lpstrFileTitle)
        CopyToBuffer(name, request.lpstrFileTitle, static_cast<int>(request.nMaxFileTitle));
    request.nFilterIndex = static_cast<DWORD>(filterIndex + 1);
    request.Flags &= ~static_cast<DWORD>(OFN_READONLY);
    return TRUE;
}

class FileDialogWidget : public QFileDialog {
public:
    FileDialogWidget(QWidget* parent, DWORD dialogFlags) : QFileDialog(parent), flags(dialogFlags) { }
    HWND box = NULL;
    using QFileDialog::reject;

    void accept() override
    {
        QString path = selectedFiles().value(0);
        if (!path.isEmpty() && !QFileInfo(path).isDir()) {
            QString problem = ChoiceProblem(path, flags);
            if (!problem.isEmpty()) {
                QtHandlerScope scope;
                MessageBoxA(box, ToAnsi(problem).c_str(), ToAnsi(windowTitle()).c_str(), MB_OK | MB_ICONEXCLAMATION);
                return;
            }
        }
        QFileDialog::accept();
    }

private:
    DWORD flags;
};

LRESULT CALLBACK FileDialogProcedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam)
{
    std::shared_ptr<Window> window = FindWindowObject(handle);
    FileDialogWidget* widget = window ? dynamic_cast<FileDialogWidget*>(window->widget.data()) : nullptr;
    if (widget && (message == WM_CLOSE || (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL))) {
        widget->reject();
        return 0;
    }
    if (widget && message == WM_COMMAND && LOWORD(wParam) == IDOK) {
        widget->accept();
        return 0;
    }
    return message == WM_CLOSE ? 0 : DefWindowProcA(handle, message, wParam, lParam);
}

QString InitialDirectory(const OPENFILENAMEA& request)
{
    if (request.lpstrInitialDir && *request.lpstrInitialDir)
        return FromAnsi(request.lpstrInitialDir);
    if (request.lpstrFile && *request.lpstrFile) {
        QFileInfo proposed(FromAnsi(request.lpstrFile));
        if (proposed.absoluteDir().exists())
            return proposed.absolutePath();
    }
    return QDir::currentPath();
}

BOOL RunFileDialog(OPENFILENAMEA& request, const QStringList& filters)
{
    std::shared_ptr<Window> owner = FindWindowObject(request.hwndOwner);
    FileDialogWidget* widget = new FileDialogWidget(owner ? owner->widget.data() : nullptr, request.Flags);
    widget->setOption(QFileDialog::DontUseNativeDialog);
    widget->setOption(QFileDialog::HideNameFilterDetails);
    widget->setAcceptMode(QFileDialog::AcceptOpen);
    // The flags are checked on acceptance, with Win32's warning.
    widget->setFileMode(QFileDialog::AnyFile);
    widget->setDirectory(InitialDirectory(request));
    // Patterns match without regard to case, as on Win32.
    widget->setFilter(widget->filter() & ~QDir::CaseSensitive);
    if (!filters.isEmpty()) {
        widget->setNameFilters(filters);
        widget->selectNameFilter(filters[FirstFilterIndex(request, filters)]);
    }
    if (request.lpstrFile && *request.lpstrFile)
        widget->selectFile(QFileInfo(FromAnsi(request.lpstrFile)).fileName());

    HWND box = CreateDialogWindow(widget, ToAnsi(Title(request)).c_str(), request.hwndOwner, FileDialogProcedure);
    widget->box = box;
    std::shared_ptr<Window> window = FindWindowObject(box);
    DialogState& state = *window->dialog;
    QObject::connect(widget, &QDialog::finished, widget, [&state](int result) {
        state.ended = true;
        state.result = result == QDialog::Accepted;
    });
    window->style |= WS_VISIBLE;
    widget->show();
    widget->raise();
    widget->activateWindow();
    RunModalLoop(request.hwndOwner, [&]() { return state.ended || !IsWindow(box); });

    BOOL chosen = FALSE;
    if (state.result) {
        int filterIndex = filters.indexOf(widget->selectedNameFilter());
        QString file = widget->selectedFiles().value(0);
        chosen = FillChoice(request, file, filterIndex < 0 ? 0 : filterIndex);
        if (chosen && !(request.Flags & OFN_NOCHANGEDIR))
            QDir::setCurrent(QFileInfo(file).absolutePath());
    }
    DestroyWindow(box);
    if (owner && owner->widget)
        owner->widget->activateWindow();
    return chosen;
}

} // namespace

BOOL WINAPI GetOpenFileNameA(LPOPENFILENAMEA request)
{
    lastDialogError = 0;
    if (!request || (request->lStructSize != sizeof(OPENFILENAMEA) &&
                     request->lStructSize != offsetof(OPENFILENAMEA, pvReserved))) {
        lastDialogError = CDERR_STRUCTSIZE;
        return FALSE;
    }
    if (request->hwndOwner && !IsWindow(request->hwndOwner)) {
        lastDialogError = CDERR_DIALOGFAILURE;
        return FALSE;
    }
    QStringList filters = NameFilters(request->lpstrFilter);

    platform_seams::FileDialogRecord asked;
    asked.title = ToAnsi(Title(*request));
    for (const QString& filter : filters)
        asked.nameFilters.push_back(ToAnsi(filter));
    asked.selectedFilter = FirstFilterIndex(*request, filters);
    asked.flags = request->Flags;
    asked.initialFolder = ToAnsi(InitialDirectory(*request));
    FileDialogAnswer answer;
    if (TakeFileDialogAnswer(asked, answer)) {
        // As if the user chose: a refused choice ends like a cancelled dialog.
        if (!answer.chosen || !ChoiceProblem(FromAnsi(answer.path), request->Flags).isEmpty())
            return FALSE;
        return FillChoice(*request, FromAnsi(answer.path), asked.selectedFilter);
    }
    EnsureApplication();
    return RunFileDialog(*request, filters);
}

DWORD WINAPI CommDlgExtendedError(void) { return lastDialogError; }
