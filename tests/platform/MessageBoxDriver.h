// Answers a message box as a user would: once the box is up, one step a
// tick: held keys let go of, then a key pressed or a WM_COMMAND posted to
// the box. A box still
// up long after the script is answered IDNO, and the test fails.
#pragma once

#include "tests/platform/PlatformTest.h"

#include <vector>

struct BoxScript {
    std::vector<BYTE> releases; // held keys let go of, one per tick, first
    std::vector<BYTE> keys;     // pressed one per tick once the box is up
    WPARAM command = 0;         // or posted to the box as WM_COMMAND
};

// The caption of the asked boxes, by which the driver finds them.
extern const char* const questionCaption;

// MessageBoxA(owner, ..., type) answered by `script`.
int AskAndAnswer(HWND owner, UINT type, const BoxScript& script);
