// The message queue: synchronous, re-entrant SendMessageA; PeekMessageA with
// and without PM_REMOVE; filters; GetMessageA and WM_QUIT. Orders are
// compared whole, as sequences of the messages received or taken.
#include "tests/platform/PlatformTest.h"

#include <string>

namespace {

// Checks the thread's message queue with windows of the test class. Handlers set with On answer
// private messages, and `recorded` logs what the procedures receive; a message that a test takes
// off the queue without dispatching is added with Taken, so that both kinds compare as one
// sequence. Tests that compare a sequence clear the log first, which drops the messages of window
// creation. The two ids are neighbours, so one filter range covers both.
const UINT outerMessage = WM_APP + 1;
const UINT innerMessage = WM_APP + 2;

class MessageQueueTest : public PlatformTest { };

TEST_F(MessageQueueTest, SendMessageRunsTheProcedureAtOnceAndReentrantly)
{
    HWND window = CreateTestWindow();
    ASSERT_TRUE(window);
    recorded.Clear();
    // The log alone cannot show the nesting: it would read outer, inner even if the inner message
    // ran after the outer handler had ended.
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

    // 7 goes in, the outer handler sends 8, the inner one returns it, and 8 * 10 comes back as 80.
    EXPECT_EQ(80, SendMessageA(window, outerMessage, 7, 0)) << "the inner result reaches the outer caller";
    EXPECT_EQ((std::vector<std::string>{"outer begins", "inner", "outer ends"}), trace);
    const MessageSequence sentInTurn = {{outerMessage, sent | wparam, 7}, {innerMessage, sent | wparam, 8}};
    EXPECT_SEQUENCE(sentInTurn, recorded.Of(window));

    MSG msg;
    // A message sent within the thread calls the procedure directly and bypasses the queue, so the
    // range of both ids is empty.
    EXPECT_FALSE(PeekMessageA(&msg, window, outerMessage, innerMessage, PM_NOREMOVE)) << "nothing was queued";
}

TEST_F(MessageQueueTest, PeekWithoutRemoveLeavesTheMessageQueued)
{
    HWND window = CreateTestWindow();
    recorded.Clear();
    ASSERT_TRUE(PostMessageA(window, outerMessage, 11, 22));

    MSG msg = {};
    // The second round finds the message again only because the first left it there.
    for (int peek = 0; peek < 2; ++peek) {
        ASSERT_TRUE(PeekMessageA(&msg, window, outerMessage, outerMessage, PM_NOREMOVE)) << "peek " << peek;
        EXPECT_EQ(window, msg.hwnd);
        EXPECT_EQ(11u, msg.wParam);
        EXPECT_EQ(22, msg.lParam);
    }
    ASSERT_TRUE(PeekMessageA(&msg, window, outerMessage, outerMessage, PM_REMOVE));
    EXPECT_EQ(11u, msg.wParam);
    EXPECT_FALSE(PeekMessageA(&msg, window, outerMessage, outerMessage, PM_REMOVE)) << "removed once, gone";
    const MessageSequence nothing = {};
    EXPECT_SEQUENCE(nothing, recorded.All()) << "peeking dispatches nothing";
}

TEST_F(MessageQueueTest, FiltersTakeTheFirstMatchingMessageAndLeaveTheOthers)
{
    HWND window = CreateTestWindow();
    HWND other = CreateTestWindow();
    // WM_APP + 1 goes to `window`, + 2 and + 3 to `other`, + 4 to the thread.
    const ExpectedMessage first = {WM_APP + 1, posted}, second = {WM_APP + 2, posted}, third = {WM_APP + 3, posted},
                          fourth = {WM_APP + 4, posted};
    // Each row gives a filter and the order in which all four messages then come out. In the
    // second row the range takes + 2 first, and the unfiltered rest follows as posted: + 1, + 3, +
    // 4. A window filter of -1 selects messages posted to the thread, whose hwnd is NULL.
    const struct {
        HWND filterWindow;
        UINT first;
        UINT last;
        HWND expectedWindow;
        // The filtered message, then what a peek for everything takes after it.
        MessageSequence taken;
    } cases[] = {
        {NULL, 0, 0, window, {first, second, third, fourth}},                     // everything: the oldest
        {NULL, WM_APP + 2, WM_APP + 3, other, {second, first, third, fourth}},    // by range
        {window, 0, 0, window, {first, second, third, fourth}},                   // by window
        {other, WM_APP + 3, WM_APP + 3, other, {third, first, second, fourth}},   // by both
        {reinterpret_cast<HWND>(-1), 0, 0, NULL, {fourth, first, second, third}}, // thread messages only
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(testing::Message() << "filter " << test.first << ".." << test.last);
        PostMessageA(window, WM_APP + 1, 0, 0);
        PostMessageA(other, WM_APP + 2, 0, 0);
        PostMessageA(other, WM_APP + 3, 0, 0);
        PostMessageA(NULL, WM_APP + 4, 0, 0);
        recorded.Clear();
        MSG msg = {};
        ASSERT_TRUE(PeekMessageA(&msg, test.filterWindow, test.first, test.last, PM_REMOVE));
        EXPECT_EQ(test.expectedWindow, msg.hwnd);
        recorded.Taken(msg);
        // Limited to the four messages of the case, this also leaves none of them behind for the
        // next row.
        while (PeekMessageA(&msg, NULL, WM_APP + 1, WM_APP + 4, PM_REMOVE))
            recorded.Taken(msg);
        EXPECT_SEQUENCE(test.taken, recorded.All()) << "the other three stay queued, in order";
    }
}

TEST_F(MessageQueueTest, GetMessageReturnsZeroForQuitAfterThePostedMessages)
{
    HWND window = CreateTestWindow();
    // Posted first but retrieved last: PostQuitMessage marks the queue as quitting, and WM_QUIT is
    // made up once no posted message is left.
    PostQuitMessage(3);
    PostMessageA(window, outerMessage, 0, 0);

    recorded.Clear();
    MSG msg = {};
    EXPECT_EQ(TRUE, GetMessageA(&msg, NULL, 0, 0));
    recorded.Taken(msg);
    EXPECT_EQ(FALSE, GetMessageA(&msg, NULL, 0, 0));
    recorded.Taken(msg);
    const MessageSequence postedThenQuit = {{outerMessage, posted}, {WM_QUIT, posted | wparam, 3}};
    EXPECT_SEQUENCE(postedThenQuit, recorded.All()) << "posted messages come before WM_QUIT";
    EXPECT_FALSE(PeekMessageA(&msg, NULL, WM_QUIT, WM_QUIT, PM_REMOVE)) << "WM_QUIT comes once";
}

TEST_F(MessageQueueTest, QuitIsRetrievedWhateverTheRange)
{
    PostQuitMessage(5);
    MSG msg = {};
    // WM_QUIT lies outside the range WM_APP..WM_APP and comes all the same. Removing it also keeps
    // it from the tests that follow on this thread.
    ASSERT_TRUE(PeekMessageA(&msg, NULL, WM_APP, WM_APP, PM_REMOVE));
    EXPECT_EQ(static_cast<UINT>(WM_QUIT), msg.message);
    EXPECT_EQ(5u, msg.wParam);
}

TEST_F(MessageQueueTest, GetMessageForAnInvalidWindowFails)
{
    MSG msg = {};
    // The result has three values. The -1 of an error is not zero, so a loop that tests only for
    // non-zero would go on.
    EXPECT_EQ(-1, GetMessageA(&msg, reinterpret_cast<HWND>(static_cast<ULONG_PTR>(0x7FFF0)), 0, 0));
}

TEST_F(MessageQueueTest, DispatchCallsTheProcedureOfTheMessagesWindow)
{
    HWND window = CreateTestWindow();
    On(outerMessage, [](HWND, WPARAM wParam, LPARAM) -> LRESULT { return static_cast<LRESULT>(wParam * 2); });
    PostMessageA(window, outerMessage, 21, 0);
    recorded.Clear();
    MSG msg = {};
    ASSERT_TRUE(PeekMessageA(&msg, window, outerMessage, outerMessage, PM_REMOVE));
    // The handler doubles 21 to 42. Going through recorded.Dispatch, not DispatchMessageA, is what
    // records the call as posted.
    EXPECT_EQ(42, recorded.Dispatch(msg)) << "DispatchMessageA returns what the procedure does";
    const MessageSequence dispatched = {{outerMessage, posted | wparam, 21}};
    EXPECT_SEQUENCE(dispatched, recorded.Of(window));
}

TEST_F(MessageQueueTest, PostingToADestroyedWindowFails)
{
    HWND window = CreateTestWindow();
    DestroyWindow(window);
    // Cleared so that the error read below comes from PostMessageA and not from an earlier call.
    SetLastError(0);
    EXPECT_FALSE(PostMessageA(window, outerMessage, 0, 0));
    EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE), GetLastError());
    EXPECT_EQ(0, SendMessageA(window, outerMessage, 0, 0));
}

} // namespace
