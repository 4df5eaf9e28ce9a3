// xdnd_drop: drops files on an X window the way a file manager does, as an
// XDND source (protocol version 5) offering text/uri-list: XdndEnter,
// XdndPosition, then XdndDrop once the target accepts, the file URLs on its
// selection request, until XdndFinished. A test tool: no pointer is needed.
//
//   xdnd_drop WINDOW X Y FILE...   X, Y in the window's coordinates
//
// Exit codes: 0 dropped and taken, 1 refused by the target, 2 failure
// (usage, no XDND target, no answer within 10 seconds).
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <sys/select.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

const int xdndVersion = 5;
const auto answerTime = std::chrono::seconds(10);

struct Atoms {
    Atom aware, selection, enter, position, status, leave, drop, finished, actionCopy, uriList, targets;

    explicit Atoms(Display* display)
    {
        aware = XInternAtom(display, "XdndAware", False);
        selection = XInternAtom(display, "XdndSelection", False);
        enter = XInternAtom(display, "XdndEnter", False);
        position = XInternAtom(display, "XdndPosition", False);
        status = XInternAtom(display, "XdndStatus", False);
        leave = XInternAtom(display, "XdndLeave", False);
        drop = XInternAtom(display, "XdndDrop", False);
        finished = XInternAtom(display, "XdndFinished", False);
        actionCopy = XInternAtom(display, "XdndActionCopy", False);
        uriList = XInternAtom(display, "text/uri-list", False);
        targets = XInternAtom(display, "TARGETS", False);
    }
};

// A file URL: the path's bytes, with all but unreserved characters and '/'
// percent-encoded.
std::string FileUrl(const std::string& path)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string url = "file://";
    for (unsigned char c : path) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || std::strchr("-._~/", c)) {
            url += static_cast<char>(c);
        } else {
            url += '%';
            url += hex[c >> 4];
            url += hex[c & 15];
        }
    }
    return url;
}

// The XDND version the window announces, or 0.
long AwareVersion(Display* display, Window window, const Atoms& atoms)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    long version = 0;
    if (XGetWindowProperty(display, window, atoms.aware, 0, 1, False, XA_ATOM, &type, &format, &count, &after, &data) ==
            Success &&
        type == XA_ATOM && format == 32 && count == 1)
        version = static_cast<long>(*reinterpret_cast<Atom*>(data));
    if (data)
        XFree(data);
    return version;
}

void SendClientMessage(Display* display, Window target, Atom type, const long (&data)[5])
{
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.display = display;
    event.xclient.window = target;
    event.xclient.message_type = type;
    event.xclient.format = 32;
    for (int i = 0; i < 5; ++i)
        event.xclient.data.l[i] = data[i];
    XSendEvent(display, target, False, NoEventMask, &event);
    XFlush(display);
}

// The next event, or false when none comes before the deadline.
bool NextEvent(Display* display, std::chrono::steady_clock::time_point deadline, XEvent& event)
{
    while (!XPending(display)) {
        auto left = std::chrono::duration_cast<std::chrono::microseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        int connection = ConnectionNumber(display);
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(connection, &readable);
        timeval timeout = {static_cast<time_t>(left.count() / 1000000),
                           static_cast<suseconds_t>(left.count() % 1000000)};
        select(connection + 1, &readable, nullptr, nullptr, &timeout);
    }
    XNextEvent(display, &event);
    return true;
}

// A server timestamp: the time of a property change on our own window.
Time ServerTime(Display* display, Window source)
{
    Atom stamp = XInternAtom(display, "XDND_DROP_TIMESTAMP", False);
    XChangeProperty(display, source, stamp, XA_STRING, 8, PropModeAppend, nullptr, 0);
    XEvent event;
    auto deadline = std::chrono::steady_clock::now() + answerTime;
    while (NextEvent(display, deadline, event))
        if (event.type == PropertyNotify && event.xproperty.window == source)
            return event.xproperty.time;
    return CurrentTime;
}

