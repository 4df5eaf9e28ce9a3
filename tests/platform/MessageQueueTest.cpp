// The message queue: synchronous, re-entrant SendMessageA; PeekMessageA with
// and without PM_REMOVE; filters; GetMessageA and WM_QUIT.
#include "tests/platform/PlatformTest.h"

#include <string>

namespace {

const UINT outerMessage = WM_APP + 1;
const UINT innerMessage = WM_APP + 2;

class MessageQueueTest : public PlatformTest { };

TEST_F(MessageQueueTest, SendMessageRunsTheProcedureAtOnceAndReentrantly)
{
    HWND window = CreateTestWindow();
    ASSERT_TRUE(window);
    std::vector<std::string> trace;
    On(outerMessage, [&](HWND hwnd, WPARAM wParam, LPARAM) -> LRESULT {
        trace.push_back("outer begins");
        LRESULT inner = SendMessageA(hwnd, innerMessage, wParam + 1, 0);
        trace.push_back("outer ends");
        return inner * 10;
    });
    On(innerMessage, [&](HWND, WPARAM wParam, LPARAM) -> LRESULT {
        trace.push_back("inner");
        return static_cast<LRESULT>(wParam);
    });

    EXPECT_EQ(80, SendMessageA(window, outerMessage, 7, 0)) << "the inner result reaches the outer caller";
    EXPECT_EQ((std::vector<std::string>{"outer begins", "inner", "outer ends"}), trace);

    MSG msg;
    EXPECT_FALSE(PeekMessageA(&msg, window, outerMessage, innerMessage, PM_NOREMOVE)) << "nothing was queued";
}

TEST_F(MessageQueueTest, PeekWithoutRemoveLeavesTheMessageQueued)
{
    HWND window = CreateTestWindow();
    ASSERT_TRUE(PostMessageA(window, outerMessage, 11, 22));

    MSG msg = {};
    for (int peek = 0; peek < 2; ++peek) {
        ASSERT_TRUE(PeekMessageA(&msg, window, outerMessage, outerMessage, PM_NOREMOVE)) << "peek " << peek;
        EXPECT_EQ(window, msg.hwnd);
        EXPECT_EQ(11u, msg.wParam);
        EXPECT_EQ(22, msg.lParam);
    }
    ASSERT_TRUE(PeekMessageA(&msg, window, outerMessage, outerMessage, PM_REMOVE));
    EXPECT_EQ(11u, msg.wParam);
    EXPECT_FALSE(PeekMessageA(&msg, window, outerMessage, outerMessage, PM_REMOVE)) << "removed once, gone";
    EXPECT_EQ(0, Count(outerMessage)) << "peeking dispatches nothing";
}

TEST_F(MessageQueueTest, FiltersTakeTheFirstMatchingMessageAndLeaveTheOthers)
{
    HWND window = CreateTestWindow();
    HWND other = CreateTestWindow();
    const struct {
        HWND filterWindow;
        UINT first;
        UINT last;
        UINT expected;
        HWND expectedWindow;
    } cases[] = {
        {NULL, 0, 0, WM_APP + 1, window},                     // everything: the oldest
        {NULL, WM_APP + 2, WM_APP + 3, WM_APP + 2, other},    // by range
        {window, 0, 0, WM_APP + 1, window},                   // by window
        {other, WM_APP + 3, WM_APP + 3, WM_APP + 3, other},   // by both
        {reinterpret_cast<HWND>(-1), 0, 0, WM_APP + 4, NULL}, // thread messages only
    };
    for (const auto& test : cases) {
        PostMessageA(window, WM_APP + 1, 0, 0);
        PostMessageA(other, WM_APP + 2, 0, 0);
        PostMessageA(other, WM_APP + 3, 0, 0);
        PostMessageA(NULL, WM_APP + 4, 0, 0);
        MSG msg = {};
        ASSERT_TRUE(PeekMessageA(&msg, test.filterWindow, test.first, test.last, PM_REMOVE))
            << "filter " << test.first << ".." << test.last;
        EXPECT_EQ(test.expected, msg.message) << "filter " << test.first << ".." << test.last;
        EXPECT_EQ(test.expectedWindow, msg.hwnd);
        int left = 0;
        while (PeekMessageA(&msg, NULL, WM_APP + 1, WM_APP + 4, PM_REMOVE))
            ++left;
        EXPECT_EQ(3, left) << "the other three stay queued";
    }
}

TEST_F(MessageQueueTest, GetMessageReturnsZeroForQuitAfterThePostedMessages)
{
    HWND window = CreateTestWindow();
    PostQuitMessage(3);
    PostMessageA(window, outerMessage, 0, 0);

    MSG msg = {};
    EXPECT_EQ(TRUE, GetMessageA(&msg, NULL, 0, 0));
    EXPECT_EQ(outerMessage, msg.message) << "posted messages come before WM_QUIT";
    EXPECT_EQ(FALSE, GetMessageA(&msg, NULL, 0, 0));
    EXPECT_EQ(static_cast<UINT>(WM_QUIT), msg.message);
    EXPECT_EQ(3u, msg.wParam);
    EXPECT_FALSE(PeekMessageA(&msg, NULL, WM_QUIT, WM_QUIT, PM_REMOVE)) << "WM_QUIT comes once";
}

TEST_F(MessageQueueTest, QuitIsRetrievedWhateverTheRange)
{
    PostQuitMessage(5);
    MSG msg = {};
    ASSERT_TRUE(PeekMessageA(&msg, NULL, WM_APP, WM_APP, PM_REMOVE));
    EXPECT_EQ(static_cast<UINT>(WM_QUIT), msg.message);
    EXPECT_EQ(5u, msg.wParam);
}

TEST_F(MessageQueueTest, GetMessageForAnInvalidWindowFails)
{
    MSG msg = {};
    EXPECT_EQ(-1, GetMessageA(&msg, reinterpret_cast<HWND>(static_cast<ULONG_PTR>(0x7FFF0)), 0, 0));
}

TEST_F(MessageQueueTest, DispatchCallsTheProcedureOfTheMessagesWindow)
{
    HWND window = CreateTestWindow();
    On(outerMessage, [](HWND, WPARAM wParam, LPARAM) -> LRESULT { return static_cast<LRESULT>(wParam * 2); });
    PostMessageA(window, outerMessage, 21, 0);
    MSG msg = {};
    ASSERT_TRUE(PeekMessageA(&msg, window, outerMessage, outerMessage, PM_REMOVE));
    EXPECT_EQ(42, DispatchMessageA(&msg));
    EXPECT_EQ(1, Count(outerMessage));
}

TEST_F(MessageQueueTest, PostingToADestroyedWindowFails)
{
    HWND window = CreateTestWindow();
    DestroyWindow(window);
    SetLastError(0);
    EXPECT_FALSE(PostMessageA(window, outerMessage, 0, 0));
    EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE), GetLastError());
    EXPECT_EQ(0, SendMessageA(window, outerMessage, 0, 0));
}

} // namespace
