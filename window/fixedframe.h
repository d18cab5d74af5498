#pragma once

class QWidget;

// Tells an X11 window manager that the window may only be moved and closed,
// in a title bar with its system menu and a thin border: Qt's own hints offer
// resizing and resize handles for every titled window, even a fixed-size one.
// Creates the native window; call it before the window is shown. Does nothing
// on other platforms.
void declareFixedFrame(QWidget& window);
