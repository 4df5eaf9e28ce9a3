// Loads the embedded model through the installed or the embedded ondo
// library and prints what it holds; exits 0 when the model loaded.
#include "ondo/md2/MD2Model.h"

#include <cstddef>
#include <cstdio>

extern const unsigned char kModel[];
extern const std::size_t kModelSize;

int main()
{
    ondo::MD2Model model;
    if (!model.LoadFromMemory(kModel, static_cast<uint32_t>(kModelSize), 0.03f)) {
        std::printf("the model did not load\n");
        return 1;
    }
    std::printf("frames %u sequences %u\n", model.GetFrameCount(), model.GetSequenceCount());
    return 0;
}
