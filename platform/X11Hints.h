#pragma once

// What a window manager reads of a top-level window that Qt leaves as it was: the state a
// window starts in when it is mapped, its owner, and its place in the stack. Nothing is done
// off X (offscreen, Wayland) or for a window that has no native window yet.

class QWidget;

namespace X11Hints {

// The state the window manager gives the window at its next map: minimised (iconic) or
// normal. Qt writes it only when the program changes the state, so a window the program
// minimised and the window manager restored would come back minimised from a hide and show.
void startAs(QWidget &window, bool minimised);

// Hides a top-level window and, when a window manager had it, returns once the window manager
// has let go of it (its WM_STATE taken away, the window back on the root), letting events run
// meanwhile. A window shown, moved or minimised again before that meets a window manager still
// busy withdrawing it: it may then be left unmapped, unmanaged or where the manager last had it.
void withdraw(QWidget &window);

// Shows a top-level window and, under a window manager, returns once the window manager has
// taken it on (its WM_STATE set), letting events run meanwhile. A window moved while hidden
// can then be left where Qt believes it elsewhere (the window system reported no move, the
// window being there already): Qt is told its place once more.
void showManaged(QWidget &window);

// Names owner as the window's owner (WM_TRANSIENT_FOR) at once. Qt writes it only when it maps
// the window, so a shown dialog would keep naming an owner whose native window was made anew.
void setOwner(QWidget &window, QWidget &owner);

// Puts window directly under sibling in the stack of top-level windows: asked of the window
// manager when one runs (windows it manages lie inside its frames), else done directly. A window
// manager keeps a window that stays on top above the others itself: between two windows of
// which only one stays on top nothing is asked.
void putBelow(QWidget &window, QWidget &sibling);

}  // namespace X11Hints
