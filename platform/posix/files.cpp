// CreateFileA, ReadFile, WriteFile, SetFilePointer, GetFileSize, CloseHandle
// and DeleteFileA over POSIX descriptors. Synchronous I/O only: a non-null
// OVERLAPPED is refused. Share modes hold between the opens of this process.
// Only regular files open for reading; nothing waits on a FIFO.
#include <windows.h>

#include "file_handles.h"
#include "last_error.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using platform::FailWithErrno;
using platform::FileEntry;

namespace {

const int64_t kMaxLowPart = 0xFFFFFFFFll;

bool HasFlag(DWORD value, DWORD flag) { return (value & flag) == flag; }

int OpenFlags(bool canRead, bool canWrite)
{
    if (canRead && canWrite)
        return O_RDWR;
    return canWrite ? O_WRONLY : O_RDONLY;
}

bool Exists(const char* path)
{
    struct stat info;
    return stat(path, &info) == 0;
}

// A FIFO, socket or device opened only to read: Win32 has no such files
// (it refuses the special files of Linux subsystems the same way), and a read
// of one could wait forever. Devices stay open to writers (/dev/null).
bool IsSpecialFileToRead(const struct stat& info, bool canWrite) { return !canWrite && !S_ISREG(info.st_mode); }

bool ClearNonBlocking(int descriptor)
{
    const int flags = fcntl(descriptor, F_GETFL);
    return flags >= 0 && fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) == 0;
}

bool IsValidCreation(DWORD creation) { return creation >= CREATE_NEW && creation <= TRUNCATE_EXISTING; }

// Creation dispositions as open(2) flags; truncation happens only after the
// share check, so a refused open leaves the file as it was.
int CreationFlags(DWORD creation)
{
    switch (creation) {
    case CREATE_NEW:
        return O_CREAT | O_EXCL;
    case CREATE_ALWAYS:
    case OPEN_ALWAYS:
        return O_CREAT;
    default:
        return 0;
    }
}

bool Truncates(DWORD creation) { return creation == CREATE_ALWAYS || creation == TRUNCATE_EXISTING; }

HANDLE Fail(DWORD error)
{
    SetLastError(error);
    return INVALID_HANDLE_VALUE;
}

HANDLE FailOpen(const char* path)
{
    FailWithErrno(path);
    return INVALID_HANDLE_VALUE;
}

BOOL Refuse(DWORD error)
{
    SetLastError(error);
    return FALSE;
}

// Repeats a read or write step (given the bytes moved so far) until count
// bytes have moved or a step moves none (the end of a file); false when a
// step fails other than by an interruption. `total` holds the bytes moved.
template <typename Step>
bool Repeat(DWORD count, DWORD& total, Step step)
{
    while (total < count) {
        ssize_t moved = step(total);
        if (moved < 0 && errno == EINTR)
            continue;
        if (moved < 0)
            return false;
        if (moved == 0)
            break;
        total += static_cast<DWORD>(moved);
    }
    return true;
}

// ReadFile and WriteFile: a handle that names an open file, synchronous I/O,
// a buffer for a nonzero count and the access the call needs, then
// step(descriptor, done) repeated. `countMoved` gets the bytes moved, also
// those moved before a failure.
template <typename Step>
BOOL TransferFile(HANDLE file, LPCVOID buffer, DWORD count, LPDWORD countMoved, LPOVERLAPPED overlapped,
                  bool FileEntry::*access, Step step)
{
    if (countMoved)
        *countMoved = 0;
    FileEntry entry;
    if (!platform::FindFileEntry(file, entry))
        return Refuse(ERROR_INVALID_HANDLE);
    if (overlapped || (buffer == NULL && count > 0))
        return Refuse(ERROR_INVALID_PARAMETER);
    if (!(entry.*access))
        return Refuse(ERROR_ACCESS_DENIED);
    DWORD total = 0;
    bool moved = Repeat(count, total, [&](DWORD done) { return step(entry.descriptor, done); });
    if (countMoved)
        *countMoved = total;
    return moved ? TRUE : FailWithErrno();
}

} // namespace

