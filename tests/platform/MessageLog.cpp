// The message recorder and the sequence comparison of the layer's tests.
#include "tests/platform/MessageLog.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

namespace {

// The messages that Win32 or the layer sends to the tests' windows, by
// their documented numbers, so that the names print whether or not a
// header declares the message.
const struct {
    UINT message;
    const char* name;
} messageNames[] = {
    {0x0000, "WM_NULL"},
    {0x0001, "WM_CREATE"},
    {0x0002, "WM_DESTROY"},
    {0x0003, "WM_MOVE"},
    {0x0005, "WM_SIZE"},
    {0x0006, "WM_ACTIVATE"},
    {0x0007, "WM_SETFOCUS"},
    {0x0008, "WM_KILLFOCUS"},
    {0x000A, "WM_ENABLE"},
    {0x000B, "WM_SETREDRAW"},
    {0x000C, "WM_SETTEXT"},
    {0x000D, "WM_GETTEXT"},
    {0x000E, "WM_GETTEXTLENGTH"},
    {0x000F, "WM_PAINT"},
    {0x0010, "WM_CLOSE"},
    {0x0012, "WM_QUIT"},
    {0x0014, "WM_ERASEBKGND"},
    {0x0018, "WM_SHOWWINDOW"},
    {0x001A, "WM_SETTINGCHANGE"},
    {0x001C, "WM_ACTIVATEAPP"},
    {0x001F, "WM_CANCELMODE"},
    {0x0020, "WM_SETCURSOR"},
    {0x0021, "WM_MOUSEACTIVATE"},
    {0x0022, "WM_CHILDACTIVATE"},
    {0x0024, "WM_GETMINMAXINFO"},
    {0x0028, "WM_NEXTDLGCTL"},
    {0x0030, "WM_SETFONT"},
    {0x0031, "WM_GETFONT"},
    {0x003D, "WM_GETOBJECT"},
    {0x0046, "WM_WINDOWPOSCHANGING"},
    {0x0047, "WM_WINDOWPOSCHANGED"},
    {0x0055, "WM_NOTIFYFORMAT"},
    {0x007B, "WM_CONTEXTMENU"},
    {0x007C, "WM_STYLECHANGING"},
    {0x007D, "WM_STYLECHANGED"},
    {0x007E, "WM_DISPLAYCHANGE"},
    {0x007F, "WM_GETICON"},
    {0x0080, "WM_SETICON"},
    {0x0081, "WM_NCCREATE"},
    {0x0082, "WM_NCDESTROY"},
    {0x0083, "WM_NCCALCSIZE"},
    {0x0084, "WM_NCHITTEST"},
    {0x0085, "WM_NCPAINT"},
    {0x0086, "WM_NCACTIVATE"},
    {0x0087, "WM_GETDLGCODE"},
    {0x0088, "WM_SYNCPAINT"},
    {0x00A0, "WM_NCMOUSEMOVE"},
    {0x00A1, "WM_NCLBUTTONDOWN"},
    {0x00A2, "WM_NCLBUTTONUP"},
    {0x00A4, "WM_NCRBUTTONDOWN"},
    {0x00A5, "WM_NCRBUTTONUP"},
    {0x0100, "WM_KEYDOWN"},
    {0x0101, "WM_KEYUP"},
    {0x0102, "WM_CHAR"},
    {0x0104, "WM_SYSKEYDOWN"},
    {0x0105, "WM_SYSKEYUP"},
    {0x0106, "WM_SYSCHAR"},
    {0x0110, "WM_INITDIALOG"},
    {0x0111, "WM_COMMAND"},
    {0x0112, "WM_SYSCOMMAND"},
    {0x0113, "WM_TIMER"},
    {0x0116, "WM_INITMENU"},
    {0x0117, "WM_INITMENUPOPUP"},
    {0x011F, "WM_MENUSELECT"},
    {0x0121, "WM_ENTERIDLE"},
    {0x0127, "WM_CHANGEUISTATE"},
    {0x0128, "WM_UPDATEUISTATE"},
    {0x0129, "WM_QUERYUISTATE"},
    {0x0200, "WM_MOUSEMOVE"},
    {0x0201, "WM_LBUTTONDOWN"},
    {0x0202, "WM_LBUTTONUP"},
    {0x0203, "WM_LBUTTONDBLCLK"},
    {0x0204, "WM_RBUTTONDOWN"},
    {0x0205, "WM_RBUTTONUP"},
    {0x0206, "WM_RBUTTONDBLCLK"},
    {0x0207, "WM_MBUTTONDOWN"},
    {0x0208, "WM_MBUTTONUP"},
    {0x0209, "WM_MBUTTONDBLCLK"},
    {0x020A, "WM_MOUSEWHEEL"},
    {0x0211, "WM_ENTERMENULOOP"},
    {0x0212, "WM_EXITMENULOOP"},
    {0x0215, "WM_CAPTURECHANGED"},
    {0x0231, "WM_ENTERSIZEMOVE"},
    {0x0232, "WM_EXITSIZEMOVE"},
    {0x0233, "WM_DROPFILES"},
    {0x0281, "WM_IME_SETCONTEXT"},
    {0x0282, "WM_IME_NOTIFY"},
    {0x0285, "WM_IME_SELECT"},
    {0x02A1, "WM_MOUSEHOVER"},
    {0x02A2, "WM_NCMOUSELEAVE"},
    {0x02A3, "WM_MOUSELEAVE"},
    {0x030F, "WM_QUERYNEWPALETTE"},
    {0x0311, "WM_PALETTECHANGED"},
    {0x031F, "WM_DWMNCRENDERINGCHANGED"},
    {0x033F, "WM_GETTITLEBARINFOEX"},
};

// The bounds MessageName works with: from here up to 0x7FFF a message prints as WM_USER plus its
// offset, and from appFirst up to 0xBFFF as WM_APP plus its offset.
const UINT userFirst = 0x0400; // WM_USER
const UINT appFirst = 0x8000;  // WM_APP

std::string Hex(ULONG_PTR value)
{
    char text[32];
    std::snprintf(text, sizeof(text), "0x%lx", static_cast<unsigned long>(value));
    return text;
}

// A mouse message's lParam as the point it is; any other as a number.
std::string LParamText(UINT message, LPARAM lParam)
{
    // The range runs from WM_MOUSEMOVE to WM_MOUSEWHEEL. The non-client mouse messages, such as
    // 0x00A1, lie outside it and print their lParam as a number.
    if (message < 0x0200 || message > 0x020A)
        return Hex(static_cast<ULONG_PTR>(lParam));
    const DWORD value = static_cast<DWORD>(lParam);
    // Each word goes through short because a point left of or above the origin is negative: a low
    // word of 0xFFFB prints as -5, not 65531.
    return "(" + std::to_string(static_cast<short>(LOWORD(value))) + ", " +
           std::to_string(static_cast<short>(HIWORD(value))) + ")";
}

std::string HowText(unsigned how)
{
    // A row that names neither way leaves this empty, and the first flag below then goes in
    // without a leading bar.
    std::string text = (how & posted) ? "posted" : (how & sent) ? "sent" : "";
    for (const auto& flag :
         {std::make_pair(wparam, "wparam"), std::make_pair(lparam, "lparam"), std::make_pair(optional, "optional")})
        if (how & flag.first)
            text += (text.empty() ? "" : "|") + std::string(flag.second);
    return text;
}

std::string RowText(const ExpectedMessage& row)
{
    std::string text = "{" + MessageName(row.message) + ", " + HowText(row.flags);
    // wParam is printed for a row that compares lParam alone too, so that lParam stays the fourth
    // field, as in the received rows. What a row doesn't compare after that is left out.
    if (row.flags & (wparam | lparam))
        text += ", " + Hex(row.wParam);
    if (row.flags & lparam)
        text += ", " + LParamText(row.message, row.lParam);
    return text + "}";
}

std::string RowText(const Received& row)
{
    return "{" + MessageName(row.message) + ", " + HowText(row.how) + ", " + Hex(row.wParam) + ", " +
           LParamText(row.message, row.lParam) + "}";
}

// A flag that is clear in the row leaves its field open: {WM_SIZE, sent | wparam, SIZE_RESTORED}
// takes any lParam. With neither sent nor posted the row takes both ways; with both set it matches
// nothing, because a received message has just one. The window isn't compared, so callers choose
// it with MessageLog::Of.
bool Matches(const ExpectedMessage& expected, const Received& actual)
{
    const unsigned way = sent | posted;
    return expected.message == actual.message && (!(expected.flags & way) || (expected.flags & way) == actual.how) &&
           (!(expected.flags & wparam) || expected.wParam == actual.wParam) &&
           (!(expected.flags & lparam) || expected.lParam == actual.lParam);
}

// Serves both kinds of row through the RowText overloads. The numbers count from 0, as those in
// the failure's first line do.
template <typename Row>
void ListRows(std::ostream& out, const std::vector<Row>& rows)
{
    if (rows.empty())
        out << "    (none)\n";
    for (size_t index = 0; index < rows.size(); ++index)
        out << "    " << index << ": " << RowText(rows[index]) << "\n";
}

} // namespace

