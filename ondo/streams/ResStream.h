// ResStream: reads a resource of a module in place, without copying it.
#pragma once

#include "ondo/streams/Stream.h"

namespace ondo {

class ResStream : public Stream {
public:
    ResStream() = default;
    ~ResStream() override;
    ResStream(const ResStream&) = delete;
    ResStream& operator=(const ResStream&) = delete;

    // Opens resource (name, type) of module; a null module is the executable.
    int Open(HMODULE module, LPCSTR name, LPCSTR type);

    int Read(void* buffer, DWORD count, DWORD* countRead) override;
    // Not supported: returns 0.
    int Write(const void* buffer, DWORD count, DWORD* countWritten) override;
    // Accepts any position; reads from outside the resource fail.
    int Seek(LONG offset, int fromStart) override;
    DWORD Tell() override;
    int Close() override;
    int Kind() override;

    const BYTE* data = nullptr;
    // Read position from the start of the resource; may lie outside it after a Seek.
    LONG position = 0;
};

} // namespace ondo
