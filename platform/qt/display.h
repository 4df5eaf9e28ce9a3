// The display Qt shows the windows on, checked before the QApplication is
// made: without one Qt aborts, so the layer ends the program with a line
// that says why instead.
#pragma once

namespace platform {

// Returns when a window can be shown (or Qt is asked for a platform without
// a window system); otherwise prints "<program>: no display to show the
// window on (<reason>)" to stderr and exits with 1.
void RequireDisplay();

} // namespace platform
