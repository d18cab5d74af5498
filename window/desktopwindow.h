#pragma once

class QWidget;

// What the desktops need of the program's one fixed-size window, on every
// platform; call it once the window has its place, size and controls.
//
// The window keeps its fixed size (its minimum and maximum), in its normal
// state, at its place: not every desktop honours a fixed size. Some X11
// window managers (IceWM, Fluxbox) resize the window on a request from a
// pager or script and make it full screen on their own keys, others (KWin,
// xfwm4) obey a script's full-screen request; on native Wayland the
// compositor decides the maximised and full-screen states, and Qt's own
// title bar offers Minimise and Maximise whatever the window's size says. A
// maximised or full-screen window asks back for its normal state (on
// Wayland a maximised one is mapped anew); a size of its own the desktop
// gave the window is undone, and the window goes back to the place it had
// at its size. The user may still move it.
//
// On native Wayland a minimised window is also shown again, and once the
// window has closed, the program ends even when Qt's Wayland client hangs in
// closing its connection.
void adaptToDesktop(QWidget* window);
