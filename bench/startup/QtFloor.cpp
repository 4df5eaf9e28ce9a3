// The floor of the start-up benchmark: the least a Qt 6 program does to put
// one OpenGL frame in a window with a menu bar, as md2stage's window is made
// (a main window, a menu bar, an OpenGL QWindow as its client area, the
// layer's own surface format): it shows the window, waits until the window is
// on the screen (its first expose, where a Qt program draws its first frame),
// then clears and swaps once.
#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QMenuBar>
#include <QOpenGLContext>
#include <QWidget>
#include <QWindow>

#include <GL/gl.h>

#include "platform_surface_format.h"

int main(int argc, char** argv)
{
    QApplication application(argc, argv);

    const QSurfaceFormat format = platform::FixedSurfaceFormat();

    QMainWindow window;
    window.setWindowTitle("MD2");
    window.menuBar()->addMenu("&MD2");
    QWindow* surface = new QWindow;
    surface->setSurfaceType(QSurface::OpenGLSurface);
    surface->setFormat(format);
    window.setCentralWidget(QWidget::createWindowContainer(surface, &window));
    window.resize(350, 500);
    window.show();
    QElapsedTimer waited;
    waited.start();
    while (!surface->isExposed() && waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);

    QOpenGLContext context;
    context.setFormat(format);
    if (!context.create() || !context.makeCurrent(surface))
        return 1;
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    context.swapBuffers(surface);
    return 0;
}
