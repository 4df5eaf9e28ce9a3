// Named sequences: runs of neighbouring frames whose names agree once their
// trailing digits are removed.
#include <cstring>
#include <string>

#include "md2/MD2Sequences.h"

namespace ondo {
namespace {

std::string BaseName(const MD2Frame& frame)
{
    size_t length = 0;
    while (length < sizeof frame.name && frame.name[length] != '\0')
        ++length;
    while (length > 0 && frame.name[length - 1] >= '0' && frame.name[length - 1] <= '9')
        --length;
    return std::string(frame.name, length);
}

} // namespace

uint32_t CountSequences(const MD2Frame* frames, uint32_t frameCount)
{
    uint32_t count = 0;
    std::string previous;
    for (uint32_t i = 0; i < frameCount; ++i) {
        std::string base = BaseName(frames[i]);
        if (base != previous)
            ++count;
        previous = base;
    }
    return count;
}

void FillSequences(const MD2Frame* frames, uint32_t frameCount, MD2Sequence* sequences)
{
    uint32_t next = 0;
    std::string previous;
    for (uint32_t i = 0; i < frameCount; ++i) {
        std::string base = BaseName(frames[i]);
        if (base != previous) {
            std::memcpy(sequences[next].name, base.data(), base.size());
            sequences[next].firstFrame = i;
            if (next > 0)
                sequences[next - 1].lastFrame = i - 1;
            ++next;
        }
        previous = base;
    }
    if (next > 0)
        sequences[next - 1].lastFrame = frameCount - 1;
}

void MD2Model::BuildSequences()
{
    const uint32_t frameCount = GetFrameCount();
    sequenceCount = CountSequences(frames, frameCount);
    sequences = new MD2Sequence[sequenceCount]();
    FillSequences(frames, frameCount, sequences);
}

} // namespace ondo
