// Esc does nothing in a message box without a Cancel button, as Windows
// documents for MessageBoxA. Linux only: Wine answers IDCANCEL there.
#include "tests/platform/MessageBoxDriver.h"

namespace {

class MessageBoxEscapeTest : public PlatformTest { };

TEST_F(MessageBoxEscapeTest, EscapeIsIgnoredWithoutACancelButton)
{
    HWND owner = CreateShownWindow();
    BoxScript script;
    script.keys = {VK_ESCAPE, 'N'};
    EXPECT_EQ(IDNO, AskAndAnswer(owner, MB_YESNO | MB_ICONQUESTION, script)) << "Esc left the box up for N";
}

} // namespace
