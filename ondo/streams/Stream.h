// Stream: the byte-stream interface through which the image decoders read,
// so that one decoder serves files and resources alike.
#pragma once

#include <windows.h>

namespace ondo {

class Stream {
public:
    // What Kind() reports.
    enum { kindResource = 0, kindFile = 2 };

    virtual ~Stream() { }

    // Copies up to count bytes, stores the number delivered; nonzero on success.
    virtual int Read(void* buffer, DWORD count, DWORD* countRead) = 0;
    virtual int Write(const void* buffer, DWORD count, DWORD* countWritten) = 0;
    // Moves to offset from the start (fromStart nonzero) or from the current position.
    virtual int Seek(LONG offset, int fromStart) = 0;
    virtual DWORD Tell() = 0;
    // Releases what the stream holds; the stream is empty afterwards.
    virtual int Close() = 0;
    virtual int Kind() = 0;

    // Total number of bytes in the stream; 0 when closed.
    DWORD size = 0;
};

} // namespace ondo
