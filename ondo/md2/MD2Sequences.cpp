// Named sequences: runs of neighbouring frames whose names agree once their
// trailing digits are removed. Base names are compared where the frames hold
// them, so building the table allocates nothing but the table.
#include <cstring>

#include "ondo/md2/MD2Sequences.h"

namespace ondo {
namespace {

struct BaseName {
    const char* text;
    size_t length;

    bool operator!=(const BaseName& other) const
    {
        return length != other.length || std::memcmp(text, other.text, length) != 0;
    }
};

BaseName BaseNameOf(const MD2Frame& frame)
{
    size_t length = 0;
    while (length < sizeof frame.name && frame.name[length] != '\0')
        ++length;
    while (length > 0 && frame.name[length - 1] >= '0' && frame.name[length - 1] <= '9')
        --length;
    return {frame.name, length};
}

const BaseName kNoName = {"", 0};

} // namespace

uint32_t CountSequences(const MD2Frame* frames, uint32_t frameCount)
{
    uint32_t count = 0;
    BaseName previous = kNoName;
    for (uint32_t i = 0; i < frameCount; ++i) {
        const BaseName base = BaseNameOf(frames[i]);
        if (base != previous)
            ++count;
        previous = base;
    }
    return count;
}

void FillSequences(const MD2Frame* frames, uint32_t frameCount, MD2Sequence* sequences)
{
    uint32_t next = 0;
    BaseName previous = kNoName;
    for (uint32_t i = 0; i < frameCount; ++i) {
        const BaseName base = BaseNameOf(frames[i]);
        if (base != previous) {
            std::memcpy(sequences[next].name, base.text, base.length);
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
    sequences.resize(CountSequences(frames.data(), frameCount));
    FillSequences(frames.data(), frameCount, sequences.data());
}

} // namespace ondo
