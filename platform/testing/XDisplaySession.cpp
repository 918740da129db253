#include "XDisplaySession.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>

#include <dlfcn.h>
#include <unistd.h>

QString programBesideTests(const QString &name)
{
    return QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget().section(u'/', 0, -2) + u'/' + name;
}

void waitUntil(const std::function<bool()> &done, int timeoutMs, int pollMs)
{
    QElapsedTimer waited;
    waited.start();
    while (!done() && waited.elapsed() < timeoutMs)
        QThread::msleep(pollMs);
}

XDisplaySession::~XDisplaySession()
{
    stop();
}

QString XDisplaySession::start(DisplayNumbers numbers, QSize screen)
{
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    m_import = QStandardPaths::findExecutable(QStringLiteral("import"));
    if (xvfb.isEmpty() || m_import.isEmpty())
        return QStringLiteral("Xvfb or ImageMagick's import is not installed");
    for (int number = numbers.first + getpid() % 50; number < numbers.end && m_display.isEmpty(); ++number) {
        if (QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(number)))
            continue;
        const QString display = QStringLiteral(":%1").arg(number);
        if (tryDisplay(xvfb, display, screen))
            m_display = display;
    }
    return m_display.isEmpty() ? QStringLiteral("the virtual display did not start") : QString();
}

// A number another run took makes our server end at once, and the caller tries the next.
bool XDisplaySession::tryDisplay(const QString &xvfb, const QString &display, QSize screen)
{
    const QString geometry = QStringLiteral("%1x%2x24").arg(screen.width()).arg(screen.height());
    m_xvfb.start(xvfb, {display, QStringLiteral("-screen"), QStringLiteral("0"), geometry, QStringLiteral("-nolisten"),
                        QStringLiteral("tcp")});
    if (!m_xvfb.waitForStarted(5000))
        return false;
    const QString socket = QStringLiteral("/tmp/.X11-unix/X") + display.mid(1);
    QElapsedTimer waited;
    waited.start();
    bool ended = false;
    while (!QFileInfo::exists(socket) && waited.elapsed() < 10000 && !ended)
        ended = m_xvfb.waitForFinished(50);
    ended = ended || m_xvfb.waitForFinished(300);
    if (!ended && QFileInfo::exists(socket))
        return true;
    if (!ended) {
        m_xvfb.kill();
        m_xvfb.waitForFinished(3000);
    }
    return false;
}

QString XDisplaySession::runTestsOnDisplay(const QString &testProgram, const QString &gtestFilter,
                                           const QProcessEnvironment &extra, int timeoutMs) const
{
    QProcessEnvironment env = programEnvironment();
    env.insert(extra);
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(testProgram, {QStringLiteral("--gtest_filter=") + gtestFilter});
    const bool ended = child.waitForFinished(timeoutMs);
    const QString output = QString::fromLocal8Bit(child.readAll());
    const bool passed = ended && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0
                        && output.contains(QLatin1String("[  PASSED  ]")) && !output.contains(QLatin1String("SKIPPED"));
    return passed ? QString() : (ended ? output : QStringLiteral("the run did not end\n") + output);
}

QString XDisplaySession::startWindowManager()
{
    const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
    if (openbox.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("xprop")).isEmpty())
        return QStringLiteral("openbox or xprop is not installed");
    if (m_display.isEmpty())
        return QStringLiteral("the virtual display did not start");
    QProcessEnvironment env = programEnvironment();
    env.insert(QStringLiteral("HOME"), m_windowManagerHome.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_windowManagerHome.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), m_windowManagerHome.filePath(QStringLiteral("cache")));
    m_windowManager.setProcessEnvironment(env);
    m_windowManager.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_windowManager.setStandardOutputFile(QProcess::nullDevice());
    m_windowManager.start(openbox, {QStringLiteral("--sm-disable")});
    if (!m_windowManager.waitForStarted(EventWaitMs))
        return QStringLiteral("openbox did not start");
    // A window manager says it manages the screen by naming its check window on the root.
    QElapsedTimer waited;
    waited.start();
    while (!windowManagerAnnounced() && waited.elapsed() < EventWaitMs)
        if (m_windowManager.waitForFinished(50))
            return QStringLiteral("openbox ended at its start");
    return windowManagerAnnounced() ? QString() : QStringLiteral("openbox did not take the screen");
}

