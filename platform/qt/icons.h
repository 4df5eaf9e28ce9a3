// Icons from the executable's icon groups, and the stock icons and cursors.
#pragma once

#include <windows.h>

#include <QIcon>
#include <QPixmap>

namespace platform {

// The icon (and small icon) as a Qt icon; a null icon for none.
QIcon IconOf(HICON icon, HICON smallIcon);
// The image of `icon` closest to `size` pixels square.
QPixmap IconPixmap(HICON icon, int size);

} // namespace platform
