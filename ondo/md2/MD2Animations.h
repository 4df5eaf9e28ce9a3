// Animations as the games define them: from an animation table beside the
// model (a .anm file with its base name, or Cube 2's md2.cfg in its folder),
// else from the frame names, where Quake II's numbered variants (pain101..,
// pain201..) stand apart. The model's sequences stay as they are.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ondo/md2/MD2Model.h"

namespace ondo {

struct Animation {
    std::string name;
    uint32_t first = 0;
    uint32_t last = 0; // inclusive
    float fps = 0;     // 0: the table gives none
};

// Bounds of a table: longer lines or more animations refuse the file.
constexpr size_t kMaxAnimations = 1024;
constexpr size_t kMaxAnimationLineLength = 1024;
constexpr size_t kMaxAnimationTableSize = 1 << 20;

// A parsed table: its animations, or the reason it was refused ("line 3:
// ..."), with no animations. A range ending past the model's last frame is
// clipped to it; a range starting past it refuses the file.
struct AnimationTable {
    std::vector<Animation> animations;
    std::string error;
};

// Lines "name start end [fps]", frames counted from 0; "//" starts a comment.
AnimationTable ParseAnmTable(std::string_view text, uint32_t frameCount);
// Lines "md2anim NAME FIRSTFRAME NUMFRAMES [SPEED ...]", the name perhaps in
// double quotes; every other command is ignored, "//" starts a comment.
AnimationTable ParseMd2CfgTable(std::string_view text, uint32_t frameCount);

// The sequences of the frame names, except that a sequence whose frame
// numbers all have three digits splits where the hundreds digit changes and
// the numbering starts again (pain104, pain201), each part named the base
// followed by its hundreds digit (pain1, pain2).
std::vector<Animation> ConventionAnimations(const MD2Frame* frames, uint32_t frameCount);

struct FoundAnimations {
    std::vector<Animation> animations;
    std::string tablePath; // the table they came from; empty for the frame names
    std::string error;     // a table that was refused, with its path and reason
};

// A model's animations: "<base name>.anm" beside modelPath, else an md2.cfg
// with md2anim lines in its folder, else the frame names' convention. A
// refused table falls through to the next source and leaves its reason.
FoundAnimations FindAnimations(const std::string& modelPath, const MD2Frame* frames, uint32_t frameCount);
// A table in the .anm form for any model, or the convention when it is refused.
FoundAnimations AnimationsFromTable(const std::string& tablePath, const MD2Frame* frames, uint32_t frameCount);

} // namespace ondo
