// The hidden GL window of the GL tests, and the parser of feedback buffers.
#include "tests/support/GLContext.h"

namespace testsupport {
namespace {

const char kClassName[] = "OndoTestGLWindow";

LRESULT CALLBACK TestWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(window, message, wParam, lParam);
}

bool RegisterTestClass(HINSTANCE instance)
{
    static bool registered = false;
    if (registered)
        return true;
    WNDCLASSEXA windowClass = {};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = CS_OWNDC;
    windowClass.lpfnWndProc = TestWindowProc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = kClassName;
    registered = RegisterClassExA(&windowClass) != 0;
    return registered;
}

} // namespace

bool HiddenGLWindow::Create(int width, int height)
{
    HINSTANCE instance = GetModuleHandleA(nullptr);
    if (!RegisterTestClass(instance))
        return false;
    window = CreateWindowExA(0, kClassName, "GL test", WS_OVERLAPPEDWINDOW, 0, 0, width, height, nullptr, nullptr,
                             instance, nullptr);
    if (!window)
        return false;
    deviceContext = GetDC(window);
    PIXELFORMATDESCRIPTOR descriptor = {};
    descriptor.nSize = sizeof descriptor;
    descriptor.nVersion = 1;
    descriptor.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    descriptor.iPixelType = PFD_TYPE_RGBA;
    descriptor.cColorBits = 24;
    descriptor.cDepthBits = 24;
    descriptor.cStencilBits = 8;
    descriptor.iLayerType = PFD_MAIN_PLANE;
    const int format = ChoosePixelFormat(deviceContext, &descriptor);
    if (format == 0 || !SetPixelFormat(deviceContext, format, &descriptor))
        return false;
    renderContext = wglCreateContext(deviceContext);
    return renderContext != nullptr && MakeCurrent();
}

bool HiddenGLWindow::MakeCurrent() { return wglMakeCurrent(deviceContext, renderContext) != FALSE; }

void HiddenGLWindow::Destroy()
{
    if (renderContext) {
        wglMakeCurrent(nullptr, nullptr);
        wglDeleteContext(renderContext);
        renderContext = nullptr;
    }
    if (deviceContext) {
        ReleaseDC(window, deviceContext);
        deviceContext = nullptr;
    }
    if (window) {
        DestroyWindow(window);
        window = nullptr;
    }
}

HiddenGLWindow* GLContextTest::glWindow = nullptr;

void GLContextTest::SetUpTestSuite()
{
    glWindow = new HiddenGLWindow;
    if (!glWindow->Create(256, 256)) {
        delete glWindow;
        glWindow = nullptr;
    }
}

void GLContextTest::TearDownTestSuite()
{
    delete glWindow;
    glWindow = nullptr;
}

void GLContextTest::SetUp()
{
    ASSERT_NE(glWindow, nullptr) << "no OpenGL context could be created through Win32";
    ASSERT_TRUE(glWindow->MakeCurrent());
}

std::vector<FeedbackPolygon> ParseFeedback(const std::vector<GLfloat>& buffer, GLint count)
{
    // GL_3D_COLOR_TEXTURE: x, y, z, then 4 colour and 4 texture components.
    const int vertexFloats = 3 + 4 + 4;
    std::vector<FeedbackPolygon> polygons;
    GLint i = 0;
    while (i < count) {
        const GLint token = static_cast<GLint>(buffer[i++]);
        if (token == GL_POLYGON_TOKEN) {
            const GLint vertices = static_cast<GLint>(buffer[i++]);
            FeedbackPolygon polygon;
            for (GLint v = 0; v < vertices; ++v, i += vertexFloats) {
                const GLfloat* at = &buffer[i];
                polygon.vertices.push_back({at[0], at[1], at[2], at[7], at[8]});
            }
            polygons.push_back(polygon);
        } else if (token == GL_PASS_THROUGH_TOKEN) {
            i += 1;
        } else if (token == GL_POINT_TOKEN || token == GL_BITMAP_TOKEN || token == GL_DRAW_PIXEL_TOKEN ||
                   token == GL_COPY_PIXEL_TOKEN) {
            i += vertexFloats;
        } else if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN) {
            i += 2 * vertexFloats;
        } else {
            break;
        }
    }
    return polygons;
}

} // namespace testsupport
