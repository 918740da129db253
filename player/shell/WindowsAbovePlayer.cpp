#include "WindowsAbovePlayer.h"

#include "FrmPlay.h"
#include "X11Hints.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>

WindowsAbovePlayer::WindowsAbovePlayer(QWidget& player) : QObject(&player), m_player(player)
{
    qApp->installEventFilter(this);
}

WindowsAbovePlayer::~WindowsAbovePlayer() { qApp->removeEventFilter(this); }

bool WindowsAbovePlayer::isVideoWindow(const QWidget& window) { return qobject_cast<const FrmPlay*>(&window); }

bool WindowsAbovePlayer::opensOverThePlayer(const QWidget& window) const
{
    if (&window == &m_player || isVideoWindow(window) || !window.isWindow()) return false;
    // Menus, tool tips and the like are stacked by Qt itself.
    const Qt::WindowType type = window.windowType();
    return type == Qt::Window || type == Qt::Dialog;
}

void WindowsAbovePlayer::keepAbove(QWidget& window) const
{
    QWindow* own = window.windowHandle();
    QWindow* panel = m_player.windowHandle();
    if (!own || !panel || own == panel) return;
    // A window owned by another of the program's windows keeps its owner.
    if (own->transientParent() && own->transientParent() != panel) return;
    own->setTransientParent(panel);
    // The windowing system keeps only dialogs above their owners: a plain window opened over
    // the panel (the browser, the capture settings) is one to it.
    if (own->type() == Qt::Window) own->setFlags((own->flags() & ~Qt::WindowType_Mask) | Qt::Dialog);
}

void WindowsAbovePlayer::comeForward()
{
    const QWindow* native = m_player.windowHandle();
    // Minimised, or unmapped behind the program's back (a window manager that withdrew it):
    // shown anew in the normal state, which a mere raise cannot do.
    if (m_player.isMinimized() || !native || !native->isExposed()) {
        X11Hints::withdraw(m_player);
        m_player.setWindowState(m_player.windowState() & ~Qt::WindowMinimized);
        X11Hints::startAs(m_player, false);
        X11Hints::showManaged(m_player);
    }
    m_player.raise();
    m_player.activateWindow();
    restackLater();
}

void WindowsAbovePlayer::restackLater()
{
    if (m_restackQueued) return;
    m_restackQueued = true;
    QTimer::singleShot(0, this, [this] {
        m_restackQueued = false;
        restack();
    });
}

namespace {
// How many owners stand between a window and the top: an owner is raised before its own windows.
// Counted up to a bound: two players in one process (as tests make them) may own each other.
int ownerDepth(const QWidget& window)
{
    constexpr int Deepest = 8;
    int depth = 0;
    for (const QWindow* owner = window.windowHandle(); owner && depth < Deepest && (owner = owner->transientParent());)
        ++depth;
    return depth;
}
}  // namespace

void WindowsAbovePlayer::restack()
{
    // A panel minimised without a window manager is still on the screen: it is stacked all the same.
    if (!m_player.isVisible()) return;
    QList<QWidget*> above;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible()) continue;
        if (isVideoWindow(*top)) {
            X11Hints::putBelow(*top, m_player);
        } else if (opensOverThePlayer(*top)) {
            keepAbove(*top);
            if (top->windowHandle() && top->windowHandle()->transientParent() == m_player.windowHandle())
                X11Hints::setOwner(*top, m_player);
            above << top;
        }
    }
    // Owners before their windows, and the window the user works in last of its rank.
    std::stable_sort(above.begin(), above.end(), [](const QWidget* a, const QWidget* b) {
        const int da = ownerDepth(*a), db = ownerDepth(*b);
        return da != db ? da < db : !a->isActiveWindow() && b->isActiveWindow();
    });
    for (QWidget* window : above) window->raise();
}

bool WindowsAbovePlayer::eventFilter(QObject* watched, QEvent* event)
{
    if (!watched->isWidgetType()) return false;
    auto* widget = static_cast<QWidget*>(watched);
    if (!widget->isWindow()) return false;
    switch (event->type()) {
    case QEvent::Show:
        // The show event comes before the native window is mapped: the window manager learns
        // of the owner with the window itself.
        if (opensOverThePlayer(*widget)) keepAbove(*widget);
        [[fallthrough]];
    case QEvent::Hide:
        if (widget == &m_player || isVideoWindow(*widget) || opensOverThePlayer(*widget)) restackLater();
        return false;
    case QEvent::WindowStateChange:
    case QEvent::WindowActivate:
        // The panel restored or brought forward (raised with it), the video window clicked.
        if (widget == &m_player || isVideoWindow(*widget)) restackLater();
        return false;
    case QEvent::Resize:
    case QEvent::Move:
        if (isVideoWindow(*widget)) restackLater();  // made as large as the screen
        return false;
    default:
        return false;
    }
}
