#pragma once

class QWidget;

// Tells an X11 window manager that the window cannot be resized: Qt's own
// hints offer resizing and resize handles for every window with a title, even
// one whose size is fixed. The rest of Qt's hints stays as it is. Creates the
// native window; call it before the window is shown. On Windows the window
// gets a fixed single frame without a sizing border. Does nothing on other
// platforms.
void declareFixedFrame(QWidget& window);
