#include "X11Hints.h"

#include "X11Runtime.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <functional>
#include <optional>

namespace X11Hints {

namespace {

using Window = unsigned long;
using Atom = unsigned long;

// Xlib's structures, laid out as its headers have them.
struct WmHints
{
    long flags;
    int input;
    int initialState;
    unsigned long iconPixmap;
    Window iconWindow;
    int iconX, iconY;
    unsigned long iconMask;
    Window windowGroup;
};
struct ClientMessage
{
    int type;
    unsigned long serial;
    int sendEvent;
    Display *display;
    Window window;
    Atom messageType;
    int format;
    long data[5];
};
struct WindowChanges
{
    int x, y, width, height, borderWidth;
    Window sibling;
    int stackMode;
};

constexpr long StateHint = 1L << 1;
constexpr int NormalState = 1, IconicState = 3;
constexpr int Below = 1;
constexpr unsigned int CWSibling = 1u << 5, CWStackMode = 1u << 6;

template <typename F>
F x11(const char *name)
{
    return reinterpret_cast<F>(X11Runtime::function(name));
}

Atom atom(Display *display, const char *name)
{
    using InternAtom = Atom (*)(Display *, const char *, int);
    static const auto intern = x11<InternAtom>("XInternAtom");
    return intern ? intern(display, name, 0) : 0;
}

// The native window of a widget that has one; 0 otherwise.
Window nativeOf(QWidget &widget)
{
    const QWindow *handle = widget.windowHandle();
    return handle && handle->handle() ? Window(handle->winId()) : 0;
}

// The first 32-bit item of a window's property of the given type (Xlib hands them as longs);
// nullopt when the window has no such property.
std::optional<long> firstItem(Display *display, Window window, const char *property, Atom type)
{
    using GetProperty = int (*)(Display *, Window, Atom, long, long, int, Atom, Atom *, int *, unsigned long *,
                                unsigned long *, unsigned char **);
    using Free = int (*)(void *);
    static const auto get = x11<GetProperty>("XGetWindowProperty");
    static const auto release = x11<Free>("XFree");
    if (!get || !release)
        return std::nullopt;
    Atom actualType = 0;
    int format = 0;
    unsigned long count = 0, left = 0;
    unsigned char *data = nullptr;
    std::optional<long> value;
    if (get(display, window, atom(display, property), 0, 1, 0, type, &actualType, &format, &count, &left, &data) == 0
        && data && count >= 1 && format == 32)
        value = *reinterpret_cast<long *>(data);
    if (data)
        release(data);
    return value;
}

// Whether a window manager says it manages the screen (_NET_SUPPORTING_WM_CHECK on the root).
bool windowManagerRuns(Display *display, Window root)
{
    constexpr Atom WindowType = 33;  // XA_WINDOW
    return firstItem(display, root, "_NET_SUPPORTING_WM_CHECK", WindowType).has_value();
}

// The window manager's WM_STATE of a window: NormalState, IconicState, or 0 when it has none.
long wmState(Display *display, Window window)
{
    return firstItem(display, window, "WM_STATE", atom(display, "WM_STATE")).value_or(0);
}

// Whether the window manager is done withdrawing a window: it took the window's WM_STATE away
// and gave the window back to the root (a reparenting one lets go of its frame after the state).
bool letGo(Display *display, Window window)
{
    using QueryTree = int (*)(Display *, Window, Window *, Window *, Window **, unsigned int *);
    using Free = int (*)(void *);
    static const auto query = x11<QueryTree>("XQueryTree");
    static const auto release = x11<Free>("XFree");
    if (wmState(display, window) != 0)
        return false;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (!query || !release || !query(display, window, &root, &parent, &children, &count))
        return true;
    if (children)
        release(children);
    return parent == root;
}

}  // namespace

namespace {
// Lets events run until done() holds, the window's visibility is no longer visible, or a
// window manager's time to answer has passed.
void waitFor(QWidget &window, bool visible, const std::function<bool()> &done)
{
    constexpr int Limit = 2000, Look = 10;  // a window manager answers within milliseconds
    QEventLoop loop;
    QTimer look;
    QElapsedTimer waited;
    waited.start();
    QObject::connect(&look, &QTimer::timeout, &loop, [&] {
        if (done() || waited.elapsed() > Limit || window.isVisible() != visible)
            loop.quit();
    });
    look.start(Look);
    loop.exec();
}
}  // namespace

void showManaged(QWidget &window)
{
    Display *display = X11Runtime::applicationDisplay();
    using Root = Window (*)(Display *);
    static const auto root = x11<Root>("XDefaultRootWindow");
    window.show();
    const Window id = nativeOf(window);
    if (!display || !id || !root || !windowManagerRuns(display, root(display)))
        return;
    waitFor(window, true, [&] { return wmState(display, id) != 0; });
    if (QWindow *native = window.windowHandle(); native && window.isVisible() && native->geometry() != window.geometry())
        native->setGeometry(window.geometry());
}

void withdraw(QWidget &window)
{
    Display *display = X11Runtime::applicationDisplay();
    const Window id = nativeOf(window);
    const bool managed = display && id && window.isVisible() && wmState(display, id) != 0;
    window.hide();
    if (managed)
        waitFor(window, false, [&] { return letGo(display, id); });
}

void startAs(QWidget &window, bool minimised)
{
    using GetHints = WmHints *(*)(Display *, Window);
    using SetHints = int (*)(Display *, Window, WmHints *);
    using Free = int (*)(void *);
    static const auto get = x11<GetHints>("XGetWMHints");
    static const auto set = x11<SetHints>("XSetWMHints");
    static const auto release = x11<Free>("XFree");
    Display *display = X11Runtime::applicationDisplay();
    const Window id = nativeOf(window);
    if (!display || !id || !get || !set || !release)
        return;
    WmHints *hints = get(display, id);
    WmHints renewed = hints ? *hints : WmHints{};
    if (hints)
        release(hints);
    const int wanted = minimised ? IconicState : NormalState;
    if ((renewed.flags & StateHint) && renewed.initialState == wanted)
        return;
    renewed.flags |= StateHint;
    renewed.initialState = wanted;
    set(display, id, &renewed);
}

void setOwner(QWidget &window, QWidget &owner)
{
    using SetTransient = int (*)(Display *, Window, Window);
    static const auto set = x11<SetTransient>("XSetTransientForHint");
    Display *display = X11Runtime::applicationDisplay();
    const Window id = nativeOf(window), ownerId = nativeOf(owner);
    if (display && id && ownerId && set)
        set(display, id, ownerId);
}

void putBelow(QWidget &window, QWidget &sibling)
{
    using Root = Window (*)(Display *);
    using SendEvent = int (*)(Display *, Window, int, long, void *);
    using Configure = int (*)(Display *, Window, unsigned int, WindowChanges *);
    using Flush = int (*)(Display *);
    static const auto root = x11<Root>("XDefaultRootWindow");
    static const auto send = x11<SendEvent>("XSendEvent");
    static const auto configure = x11<Configure>("XConfigureWindow");
    static const auto flush = x11<Flush>("XFlush");
    Display *display = X11Runtime::applicationDisplay();
    const Window id = nativeOf(window), siblingId = nativeOf(sibling);
    if (!display || !id || !siblingId || !root || !send || !configure || !flush)
        return;
    const Window screenRoot = root(display);
    const bool managed = windowManagerRuns(display, screenRoot);
    // A window manager keeps a window that stays on top above the others by itself, and
    // restacks only within one such layer.
    const auto onTop = [](const QWidget &w) { return w.windowFlags().testFlag(Qt::WindowStaysOnTopHint); };
    if (managed && onTop(window) != onTop(sibling))
        return;
    if (managed) {
        union {
            ClientMessage message;
            long whole[24];  // an event's full size
        } event{};
        constexpr int ClientMessageType = 33;
        constexpr long SubstructureNotify = 1L << 19, SubstructureRedirect = 1L << 20;
        event.message.type = ClientMessageType;
        event.message.window = id;
        event.message.messageType = atom(display, "_NET_RESTACK_WINDOW");
        event.message.format = 32;
        event.message.data[0] = 2;  // the program's own stacking, as a pager's
        event.message.data[1] = long(siblingId);
        event.message.data[2] = Below;
        send(display, screenRoot, 0, SubstructureNotify | SubstructureRedirect, &event);
    } else {
        WindowChanges changes{};
        changes.sibling = siblingId;
        changes.stackMode = Below;
        configure(display, id, CWSibling | CWStackMode, &changes);
    }
    flush(display);
}

}  // namespace X11Hints
