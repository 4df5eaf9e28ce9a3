// Message sequences as Wine's message tests keep them: the messages that
// window procedures get, recorded in order with how each came, compared
// whole against a table per case. A failure lists both sequences by
// message name. Win32 calls only, so that the same tables hold on Win32.
#pragma once

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

// How a message came, and what of it a row compares.
enum MessageFlags : unsigned {
    sent = 0x1,     // into the procedure from inside a call: SendMessageA, CreateWindowExA, a modal loop...
    posted = 0x2,   // taken from the queue by the test: posted there, or generated (WM_PAINT, WM_TIMER, input)
    wparam = 0x4,   // wParam is compared
    lparam = 0x8,   // lParam is compared
    optional = 0x10 // may be missing: some Windows versions (or Wine) send it and others do not
};

// One row of an expected sequence: {WM_SIZE, sent | wparam, SIZE_RESTORED}.
struct ExpectedMessage {
    UINT message;
    unsigned flags;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};

using MessageSequence = std::vector<ExpectedMessage>;

// One message as a procedure got it, or as the test took it off the queue.
struct Received {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    unsigned how; // sent or posted
};

class MessageLog {
public:
    // For the recording window procedure, first thing.
    void Record(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // DispatchMessageA; the procedure's call for `msg` itself is recorded as
    // posted, what it sends on from there as sent.
    LRESULT Dispatch(const MSG& msg);
    // A message the test took off the queue and does not dispatch.
    void Taken(const MSG& msg);
    void Clear() { entries.clear(); }

    const std::vector<Received>& All() const { return entries; }
    // The messages of `window`, in order, without those in `ignored`.
    std::vector<Received> Of(HWND window, const std::vector<UINT>& ignored = {}) const;
    int Count(UINT message) const;

private:
    std::vector<Received> entries;
    const MSG* dispatching = nullptr;
};

// "WM_SIZE", "WM_APP+2", or the number for a message this table lacks.
std::string MessageName(UINT message);

// Whether `actual` is `expected` row by row, optional rows allowed to be
// missing; for EXPECT_SEQUENCE.
::testing::AssertionResult IsSequence(const char* expectedText, const char* actualText, const MessageSequence& expected,
                                      const std::vector<Received>& actual);

#define EXPECT_SEQUENCE(expected, actual) EXPECT_PRED_FORMAT2(IsSequence, expected, actual)
