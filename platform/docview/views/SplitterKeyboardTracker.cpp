/*
 * Moves the divider between the first two panes of a splitter by keyboard, from construction until
 * a single finish. Arrow keys resize at once, Return or Enter keeps the result, and Escape or loss
 * of focus restores the sizes saved at the start. The object then reports the outcome through its
 * callback and deletes itself, so the creator must not delete it from there.
 */
#include "SplitterKeyboardTracker.h"

#include <QKeyEvent>
#include <QSplitter>
#include <algorithm>

SplitterKeyboardTracker::SplitterKeyboardTracker(QSplitter* splitter, int step, Finished onFinished)
    : QObject(splitter), m_splitter(splitter), m_handle(splitter->handle(1)), m_step(step),
      m_original(splitter->sizes()), m_onFinished(std::move(onFinished))
{
    // The divider takes the keyboard while it is being moved.
    m_handle->setFocusPolicy(Qt::StrongFocus);
    m_handle->installEventFilter(this);
    m_handle->setFocus(Qt::OtherFocusReason);
}

bool SplitterKeyboardTracker::eventFilter(QObject*, QEvent* event)
{
    if (m_finished)
        return false;
    // Returning false lets the handle process its own loss of focus as well.
    if (event->type() == QEvent::FocusOut) {
        Finish(false);
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    switch (static_cast<QKeyEvent*>(event)->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
        Move(-m_step);
        return true;
    case Qt::Key_Right:
    case Qt::Key_Down:
        Move(m_step);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        Finish(true);
        return true;
    case Qt::Key_Escape:
        Finish(false);
        return true;
    default:
        return false;
    }
}

void SplitterKeyboardTracker::Move(int delta)
{
    QList<int> sizes = m_splitter->sizes();
    if (sizes.size() < 2)
        return;
    // The sum stays fixed, so further panes keep their sizes: from 10 and 490, a move of -20 gives
    // 0 and 500.
    const int both = sizes[0] + sizes[1];
    sizes[0] = std::clamp(sizes[0] + delta, 0, both);
    sizes[1] = both - sizes[0];
    m_splitter->setSizes(sizes);
}

void SplitterKeyboardTracker::Finish(bool keep)
{
    // Set before anything else, so that an event arriving during the steps below cannot finish a
    // second time.
    m_finished = true;
    if (!keep)
        m_splitter->setSizes(m_original);
    m_handle->removeEventFilter(this);
    m_handle->setFocusPolicy(Qt::NoFocus);
    m_onFinished(keep);
    // Deletion waits for the event loop, because this runs inside the object's own event filter.
    deleteLater();
}
