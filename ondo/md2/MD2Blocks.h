// Reading the blocks of a model file the same way wherever a file is read:
// the full load, the outline and the one-frame load. Each step checks what
// it reads and writes its reason as the loader words it.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "ondo/md2/MD2GLCommandList.h"
#include "ondo/md2/MD2Model.h"
#include "ondo/md2/MD2Source.h"

namespace ondo {

// A file through an archive, or a .gz file, read whole; false with the
// reason when it cannot be read, does not fit in memory or passes 4 GB.
bool ReadWholeModelFile(const char* path, std::vector<uint8_t>& bytes, char* reason);

// The header read in full and placing every block inside the source; a
// header that does not has the format note put before its reason.
bool ReadCheckedHeader(MD2Source& source, MD2Header& header, char* reason);

// The header's skin names, each cut at 64 bytes; null without skins.
void ReadSkinNames(MD2Source& source, const MD2Header& header, std::unique_ptr<MD2SkinName[]>& skins);

// The frames of a checked header one after another: where a memory source
// holds them, or a file's read a run of whole frames at a time into the
// caller's buffer. Frames are asked for in order, from the first.
class FrameRuns {
public:
    FrameRuns(MD2Source& source, const MD2Header& header, std::vector<BYTE>& buffer);
    // The stored record of frame index: scale, translate, name, vertices.
    const BYTE* Frame(uint32_t index);
    uint32_t FrameBytes() const { return frameBytes; }

private:
    MD2Source& fileSource;
    std::vector<BYTE>& runBuffer;
    const BYTE* memoryFrames;
    uint32_t frameCount;
    uint32_t frameBytes;
    uint32_t framesPerRead;
    int32_t offsetFrames;
};

// A stored frame's scale, translate and name into frame.
void CopyFrameRecord(const BYTE* stored, MD2Frame& frame);

// The bytes of the GL command list at place: where a memory source holds
// them, or a file's read into scratch. size is what was read.
const BYTE* ReadGLCommandBytes(MD2Source& source, const GLCommandListPlace& place, std::vector<BYTE>& scratch,
                               uint32_t& size);

} // namespace ondo
