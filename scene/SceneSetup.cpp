// The stage's once-per-context OpenGL state.
#include "scene/SceneSetup.h"

#include <windows.h>

#include <GL/gl.h>

const float sceneLightPosition[4] = {3.0f, 4.0f, 2.0f, 0.0f};

void SetSceneMaterial()
{
    const GLfloat specular[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    glMaterialfv(GL_FRONT, GL_SPECULAR, specular);
    glMaterialf(GL_FRONT, GL_SHININESS, 128.0f);
}

void SetSceneLights(const float lightPosition[4])
{
    glEnable(GL_LIGHT0);
    glLightfv(GL_LIGHT0, GL_POSITION, lightPosition);

    const GLfloat backLightPosition[4] = {-4.0f, 1.0f, -4.0f, 0.0f};
    const GLfloat backLightDiffuse[4] = {2.0f, 1.5f, 1.0f, 1.0f};
    glLightfv(GL_LIGHT1, GL_POSITION, backLightPosition);
    glLightfv(GL_LIGHT1, GL_DIFFUSE, backLightDiffuse);
    glEnable(GL_LIGHT1);
}

void SetSceneFogParameters()
{
    glFogf(GL_FOG_DENSITY, 0.15f);
    const GLfloat fogColour[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    glFogfv(GL_FOG_COLOR, fogColour);
}
