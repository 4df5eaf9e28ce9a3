// The GL test fixture, and the parser of feedback buffers.
#include "tests/support/GLContext.h"

namespace testsupport {
offscreen::HiddenGLWindow* GLContextTest::glWindow = nullptr;

void GLContextTest::SetUpTestSuite()
{
    glWindow = new offscreen::HiddenGLWindow;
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
