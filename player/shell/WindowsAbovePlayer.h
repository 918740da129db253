#pragma once
// The windows the player opens over itself stay above it: the player's panel stays on top of
// other programs while a video CD plays, and a window manager keeps a window above another
// only when it is a dialog transient for it. Every top-level window of the program that has no
// owner of its own becomes a dialog of the panel when it is shown, and again when the
// panel's own window is made anew (staying on top or not re-creates it), so that no dialog or
// browser opens or stays under the panel.
// The video window is the one window the panel stays above: a video made as large as the
// screen must leave the panel's keys within reach.

#include <QObject>

class QWidget;

class WindowsAbovePlayer : public QObject
{
    Q_OBJECT
public:
    // Watches the whole application's windows for the player's panel.
    explicit WindowsAbovePlayer(QWidget& player);
    ~WindowsAbovePlayer() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static bool isVideoWindow(const QWidget& window);
    bool opensOverThePlayer(const QWidget& window) const;
    void keepAbove(QWidget& window) const;
    // Once the window system has the window that came up: the panel over it, its own windows over the panel.
    void bringPlayerUpLater();
    void bringPlayerUp();

    QWidget& m_player;
    bool m_bringUpQueued = false;
};