HANDLE WINAPI CreateFileA(LPCSTR path, DWORD access, DWORD shareMode, LPSECURITY_ATTRIBUTES, DWORD creation, DWORD,
                          HANDLE)
{
    if (path == NULL || !IsValidCreation(creation))
        return Fail(ERROR_INVALID_PARAMETER);
    if (path[0] == '\0')
        return Fail(ERROR_PATH_NOT_FOUND);

    FileEntry entry;
    entry.canRead = HasFlag(access, GENERIC_READ);
    entry.canWrite = HasFlag(access, GENERIC_WRITE);
    entry.shareMode = shareMode;
    if (creation == TRUNCATE_EXISTING && !entry.canWrite)
        return Fail(ERROR_INVALID_PARAMETER);

    const bool existed = Exists(path);
    // Opened without blocking, so that a FIFO with no writer (or no reader)
    // does not hold the caller; blocking I/O again once the kind is known.
    int descriptor =
        open(path, OpenFlags(entry.canRead, entry.canWrite) | CreationFlags(creation) | O_CLOEXEC | O_NONBLOCK, 0666);
    if (descriptor < 0)
        return FailOpen(path);

    struct stat info;
    if (fstat(descriptor, &info) != 0 || S_ISDIR(info.st_mode)) {
        close(descriptor);
        return Fail(ERROR_ACCESS_DENIED);
    }
    if (IsSpecialFileToRead(info, entry.canWrite) || !ClearNonBlocking(descriptor)) {
        close(descriptor);
        return Fail(ERROR_CANT_ACCESS_FILE);
    }
    entry.descriptor = descriptor;
    entry.device = info.st_dev;
    entry.inode = info.st_ino;

    HANDLE handle = platform::AddFileEntry(entry);
    if (handle == INVALID_HANDLE_VALUE) {
        close(descriptor);
        return Fail(ERROR_SHARING_VIOLATION);
    }
    if (Truncates(creation) && ftruncate(descriptor, 0) != 0) {
        int error = errno;
        platform::RemoveFileEntry(handle, entry);
        close(descriptor);
        errno = error;
        return FailOpen(path);
    }
    if (creation == CREATE_ALWAYS || creation == OPEN_ALWAYS)
        SetLastError(existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return handle;
}

BOOL WINAPI ReadFile(HANDLE file, LPVOID buffer, DWORD count, LPDWORD countRead, LPOVERLAPPED overlapped)
{
    return TransferFile(
        file, buffer, count, countRead, overlapped, &FileEntry::canRead,
        [&](int descriptor, DWORD done) { return read(descriptor, static_cast<char*>(buffer) + done, count - done); });
}

BOOL WINAPI WriteFile(HANDLE file, LPCVOID buffer, DWORD count, LPDWORD countWritten, LPOVERLAPPED overlapped)
{
    return TransferFile(file, buffer, count, countWritten, overlapped, &FileEntry::canWrite,
                        [&](int descriptor, DWORD done) {
                            return write(descriptor, static_cast<const char*>(buffer) + done, count - done);
                        });
}

// The distance is signed; with distanceHigh it is the 64-bit value
// (high:low). A resulting position below zero fails with ERROR_NEGATIVE_SEEK
// and keeps the position; without distanceHigh the new position must fit in
// 32 bits.
DWORD WINAPI SetFilePointer(HANDLE file, LONG distance, PLONG distanceHigh, DWORD moveMethod)
{
    FileEntry entry;
    if (!platform::FindFileEntry(file, entry)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return INVALID_SET_FILE_POINTER;
    }
    int64_t offset = distanceHigh
                         ? static_cast<int64_t>((static_cast<uint64_t>(static_cast<uint32_t>(*distanceHigh)) << 32) |
                                                static_cast<uint32_t>(distance))
                         : distance;
    int64_t origin = 0;
    if (moveMethod == FILE_CURRENT) {
        origin = lseek(entry.descriptor, 0, SEEK_CUR);
    } else if (moveMethod == FILE_END) {
        struct stat info;
        origin = fstat(entry.descriptor, &info) == 0 ? info.st_size : -1;
    } else if (moveMethod != FILE_BEGIN) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_SET_FILE_POINTER;
    }
    if (origin < 0) {
        FailWithErrno();
        return INVALID_SET_FILE_POINTER;
    }
    int64_t position = origin + offset;
    if (position < 0) {
        SetLastError(ERROR_NEGATIVE_SEEK);
        return INVALID_SET_FILE_POINTER;
    }
    if (!distanceHigh && position > kMaxLowPart) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_SET_FILE_POINTER;
    }
    if (lseek(entry.descriptor, static_cast<off_t>(position), SEEK_SET) < 0) {
        FailWithErrno();
        return INVALID_SET_FILE_POINTER;
    }
    DWORD low = static_cast<DWORD>(position & kMaxLowPart);
    if (distanceHigh)
        *distanceHigh = static_cast<LONG>(position >> 32);
    // A low part of all ones is also the failure value: callers then look at
    // the last error.
    if (low == INVALID_SET_FILE_POINTER)
        SetLastError(ERROR_SUCCESS);
    return low;
}

DWORD WINAPI GetFileSize(HANDLE file, LPDWORD sizeHigh)
{
    FileEntry entry;
    struct stat info;
    if (!platform::FindFileEntry(file, entry)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return INVALID_FILE_SIZE;
    }
    if (fstat(entry.descriptor, &info) != 0) {
        FailWithErrno();
        return INVALID_FILE_SIZE;
    }
    uint64_t size = static_cast<uint64_t>(info.st_size);
    if (sizeHigh)
        *sizeHigh = static_cast<DWORD>(size >> 32);
    DWORD low = static_cast<DWORD>(size);
    if (low == INVALID_FILE_SIZE)
        SetLastError(ERROR_SUCCESS);
    return low;
}

BOOL WINAPI CloseHandle(HANDLE object)
{
    FileEntry entry;
    if (!platform::RemoveFileEntry(object, entry))
        return Refuse(ERROR_INVALID_HANDLE);
    close(entry.descriptor);
    return TRUE;
}

// An open file can be deleted only when every open of it shares delete
// access (FILE_SHARE_DELETE), as on Win32.
BOOL WINAPI DeleteFileA(LPCSTR path)
{
    if (path == NULL || path[0] == '\0')
        return Refuse(path ? ERROR_PATH_NOT_FOUND : ERROR_INVALID_PARAMETER);
    struct stat info;
    if (lstat(path, &info) != 0)
        return FailWithErrno(path);
    if (S_ISDIR(info.st_mode))
        return Refuse(ERROR_ACCESS_DENIED);
    if (!platform::OpensAllowDelete(info.st_dev, info.st_ino))
        return Refuse(ERROR_SHARING_VIOLATION);
    if (unlink(path) != 0)
        return FailWithErrno(path);
    return TRUE;
}
