// A hidden window with an OpenGL rendering context, made through the Win32
// calls alone, so the same GL tests run on our layer and on real Win32.
#pragma once

#include <windows.h>

#include <GL/gl.h>

#include <gtest/gtest.h>

#include <vector>

#include "offscreen/HiddenGLWindow.h"

namespace testsupport {

// Fixture: one hidden window per test suite, its context current in every test.
class GLContextTest : public ::testing::Test {
public:
    static void SetUpTestSuite();
    static void TearDownTestSuite();

protected:
    void SetUp() override;

    static offscreen::HiddenGLWindow* glWindow;
};

// The primitives OpenGL's feedback mode reports for what draw() sends, as
// vertices of window x, y, z, colour and texture coordinates.
struct FeedbackVertex {
    float x, y, z;
    float texS, texT;
};
struct FeedbackPolygon {
    std::vector<FeedbackVertex> vertices;
};
template <typename Draw>
std::vector<FeedbackPolygon> CaptureFeedback(Draw draw);

std::vector<FeedbackPolygon> ParseFeedback(const std::vector<GLfloat>& buffer, GLint count);

template <typename Draw>
std::vector<FeedbackPolygon> CaptureFeedback(Draw draw)
{
    std::vector<GLfloat> buffer(1 << 20);
    glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D_COLOR_TEXTURE, buffer.data());
    glRenderMode(GL_FEEDBACK);
    draw();
    const GLint count = glRenderMode(GL_RENDER);
    return ParseFeedback(buffer, count);
}

} // namespace testsupport
