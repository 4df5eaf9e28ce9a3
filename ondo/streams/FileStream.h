// FileStream: reads a file through a Win32 file handle, opened without sharing.
#pragma once

#include "ondo/streams/Stream.h"

namespace ondo {

class FileStream : public Stream {
public:
    FileStream() = default;
    ~FileStream() override;
    FileStream(const FileStream&) = delete;
    FileStream& operator=(const FileStream&) = delete;

    // Opens an existing file for reading.
    int Open(LPCSTR path);

    int Read(void* buffer, DWORD count, DWORD* countRead) override;
    int Write(const void* buffer, DWORD count, DWORD* countWritten) override;
    // Fails for a negative absolute position, keeping the current one.
    int Seek(LONG offset, int fromStart) override;
    DWORD Tell() override;
    int Close() override;
    int Kind() override;

    int ownsHandle = 0;
    HANDLE handle = nullptr;
};

} // namespace ondo
