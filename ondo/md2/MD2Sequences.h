// Named sequences from frame names: a new sequence starts wherever the base
// name (the name without its trailing ASCII digits) differs from the frame
// before; leading frames with an empty base name belong to none.
#pragma once

#include <cstdint>

#include "ondo/md2/MD2Model.h"

namespace ondo {

uint32_t CountSequences(const MD2Frame* frames, uint32_t frameCount);
// Fills the CountSequences(frames, frameCount) records of sequences, which
// the caller zero-fills.
void FillSequences(const MD2Frame* frames, uint32_t frameCount, MD2Sequence* sequences);

} // namespace ondo
