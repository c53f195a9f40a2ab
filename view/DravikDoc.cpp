#include "view/DravikDoc.h"

#include <GL/gl.h>
#include <GL/glu.h>

BOOL CDravikDoc::OnNewDocument()
{
    return CDocument::OnNewDocument() ? TRUE : FALSE;
}

void CDravikDoc::Serialize(CArchive&) {}

void CDravikDoc::DrawScene()
{
    glColor3ub(255, 255, 255);
    // The quadric is made and deleted at every call: the scene owns no GL objects between frames.
    GLUquadric* quadric = gluNewQuadric();
    if (!quadric)
        return;
    gluQuadricDrawStyle(quadric, GLU_FILL);
    gluQuadricNormals(quadric, GLU_SMOOTH);
    gluSphere(quadric, 1.0, 16, 16);
    gluDeleteQuadric(quadric);
}
