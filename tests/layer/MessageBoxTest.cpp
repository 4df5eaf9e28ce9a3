// MessageBoxA with MB_YESNO: IDYES or IDNO from its buttons or keys; Esc
// does nothing in a box without a Cancel button.
#include "tests/layer/LayerTest.h"

#include <string>

namespace {

const char* const caption = "Layer question";

struct BoxScript {
    std::vector<BYTE> keys; // pressed one per tick once the box is up
    WPARAM command = 0;     // or posted to the box as WM_COMMAND
    size_t next = 0;
};
BoxScript* script = nullptr;

void CALLBACK AnswerBox(HWND, UINT, UINT_PTR, DWORD)
{
    HWND box = FindWindowA(NULL, caption);
    if (!box || !script)
        return;
    if (script->command) {
        PostMessageA(box, WM_COMMAND, script->command, 0);
        script->command = 0;
    } else if (script->next < script->keys.size()) {
        PressKey(script->keys[script->next++]);
    }
}

class MessageBoxTest : public LayerTest {};

TEST_F(MessageBoxTest, YesNoAnswersYesOrNo)
{
    const struct {
        const char* name;
        UINT defaultButton;
        std::vector<BYTE> keys;
        WPARAM command;
        int expected;
    } cases[] = {
        {"Yes button", 0, {}, IDYES, IDYES},
        {"No button", 0, {}, IDNO, IDNO},
        {"Enter on the first default", MB_DEFBUTTON1, {VK_RETURN}, 0, IDYES},
        {"Enter on the second default", MB_DEFBUTTON2, {VK_RETURN}, 0, IDNO},
        {"Esc ignored, then N", 0, {VK_ESCAPE, 'N'}, 0, IDNO},
    };
    HWND owner = CreateShownWindow();
    for (const auto& test : cases) {
        BoxScript steps;
        steps.keys = test.keys;
        steps.command = test.command;
        script = &steps;
        UINT_PTR ticker = SetTimer(NULL, 0, 150, AnswerBox);
        int answer = MessageBoxA(owner, "Continue anyway?", caption, MB_YESNO | MB_ICONQUESTION | test.defaultButton);
        KillTimer(NULL, ticker);
        script = nullptr;
        EXPECT_EQ(test.expected, answer) << test.name;
        EXPECT_EQ(static_cast<HWND>(NULL), FindWindowA(NULL, caption)) << test.name;
    }
}

} // namespace
