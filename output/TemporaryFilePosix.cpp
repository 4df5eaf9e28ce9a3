// CreateTemporaryFile on POSIX hosts: open with O_CREAT | O_EXCL, which
// follows no link, and handlers of SIGINT, SIGTERM and SIGHUP that remove
// the pending files and end the process by the signal's default action, so
// that its exit status still tells the signal.
#include "output/TemporaryFile.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>

#include "output/PendingRemovals.h"

namespace {

const int kInterruptions[] = {SIGINT, SIGTERM, SIGHUP};

sigset_t InterruptionSet()
{
    sigset_t set;
    sigemptyset(&set);
    for (int number : kInterruptions)
        sigaddset(&set, number);
    return set;
}

void UnlinkPath(const char* path) { unlink(path); }

void RemovePendingFilesAndReraise(int number)
{
    RemovePendingFiles(UnlinkPath);
    // SA_RESETHAND has restored the default action: it ends the process
    // once the handler returns.
    raise(number);
}

// Once per process. A signal the program ignores (nohup's SIGHUP) or
// handles itself is left as it is.
void InstallHandlers()
{
    static std::once_flag installed;
    std::call_once(installed, [] {
        for (int number : kInterruptions) {
            struct sigaction current;
            if (sigaction(number, nullptr, &current) != 0 || (current.sa_flags & SA_SIGINFO) ||
                current.sa_handler != SIG_DFL)
                continue;
            struct sigaction handler = {};
            handler.sa_handler = RemovePendingFilesAndReraise;
            handler.sa_mask = InterruptionSet();
            handler.sa_flags = SA_RESETHAND;
            sigaction(number, &handler, nullptr);
        }
    });
}

} // namespace

std::FILE* CreateTemporaryFile(const std::string& path, bool& nameTaken, std::string& reason)
{
    InstallHandlers();
    // No signal between the file's creation and its note in the table.
    const sigset_t interruptions = InterruptionSet();
    sigset_t previous;
    pthread_sigmask(SIG_BLOCK, &interruptions, &previous);
    const int descriptor = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    const int failure = errno;
    const bool noted = descriptor >= 0 && AddPendingRemoval(path);
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    if (descriptor < 0) {
        nameTaken = failure == EEXIST;
        reason = std::strerror(failure);
        return nullptr;
    }
    std::FILE* file = fdopen(descriptor, "wb");
    if (!file) {
        reason = std::strerror(errno);
        close(descriptor);
        unlink(path.c_str());
        if (noted)
            DropPendingRemoval(path);
    }
    return file;
}
