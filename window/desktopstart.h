#pragma once

// The choices made before the application object exists that depend on the
// desktop the program runs on. On Linux: an X11 client under Xwayland unless
// the user asks otherwise, and no session bus started for the toolkit. Other
// systems need none of them.
void prepareForTheDesktop();