void MessageLog::Record(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    unsigned how = sent;
    // The first call into a procedure during DispatchMessageA is the
    // dispatched message itself; whatever comes after it was sent from there.
    if (dispatching) {
        // All four fields have to agree, because the first call recorded need not be the
        // dispatched message: a WM_TIMER with a timer procedure goes to that procedure, and what
        // is recorded next may be something it sends.
        if (dispatching->hwnd == window && dispatching->message == message && dispatching->wParam == wParam &&
            dispatching->lParam == lParam)
            how = posted;
        // Forgotten after one call, match or not. A handler that sends its own window the same
        // message with the same parameters is thus recorded as sent.
        dispatching = nullptr;
    }
    entries.push_back(Received{window, message, wParam, lParam, how});
}

LRESULT MessageLog::Dispatch(const MSG& msg)
{
    // Kept because a handler may run a loop that calls Dispatch again before the outer call has
    // returned.
    const MSG* outer = dispatching;
    dispatching = &msg;
    LRESULT result = DispatchMessageA(&msg);
    // Needed even without nesting: when no recording procedure was called, as for a thread timer,
    // Record hasn't cleared the pointer, and it would go on pointing at the caller's MSG.
    dispatching = outer;
    return result;
}

void MessageLog::Taken(const MSG& msg)
{
    // Recorded here as posted, without a look at `dispatching`. A message that is also dispatched
    // to a recording window would stand in the log twice.
    entries.push_back(Received{msg.hwnd, msg.message, msg.wParam, msg.lParam, posted});
}

