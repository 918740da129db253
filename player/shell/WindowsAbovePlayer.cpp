#include "WindowsAbovePlayer.h"

#include "FrmPlay.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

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

void WindowsAbovePlayer::bringPlayerUpLater()
{
    if (m_bringUpQueued) return;
    m_bringUpQueued = true;
    QTimer::singleShot(0, this, [this] {
        m_bringUpQueued = false;
        bringPlayerUp();
    });
}

void WindowsAbovePlayer::bringPlayerUp()
{
    if (!m_player.isVisible()) return;
    m_player.raise();
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && opensOverThePlayer(*top)) top->raise();
}

bool WindowsAbovePlayer::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    const bool shown = type == QEvent::Show;
    if (!(shown || type == QEvent::Resize || type == QEvent::Move || type == QEvent::WindowActivate)
        || !watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    if (isVideoWindow(*widget)) {
        // Shown (mapped after this event), made as large as the screen, or brought forward by a click.
        bringPlayerUpLater();
        return false;
    }
    // The show event comes before the native window is mapped: the window manager learns of
    // the owner with the window itself.
    if (!shown) return false;
    if (widget == &m_player) {
        // The panel's window was made anew: the windows shown over it are linked again and
        // brought up again.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible() && opensOverThePlayer(*top)) {
                keepAbove(*top);
                top->raise();
            }
    } else if (opensOverThePlayer(*widget)) {
        keepAbove(*widget);
    }
    return false;
}
