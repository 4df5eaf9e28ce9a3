// A top-level window whose native window the window system destroyed (another
// client closed it) is destroyed as DestroyWindow does it: WM_DESTROY goes to
// its procedure and its handle dies, so the program ends as if it had closed
// the window itself.
#pragma once

class QApplication;

namespace platform {

void WatchWindowLoss(QApplication* application);

} // namespace platform