bool XDisplaySession::windowManagerAnnounced() const
{
    QProcess xprop;
    xprop.setProcessEnvironment(programEnvironment());
    xprop.start(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
    xprop.waitForFinished(EventWaitMs);
    return xprop.readAllStandardOutput().contains("window id #");
}

void XDisplaySession::stop()
{
    if (m_windowManager.state() != QProcess::NotRunning) {
        m_windowManager.terminate();
        if (!m_windowManager.waitForFinished(3000))
            m_windowManager.kill();
        m_windowManager.waitForFinished(3000);
    }
    if (m_xvfb.state() != QProcess::NotRunning) {
        m_xvfb.terminate();
        m_xvfb.waitForFinished(3000);
    }
}

QProcessEnvironment XDisplaySession::programEnvironment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_display);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // The display is a session without a message bus, and says so: Qt asks for the session
    // bus the first time a widget's text changes (for the accessibility bridge), and with no
    // address libdbus forks the program to run a bus launcher. Under the sanitizers that child
    // can hang for good before it runs the launcher (the sanitizer runtime has no fork guard
    // for its allocator), and the program waits on it before it has logged a line. An
    // address where nobody listens is refused at once.
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent/session-bus"));
    return env;
}

QImage XDisplaySession::screenshot(const QString &path) const
{
    QProcess import;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_display);
    import.setProcessEnvironment(env);
    import.start(m_import, {QStringLiteral("-window"), QStringLiteral("root"), path});
    import.waitForFinished(10000);
    return QImage(path);
}

XInput::XInput(const QByteArray &display)
{
    m_x11 = dlopen("libX11.so.6", RTLD_NOW);
    m_xtst = dlopen("libXtst.so.6", RTLD_NOW);
    if (!m_x11 || !m_xtst)
        return;
    m_openDisplay = reinterpret_cast<OpenDisplay>(dlsym(m_x11, "XOpenDisplay"));
    m_flush = reinterpret_cast<Flush>(dlsym(m_x11, "XFlush"));
    m_closeDisplay = reinterpret_cast<Flush>(dlsym(m_x11, "XCloseDisplay"));
    m_keycode = reinterpret_cast<Keycode>(dlsym(m_x11, "XKeysymToKeycode"));
    m_motion = reinterpret_cast<Motion>(dlsym(m_xtst, "XTestFakeMotionEvent"));
    m_button = reinterpret_cast<Button>(dlsym(m_xtst, "XTestFakeButtonEvent"));
    m_key = reinterpret_cast<Button>(dlsym(m_xtst, "XTestFakeKeyEvent"));
    m_moveWindow = reinterpret_cast<MoveWindow>(dlsym(m_x11, "XMoveWindow"));
    m_mapWindow = reinterpret_cast<MapWindow>(dlsym(m_x11, "XMapWindow"));
    m_unmapWindow = reinterpret_cast<MapWindow>(dlsym(m_x11, "XUnmapWindow"));
    m_internAtom = reinterpret_cast<InternAtom>(dlsym(m_x11, "XInternAtom"));
    m_rootWindow = reinterpret_cast<RootWindow>(dlsym(m_x11, "XDefaultRootWindow"));
    m_sendEvent = reinterpret_cast<SendEvent>(dlsym(m_x11, "XSendEvent"));
    m_queryPointer = reinterpret_cast<QueryPointer>(dlsym(m_x11, "XQueryPointer"));
    if (m_openDisplay && m_flush && m_closeDisplay && m_keycode && m_motion && m_button && m_key && m_moveWindow
        && m_mapWindow && m_unmapWindow && m_internAtom && m_rootWindow && m_sendEvent && m_queryPointer)
        m_display = m_openDisplay(display.constData());
}

XInput::~XInput()
{
    if (m_display)
        m_closeDisplay(m_display);
}