void AnswerSelectionRequest(Display* display, const XSelectionRequestEvent& request, const Atoms& atoms,
                            const std::string& uriList)
{
    XEvent reply = {};
    reply.xselection.type = SelectionNotify;
    reply.xselection.display = display;
    reply.xselection.requestor = request.requestor;
    reply.xselection.selection = request.selection;
    reply.xselection.target = request.target;
    reply.xselection.time = request.time;
    Atom property = request.property != None ? request.property : request.target;
    reply.xselection.property = property;
    if (request.target == atoms.uriList) {
        XChangeProperty(display, request.requestor, property, atoms.uriList, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(uriList.data()), static_cast<int>(uriList.size()));
    } else if (request.target == atoms.targets) {
        Atom offered[] = {atoms.targets, atoms.uriList};
        XChangeProperty(display, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(offered), 2);
    } else {
        reply.xselection.property = None;
    }
    XSendEvent(display, request.requestor, False, NoEventMask, &reply);
    XFlush(display);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 5) {
        std::fprintf(stderr, "usage: xdnd_drop WINDOW X Y FILE...\n");
        return 2;
    }
    Window target = static_cast<Window>(std::strtoul(argv[1], nullptr, 0));
    int x = std::atoi(argv[2]);
    int y = std::atoi(argv[3]);
    std::string uriList;
    for (int i = 4; i < argc; ++i)
        uriList += FileUrl(argv[i]) + "\r\n";

    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "xdnd_drop: cannot open the display\n");
        return 2;
    }
    Atoms atoms(display);
    long version = AwareVersion(display, target, atoms);
    if (version < 3) {
        std::fprintf(stderr, "xdnd_drop: window %s takes no XDND drops\n", argv[1]);
        return 2;
    }
    version = version < xdndVersion ? version : xdndVersion;

    Window root = DefaultRootWindow(display);
    Window source = XCreateSimpleWindow(display, root, -10, -10, 1, 1, 0, 0, 0);
    XSelectInput(display, source, PropertyChangeMask);
    Time time = ServerTime(display, source);
    XSetSelectionOwner(display, atoms.selection, source, time);

    int rootX = 0, rootY = 0;
    Window child = None;
    XTranslateCoordinates(display, target, root, x, y, &rootX, &rootY, &child);
    const long sourceId = static_cast<long>(source);
    SendClientMessage(display, target, atoms.enter, {sourceId, version << 24, static_cast<long>(atoms.uriList), 0, 0});
    SendClientMessage(display, target, atoms.position,
                      {sourceId, 0, (static_cast<long>(rootX) << 16) | (rootY & 0xFFFF), static_cast<long>(time),
                       static_cast<long>(atoms.actionCopy)});

    auto deadline = std::chrono::steady_clock::now() + answerTime;
    bool dropped = false;
    XEvent event;
    while (NextEvent(display, deadline, event)) {
        if (event.type == SelectionRequest && event.xselectionrequest.selection == atoms.selection) {
            AnswerSelectionRequest(display, event.xselectionrequest, atoms, uriList);
            continue;
        }
        if (event.type != ClientMessage)
            continue;
        const XClientMessageEvent& message = event.xclient;
        if (message.message_type == atoms.status && !dropped) {
            if (!(message.data.l[1] & 1)) {
                SendClientMessage(display, target, atoms.leave, {sourceId, 0, 0, 0, 0});
                std::printf("refused\n");
                XCloseDisplay(display);
                return 1;
            }
            SendClientMessage(display, target, atoms.drop, {sourceId, 0, static_cast<long>(time), 0, 0});
            dropped = true;
        } else if (message.message_type == atoms.finished && dropped) {
            bool taken = version < 5 || (message.data.l[1] & 1);
            std::printf("%s\n", taken ? "dropped" : "not taken");
            XCloseDisplay(display);
            return taken ? 0 : 1;
        }
    }
    std::fprintf(stderr, "xdnd_drop: no answer from window %s\n", argv[1]);
    XCloseDisplay(display);
    return 2;
}
