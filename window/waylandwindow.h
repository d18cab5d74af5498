#pragma once

class QWidget;

// What a native Wayland session needs of the program's one fixed-size window;
// does nothing on other platforms.
//
// There the compositor decides the maximised, full-screen and minimised
// states, and Qt's own title bar offers Minimise and Maximise whatever the
// window's flags say. The window keeps its size: a maximised or full-screen
// size is taken for as long as the compositor holds the window to it, and the
// window then asks back for its normal state; other resizes are undone at
// once; a minimised window is shown again.
//
// And once the window has closed, the program ends even when Qt's Wayland
// client hangs in closing its connection.
void adaptToWayland(QWidget* window);
