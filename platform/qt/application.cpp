// The lazily created QApplication, its message filter and the event pumping
// behind PeekMessageA and GetMessageA.
#include "application.h"

#include <windows.h>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDir>
#include <QFont>
#include <QTimer>

#include <string>
#include <unistd.h>
#include <vector>

#include "activation.h"
#include "display.h"
#include "graveyard.h"
#include "keyboard.h"
#include "window_loss.h"

namespace platform {
namespace {

int applicationArgc = 0;
std::vector<char*> applicationArgv;
std::vector<std::function<void()>>& ExitReleases()
{
    static std::vector<std::function<void()>> releases;
    return releases;
}
QtMessageHandler previousMessageHandler = nullptr;

// Hidden windows are drawn and swapped on purpose (tests read frames back
// before the swap), so Qt's warning about that is noise here.
void FilterQtMessages(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.contains(QLatin1String("called with non-exposed window")))
        return;
    if (previousMessageHandler)
        previousMessageHandler(type, context, message);
}

// Qt asks for a private runtime directory; give it one instead of a warning.
void ProvideRuntimeDirectory()
{
    if (std::getenv("XDG_RUNTIME_DIR"))
        return;
    std::string directory = QDir::tempPath().toStdString() + "/runtime-" + std::to_string(getuid());
    QDir().mkpath(QString::fromStdString(directory));
    QFile::setPermissions(QString::fromStdString(directory),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    setenv("XDG_RUNTIME_DIR", directory.c_str(), 0);
}

// The Windows faces that dialog templates and programs name, mapped to the
// metric-compatible faces Debian ships.
void SubstituteWindowsFaces()
{
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("MS Shell Dlg"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("MS Shell Dlg 2"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"));
    QFont::insertSubstitution(QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"));
}

void DestroyApplication()
{
    auto& releases = ExitReleases();
    for (auto release = releases.rbegin(); release != releases.rend(); ++release)
        (*release)();
    releases.clear();
    delete QCoreApplication::instance();
}

// Qt keeps its per-thread data in thread-local storage, which goes before
// atexit handlers run; a thread-local made after the QApplication goes
// before that data, so the layer releases its Qt objects from here.
struct ApplicationRelease {
    ~ApplicationRelease() { DestroyApplication(); }
};

QTimer& WakeTimer()
{
    static QTimer* timer = nullptr;
    if (!timer) {
        timer = new QTimer(QCoreApplication::instance());
        timer->setSingleShot(true);
        timer->setTimerType(Qt::PreciseTimer);
    }
    return *timer;
}

} // namespace

QApplication* EnsureApplication()
{
    if (QCoreApplication::instance())
        return qobject_cast<QApplication*>(QCoreApplication::instance());

    // Qt may take its own options out of the vector it is given, so it gets
    // a copy and __argv stays as the run-time library set it.
    static char defaultName[] = "md2stage";
    if (__argc > 0 && __argv) {
        for (int i = 0; i < __argc; ++i)
            applicationArgv.push_back(__argv[i]);
    } else {
        applicationArgv.push_back(defaultName);
    }
    applicationArgv.push_back(nullptr);
    applicationArgc = static_cast<int>(applicationArgv.size()) - 1;

    RequireDisplay();
    ProvideRuntimeDirectory();
    previousMessageHandler = qInstallMessageHandler(FilterQtMessages);
    QApplication* application = new QApplication(applicationArgc, applicationArgv.data());
    application->setQuitOnLastWindowClosed(false);
    SubstituteWindowsFaces();
    InstallKeyboardFilter(application);
    WatchApplicationState(application);
    WatchWindowLoss(application);
    thread_local ApplicationRelease release;
    (void)release;
    return application;
}

void PumpEvents()
{
    EnsureApplication();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    DeleteBuried();
}

void WaitForEvents(std::chrono::steady_clock::time_point deadline, bool takeInput)
{
    EnsureApplication();
    QTimer& wake = WakeTimer();
    if (deadline != std::chrono::steady_clock::time_point::max()) {
        auto remaining =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        wake.start(static_cast<int>(std::max<long long>(0, remaining.count())));
    }
    QEventLoop::ProcessEventsFlags flags = QEventLoop::WaitForMoreEvents;
    if (!takeInput)
        flags |= QEventLoop::ExcludeUserInputEvents;
    QCoreApplication::processEvents(flags);
    wake.stop();
    DeleteBuried();
}

void WakeEventLoop(QThread* thread)
{
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(thread))
        dispatcher->wakeUp();
}

void AtApplicationExit(std::function<void()> release) { ExitReleases().push_back(std::move(release)); }

} // namespace platform
