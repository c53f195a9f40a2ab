#include "PointerDelayProbe.h"

#include <QCoreApplication>
#include <QEvent>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

PointerDelayProbe::PointerDelayProbe(QPoint screenPoint) : m_display(XOpenDisplay(nullptr)), m_point(screenPoint)
{
    if (!m_display)
        return;
    QCoreApplication::instance()->installEventFilter(this);
    Start();
}

PointerDelayProbe::~PointerDelayProbe()
{
    if (!m_display)
        return;
    QCoreApplication::instance()->removeEventFilter(this);
    XCloseDisplay(m_display);
}

void PointerDelayProbe::Send()
{
    // Between two neighbouring points, so that every move is a move.
    m_shifted = !m_shifted;
    XTestFakeMotionEvent(m_display, -1, m_point.x() + (m_shifted ? 1 : 0), m_point.y(), CurrentTime);
    XFlush(m_display);
    MarkSent();
}

bool PointerDelayProbe::eventFilter(QObject*, QEvent* event)
{
    // Moves from the window system only, not the ones that another probe posts.
    if (event->type() == QEvent::MouseMove && event->spontaneous())
        MarkArrived();
    return false;
}
