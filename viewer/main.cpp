// md2stage's one application object. Until the viewer lands it is a frame
// that clears the window.
#include <GL/gl.h>

#include "app/App.h"

namespace {

class ClearApp : public App {
public:
    void Render() override { glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT); }
    void Shutdown() override {}
    int Init() override { return 1; }
};

ClearApp application;

} // namespace
