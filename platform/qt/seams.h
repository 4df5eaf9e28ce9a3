// The layer's side of the test seams: queued answers for modal dialogs.
#pragma once

#include <windows.h>

#include <string>

#include "layer_seams.h"

namespace layer {

// Takes the queued answer of the next message box, recording what it asked.
bool TakeMessageBoxAnswer(const layer_seams::MessageBoxRecord& asked, int& answer);

struct FileDialogAnswer {
    bool chosen = false;
    std::string path;
};
bool TakeFileDialogAnswer(const layer_seams::FileDialogRecord& asked, FileDialogAnswer& answer);

} // namespace layer