// Returns copies, which a later Record or Clear doesn't change, unlike the reference from All. The
// handle is only compared, so the messages of a destroyed window can still be asked for.
std::vector<Received> MessageLog::Of(HWND window, const std::vector<UINT>& ignored) const
{
    std::vector<Received> messages;
    for (const Received& entry : entries)
        if (entry.window == window && std::find(ignored.begin(), ignored.end(), entry.message) == ignored.end())
            messages.push_back(entry);
    return messages;
}

// Counts over the windows of the whole log, not one of them.
int MessageLog::Count(UINT message) const
{
    return static_cast<int>(std::count_if(entries.begin(), entries.end(),
                                          [message](const Received& entry) { return entry.message == message; }));
}

std::string MessageName(UINT message)
{
    for (const auto& entry : messageNames)
        if (entry.message == message)
            return entry.name;
    // 0x8002 gives WM_APP+2. From 0xC000 on lie the numbers that RegisterWindowMessage hands out
    // at run time, so no offset would mean anything there and they print as plain numbers.
    if (message >= appFirst && message < 0xC000)
        return message == appFirst ? "WM_APP" : "WM_APP+" + std::to_string(message - appFirst);
    if (message >= userFirst && message < appFirst)
        return message == userFirst ? "WM_USER" : "WM_USER+" + std::to_string(message - userFirst);
    char text[16];
    std::snprintf(text, sizeof(text), "0x%04x", message);
    return text;
}

::testing::AssertionResult IsSequence(const char* expectedText, const char* actualText, const MessageSequence& expected,
                                      const std::vector<Received>& actual)
{
    // `row` walks the expected rows and `at` the received messages; both move on together at a
    // match, and `row` alone over an optional row that doesn't match. For expected A, optional B,
    // C and received A, C, the walk passes B and ends with both at their ends.
    size_t row = 0;
    size_t at = 0;
    while (at < actual.size()) {
        // An optional row that matches is used up at once and never reconsidered. An optional A
        // ahead of a required A would take the only A received and leave the required row unmet,
        // so the optional one has to stand second.
        while (row < expected.size() && !Matches(expected[row], actual[at]) && (expected[row].flags & optional))
            ++row;
        // The end is tested first, since the loop above may have run past the last row and
        // expected[row] would then be out of range.
        if (row == expected.size() || !Matches(expected[row], actual[at]))
            break;
        ++row;
        ++at;
    }
    // Optional rows at the end have no message left to be compared with and are passed here:
    // expected A, optional B with only A received succeeds.
    while (at == actual.size() && row < expected.size() && (expected[row].flags & optional))
        ++row;
    if (at == actual.size() && row == expected.size())
        return ::testing::AssertionSuccess();

    std::ostringstream out;
    out << actualText << " is not the sequence " << expectedText << ": ";
    // Both left over means two rows that differ, and only received messages left means too many
    // came. In the last case a required row is left, because the success return above has taken
    // the case where nothing is.
    if (at < actual.size() && row < expected.size())
        out << "received " << at << " is " << RowText(actual[at]) << ", expected " << RowText(expected[row]);
    else if (at < actual.size())
        out << "received " << at << ", " << RowText(actual[at]) << ", is more than expected";
    else
        out << "expected " << RowText(expected[row]) << " did not come";
    out << "\n  expected:\n";
    ListRows(out, expected);
    out << "  received:\n";
    ListRows(out, actual);
    return ::testing::AssertionFailure() << out.str();
}
