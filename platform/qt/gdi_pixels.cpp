// GetPixel: the colour a window shows on the screen, read back from the
// window system (what SwapBuffers presented, for an OpenGL window).
#include <windows.h>

#include <QImage>
#include <QPixmap>
#include <QScreen>

#include "client_area.h"
#include "device_contexts.h"
#include "window_object.h"
#include "window_widgets.h"

using namespace platform;

COLORREF WINAPI GetPixel(HDC dc, int x, int y)
{
    std::shared_ptr<Window> window = WindowOfDeviceContext(dc);
    if (!window || !window->surface || !window->surface->isExposed() || !window->surface->screen())
        return CLR_INVALID;
    RECT client = ClientRect(*window);
    if (x < 0 || y < 0 || x >= client.right || y >= client.bottom)
        return CLR_INVALID;
    QImage pixel = window->surface->screen()->grabWindow(window->surface->winId(), x, y, 1, 1).toImage();
    if (pixel.isNull())
        return CLR_INVALID;
    QRgb colour = pixel.pixel(0, 0);
    return RGB(qRed(colour), qGreen(colour), qBlue(colour));
}
