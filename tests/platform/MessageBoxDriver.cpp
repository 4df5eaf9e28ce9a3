// The message box driver: a thread timer that takes one step a tick.
#include "tests/platform/MessageBoxDriver.h"

const char* const questionCaption = "Layer question";

namespace {

BoxScript* running = nullptr;
size_t nextRelease = 0;
size_t nextKey = 0;
// Ticks since the last step with the box still up, and whether the driver
// had to answer it because the script's keys went astray.
int ticksAfterScript = 0;
bool answeredByDriver = false;
const int ticksToGiveUp = 20;

void CALLBACK AnswerBox(HWND, UINT, UINT_PTR, DWORD)
{
    HWND box = FindWindowA(NULL, questionCaption);
    if (!box || !running)
        return;
    if (nextRelease < running->releases.size()) {
        ReleaseKey(running->releases[nextRelease++]);
    } else if (running->command) {
        PostMessageA(box, WM_COMMAND, running->command, 0);
        running->command = 0;
    } else if (nextKey < running->keys.size()) {
        PressKey(running->keys[nextKey++]);
    } else if (++ticksAfterScript >= ticksToGiveUp) {
        // Answered rather than waited for without end; the test then fails.
        answeredByDriver = true;
        PostMessageA(box, WM_COMMAND, IDNO, 0);
    }
}

} // namespace

int AskAndAnswer(HWND owner, UINT type, const BoxScript& script)
{
    BoxScript steps = script;
    running = &steps;
    nextRelease = 0;
    nextKey = 0;
    ticksAfterScript = 0;
    answeredByDriver = false;
    UINT_PTR ticker = SetTimer(NULL, 0, 150, AnswerBox);
    int answer = MessageBoxA(owner, "Continue anyway?", questionCaption, type);
    KillTimer(NULL, ticker);
    running = nullptr;
    EXPECT_FALSE(answeredByDriver) << "the box outlived its script";
    return answer;
}
