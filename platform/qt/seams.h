// The layer's side of the test seams: queued answers for modal dialogs.
#pragma once

#include <windows.h>

#include <string>

#include "platform_seams.h"

namespace platform {

// Takes the queued answer of the next message box, recording what it asked.
bool TakeMessageBoxAnswer(const platform_seams::MessageBoxRecord& asked, int& answer);

struct FileDialogAnswer {
    bool chosen = false;
    std::string path;
};
bool TakeFileDialogAnswer(const platform_seams::FileDialogRecord& asked, FileDialogAnswer& answer);

} // namespace platform
