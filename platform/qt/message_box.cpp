// MessageBoxA: a Qt message box with Win32's buttons, results and keys (Esc
// only where the box has a Cancel button or only OK), in the modal loop.
#include <windows.h>

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>

#include <algorithm>

#include "ansi_text.h"
#include "application.h"
#include "dialogs.h"
#include "graveyard.h"
#include "seams.h"
#include "window_object.h"

using namespace platform;

namespace {

// Shows a Win32 message box as a Qt widget that is also a dialog window of the layer, and waits in
// the modal loop for the answer. A button click is sent as WM_COMMAND to MessageBoxProcedure,
// while Esc and the close button go through AskDialogToClose. The procedure checks the request
// against the box's DialogState, which ShowMessageBox filled with the permitted commands and the
// escape result, and calls EndDialog. The loop then stops and the result is read from the same
// state.
struct BoxButton {
    int id;
    const char* text;
    QMessageBox::ButtonRole role;
};

// The order matters: the default button is chosen by its index in this list. An unknown type gets
// a single OK button.
std::vector<BoxButton> ButtonsOf(UINT type)
{
    const BoxButton ok = {IDOK, "OK", QMessageBox::AcceptRole};
    const BoxButton cancel = {IDCANCEL, "Cancel", QMessageBox::RejectRole};
    const BoxButton yes = {IDYES, "&Yes", QMessageBox::YesRole};
    const BoxButton no = {IDNO, "&No", QMessageBox::NoRole};
    const BoxButton retry = {IDRETRY, "&Retry", QMessageBox::AcceptRole};
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
        return {ok, cancel};
    case MB_ABORTRETRYIGNORE:
        return {{IDABORT, "&Abort", QMessageBox::RejectRole}, retry, {IDIGNORE, "&Ignore", QMessageBox::AcceptRole}};
    case MB_YESNOCANCEL:
        return {yes, no, cancel};
    case MB_YESNO:
        return {yes, no};
    case MB_RETRYCANCEL:
        return {retry, cancel};
    case MB_CANCELTRYCONTINUE:
        return {cancel,
                {IDTRYAGAIN, "&Try Again", QMessageBox::AcceptRole},
                {IDCONTINUE, "&Continue", QMessageBox::AcceptRole}};
    default:
        return {ok};
    }
}

QMessageBox::Icon IconOf(UINT type)
{
    switch (type & MB_ICONMASK) {
    case MB_ICONHAND:
        return QMessageBox::Critical;
    case MB_ICONQUESTION:
        return QMessageBox::Question;
    case MB_ICONEXCLAMATION:
        return QMessageBox::Warning;
    case MB_ICONASTERISK:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

// Keeps QMessageBox from closing itself, so that the window procedure alone decides whether Esc or
// the close button ends the box.
class MessageBoxWidget : public QMessageBox {
public:
    explicit MessageBoxWidget(QWidget* parent) : QMessageBox(parent) { }
    HWND box = NULL;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Escape) {
            AskDialogToClose(box);
            return;
        }
        QMessageBox::keyPressEvent(event);
    }
    void closeEvent(QCloseEvent* event) override
    {
        // The widget stays open here; ShowMessageBox destroys the window once the loop has ended.
        event->ignore();
        AskDialogToClose(box);
    }
};

LRESULT CALLBACK MessageBoxProcedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam)
{
    std::shared_ptr<Window> window = FindWindowObject(handle);
    DialogState* state = window ? window->dialog.get() : nullptr;
    if (!state)
        return DefWindowProcA(handle, message, wParam, lParam);
    switch (message) {
    case WM_COMMAND: {
        int id = LOWORD(wParam);
        // Only identifiers of buttons on this box end it; other commands are swallowed.
        if (std::find(state->commands.begin(), state->commands.end(), id) != state->commands.end())
            EndDialog(handle, id);
        return 0;
    }
    case WM_CLOSE:
        // A box without an escape result, such as MB_YESNO, ignores the request and stays open.
        if (state->escapeId)
            EndDialog(handle, state->escapeId);
        return 0;
    default:
        return DefWindowProcA(handle, message, wParam, lParam);
    }
}

int ShowMessageBox(HWND owner, const std::string& text, const std::string& caption, UINT type)
{
    std::shared_ptr<Window> ownerWindow = FindWindowObject(owner);
    MessageBoxWidget* widget = new MessageBoxWidget(ownerWindow ? ownerWindow->widget.data() : nullptr);
    HWND box = CreateDialogWindow(widget, caption.c_str(), owner, MessageBoxProcedure);
    // The handle exists only after the widget does, so it is filled in here, before the box is
    // shown and can receive keys.
    widget->box = box;
    std::shared_ptr<Window> window = FindWindowObject(box);
    DialogState& state = *window->dialog;

    // Qt would otherwise guess the format and render text that looks like markup as rich text.
    widget->setTextFormat(Qt::PlainText);
    widget->setText(FromAnsi(text));
    widget->setIcon(IconOf(type));
    std::vector<BoxButton> buttons = ButtonsOf(type);
    // MB_DEFBUTTON2 is 0x100 and gives index 1. MB_DEFBUTTON4 gives 3, which a two-button box
    // limits to 1, its last button.
    size_t defaultIndex = std::min<size_t>((type & MB_DEFMASK) >> 8, buttons.size() - 1);
    for (size_t i = 0; i < buttons.size(); ++i) {
        QPushButton* button = widget->addButton(QString::fromLatin1(buttons[i].text), buttons[i].role);
        int id = buttons[i].id;
        QObject::connect(button, &QPushButton::clicked, widget, [box, id]() {
            QtHandlerScope scope;
            SendMessageA(box, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
        });
        if (i == defaultIndex)
            widget->setDefaultButton(button);
        state.commands.push_back(id);
        if (id == IDCANCEL)
            state.escapeId = IDCANCEL;
    }
    // A box with only OK has no Cancel button, yet Esc and the close button answer IDOK.
    if ((type & MB_TYPEMASK) == MB_OK)
        state.escapeId = IDOK;

    window->style |= WS_VISIBLE;
    widget->show();
    widget->raise();
    widget->activateWindow();
    // The second condition ends the wait if the box is destroyed by other means than an answer.
    RunModalLoop(owner, [&]() { return state.ended || !IsWindow(box); });
    // Read before DestroyWindow, while the dialog state still belongs to a live window.
    int result = static_cast<int>(state.result);
    DestroyWindow(box);
    // The owner may have lost its widget while the loop ran, so it is checked again.
    if (ownerWindow && ownerWindow->widget)
        ownerWindow->widget->activateWindow();
    return result;
}

} // namespace

int WINAPI MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type)
{
    platform_seams::MessageBoxRecord asked;
    asked.text = text ? text : "";
    asked.caption = caption ? caption : "Error";
    asked.type = type;
    int answer = 0;
    // A supplied answer returns before the owner is checked or any Qt object is made.
    if (TakeMessageBoxAnswer(asked, answer))
        return answer;
    // No owner is fine, but a handle that names no window fails with 0.
    if (owner && !FindWindowOrFail(owner))
        return 0;
    EnsureApplication();
    return ShowMessageBox(owner, asked.text, asked.caption, type);
}
