#pragma once
// The one place that decides which of the player's windows lies above which: the player's
// own windows (dialogs, pickers, the browser) above the panel, the panel above the video
// window, and the video window directly under the panel. A window manager keeps a window
// above another only when it is a dialog transient for it, so every top-level window of the
// program that has no owner of its own becomes a dialog of the panel when it is shown.
// It decides again whenever something it depends on changes: a window of the player is shown
// or hidden, the video window is shown, moved, resized or brought forward, the panel is shown,
// restored or made anew (staying on top or not re-creates its native window, and a shown
// dialog would keep naming the old one as its owner).
// The panel itself is never raised over the player's windows: the video window is put under
// it instead, so a video made as large as the screen leaves the panel's keys within reach.

#include <QObject>

class QWidget;

class WindowsAbovePlayer : public QObject
{
    Q_OBJECT
public:
    // Watches the whole application's windows for the player's panel.
    explicit WindowsAbovePlayer(QWidget& player);
    ~WindowsAbovePlayer() override;

    // Another start asked the player to come forward: the panel is brought back whatever
    // became of it (minimised, or withdrawn by the window manager), raised and activated, with
    // the player's windows over it.
    void comeForward();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static bool isVideoWindow(const QWidget& window);
    bool opensOverThePlayer(const QWidget& window) const;
    void keepAbove(QWidget& window) const;
    // Once the window system has the window that changed: the stack decided again.
    void restackLater();
    void restack();

    QWidget& m_player;
    bool m_restackQueued = false;
};
