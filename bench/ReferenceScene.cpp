/*
 * Fixed-function OpenGL that draws one lit, outlined sphere. InitState and Resize leave their
 * settings in the current context and Draw relies on them, so all three need the same context
 * current, and Resize must have set the projection before the first Draw.
 */
#include "ReferenceScene.h"

#include <GL/gl.h>
#include <GL/glu.h>

void ReferenceScene::InitState()
{
    const GLfloat ambient[] = {0.7f, 0.7f, 0.7f, 1.0f};
    const GLfloat diffuse[] = {0.8f, 0.8f, 0.8f, 1.0f};
    const GLfloat specular[] = {1.0f, 1.0f, 1.0f, 1.0f};
    glPolygonMode(GL_FRONT, GL_LINE);
    glPolygonMode(GL_BACK, GL_LINE);
    glShadeModel(GL_FLAT);
    glEnable(GL_NORMALIZE);
    glClearDepth(1.0);
    glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
    glLightfv(GL_LIGHT0, GL_SPECULAR, specular);
    glLightModelf(GL_LIGHT_MODEL_TWO_SIDE, 1.0f);
    glEnable(GL_LIGHT0);
    glEnable(GL_LIGHTING);
}

void ReferenceScene::Resize(int width, int height)
{
    // A zero height would divide by zero, so the width alone stands in; 400 by 200 gives 2.0.
    const double aspect = height == 0 ? double(width) : double(width) / double(height);
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45.0, aspect, 1.0, 15.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDrawBuffer(GL_BACK);
    glEnable(GL_DEPTH_TEST);
}

void ReferenceScene::Draw(float angleY)
{
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glPushMatrix();
    // The unit sphere's centre lies 5 ahead of the eye, so it spans depths 4 to 6, within the 1 to
    // 15 of the projection.
    glTranslated(0.0, 0.0, -5.0);
    glRotatef(0.0f, 1.0f, 0.0f, 0.0f);
    glRotatef(angleY, 0.0f, 1.0f, 0.0f);
    glScalef(1.0f, 1.0f, 1.0f);
    glColor3ub(255, 255, 255);
    GLUquadric* quadric = gluNewQuadric();
    if (quadric) {
        gluQuadricDrawStyle(quadric, GLU_FILL);
        gluQuadricNormals(quadric, GLU_SMOOTH);
        gluSphere(quadric, 1.0, 16, 16);
        gluDeleteQuadric(quadric);
    }
    glPopMatrix();
}