void XInput::click(int x, int y, unsigned int button)
{
    moveTo(x, y);
    press(button);
    release(button);
}

void XInput::tap(int x, int y)
{
    moveTo(x, y);
    m_button(m_display, 1, 1, 0);
    m_button(m_display, 1, 0, 0);
    m_flush(m_display);
    QThread::msleep(400);
}

void XInput::moveTo(int x, int y)
{
    m_motion(m_display, -1, x, y, 0);
    m_flush(m_display);
    QThread::msleep(150);
}

void XInput::press(unsigned int button)
{
    m_button(m_display, button, 1, 0);
    m_flush(m_display);
    QThread::msleep(50);
}

void XInput::release(unsigned int button)
{
    m_button(m_display, button, 0, 0);
    m_flush(m_display);
    QThread::msleep(400);
}

void XInput::drag(QPoint from, QPoint to)
{
    constexpr int Steps = 8;
    moveTo(from.x(), from.y());
    press(1);
    for (int step = 1; step <= Steps; ++step) {
        const QPoint at = from + (to - from) * step / Steps;
        QThread::msleep(40);
        m_motion(m_display, -1, at.x(), at.y(), 0);
        m_flush(m_display);
    }
    QThread::msleep(100);
    release(1);
}

void XInput::type(unsigned long keysym, unsigned long modifier)
{
    const unsigned int mod = modifier ? m_keycode(m_display, modifier) : 0;
    const unsigned int code = m_keycode(m_display, keysym);
    if (mod)
        m_key(m_display, mod, 1, 0);
    m_key(m_display, code, 1, 0);
    m_key(m_display, code, 0, 0);
    if (mod)
        m_key(m_display, mod, 0, 0);
    m_flush(m_display);
    QThread::msleep(200);
}

void XInput::typeQuickly(std::initializer_list<unsigned long> keysyms)
{
    for (const unsigned long keysym : keysyms) {
        const unsigned int code = m_keycode(m_display, keysym);
        m_key(m_display, code, 1, 0);
        m_key(m_display, code, 0, 0);
    }
    m_flush(m_display);
    QThread::msleep(200);
}

void XInput::moveWindow(unsigned long window, int x, int y)
{
    m_moveWindow(m_display, window, x, y);
    m_flush(m_display);
    QThread::msleep(150);
}

void XInput::restoreWindow(unsigned long window, bool windowManager)
{
    if (!windowManager) {
        m_mapWindow(m_display, window);
        m_flush(m_display);
        return;
    }
    // Xlib's client message event, laid out as its header has it, inside an event's full size.
    struct ClientMessage
    {
        int type;
        unsigned long serial;
        int sendEvent;
        void *display;
        unsigned long window;
        unsigned long messageType;
        int format;
        long data[5];
    };
    union {
        ClientMessage message;
        long whole[24];
    } event{};
    constexpr int ClientMessageType = 33;
    constexpr long SubstructureNotify = 1L << 19, SubstructureRedirect = 1L << 20;
    event.message.type = ClientMessageType;
    event.message.window = window;
    event.message.messageType = m_internAtom(m_display, "_NET_ACTIVE_WINDOW", 0);
    event.message.format = 32;
    event.message.data[0] = 2;  // asked by a pager, on the user's behalf
    m_sendEvent(m_display, m_rootWindow(m_display), 0, SubstructureNotify | SubstructureRedirect, &event);
    m_flush(m_display);
}

void XInput::unmapWindow(unsigned long window)
{
    m_unmapWindow(m_display, window);
    m_flush(m_display);
}

QList<unsigned long> XInput::windowsUnderPointer()
{
    QList<unsigned long> chain;
    unsigned long window = m_rootWindow(m_display);
    for (int depth = 0; depth < 16; ++depth) {
        unsigned long root = 0, child = 0;
        int rootX = 0, rootY = 0, x = 0, y = 0;
        unsigned int mask = 0;
        if (!m_queryPointer(m_display, window, &root, &child, &rootX, &rootY, &x, &y, &mask) || !child)
            break;
        chain << child;
        window = child;
    }
    return chain;
}
