// MD2Outline: what a description of a model or the choice of the frames of
// a picture needs, read without the full load's work: the header, the skin
// names, the frames' names, the sequences, each frame's bounds and how the
// model is drawn. It runs every check of MD2Model's load, in the same order,
// so that it refuses what the load refuses with the same reason; but it
// keeps no vertices, computes no normals and counts the GL command strips
// and fans instead of reading them. Its buffers are kept from one load to
// the next, so that a caller outlining one file after another with the same
// outline (one per thread) does not churn the allocator.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "ondo/md2/MD2GLCommandList.h"
#include "ondo/md2/MD2Model.h"

namespace ondo {

// The smallest and largest scene coordinates of a frame's vertices, on each
// axis, as MD2Model::GetBounds gives them.
struct MD2Bounds {
    float min[3];
    float max[3];
};

class MD2Outline {
public:
    MD2Outline();

    // Each returns 1 when the model would load at scale, 0 with the load's
    // reason when it would not. A path may go through an archive.
    int LoadFromFile(const char* path, float scale);
    int LoadFromMemory(const void* bytes, uint32_t byteCount, float scale);

    // As MD2Model's of the same file loaded at the same scale.
    const char* GetLoadFailure() const;
    const char* GetGLCommandFallback() const;
    bool DrawsGLCommands() const;
    const MD2Header& GetHeader() const;
    uint32_t GetFrameCount() const;
    // The frames' scale, translate and name; their vertices are null.
    const MD2Frame* GetFrames() const;
    uint32_t GetSequenceCount() const;
    const MD2Sequence* GetSequences() const;
    // index must be below GetSequenceCount().
    void GetSequence(uint32_t index, MD2Sequence& out) const;
    // header.numSkins names; null without skins.
    const MD2SkinName* GetSkins() const;
    // Writes nothing for no such frame.
    void GetBounds(uint32_t frameIndex, float min[3], float max[3]) const;
    // The strips, fans and vertices the model draws; zero when it draws its triangles.
    const GLCommandCounts& GetGLCommandCounts() const;

private:
    int Load(MD2Source& source, float scale);
    int ReadBlocks(MD2Source& source, float scale);
    int ReadFrames(MD2Source& source, float scale);
    int OutlineFrame(const BYTE* stored, uint32_t index, double scale);
    void CountGLCommands(MD2Source& source);
    void Reset();
    void ResetKeepingFailure();

    MD2Header header;
    std::unique_ptr<MD2SkinName[]> skins;
    std::vector<MD2Frame> frames;
    std::vector<MD2Bounds> bounds;
    std::vector<MD2Sequence> sequences;
    GLCommandCounts glCommandCounts;
    char loadFailure[MD2Model::kReasonSize];
    char glCommandFallback[MD2Model::kReasonSize];

    // Kept from one load to the next.
    std::vector<BYTE> fileBytes;
    std::vector<MD2Triangle> triangleScratch;
    MD2Frame endsFrame; // the two vertices of a frame's smallest and largest bytes
};

} // namespace ondo
