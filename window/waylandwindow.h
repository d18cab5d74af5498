#pragma once

class QWidget;

// Keeps a fixed-size top-level window at its size on a native Wayland
// session. There the compositor decides the maximised, full-screen and
// minimised states, and Qt's own title bar offers Minimise and Maximise
// whatever the window's flags say: a maximised or full-screen size is taken
// for as long as the compositor holds the window to it, and the window then
// asks back for its normal state; other resizes are undone at once; a
// minimised window is shown again. Does nothing on other platforms.
void keepFixedSizeOnWayland(QWidget* window);
