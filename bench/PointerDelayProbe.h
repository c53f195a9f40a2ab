#pragma once

#include "DelayProbe.h"

#include <QPoint>

typedef struct _XDisplay Display;

// Moves the X server's pointer over a point of the screen every 50 ms, as a mouse would, and
// measures how long the program takes to receive each move from the window system: the X
// server's delivery and the wait in the program's loop together.
class PointerDelayProbe : public DelayProbe {
public:
    explicit PointerDelayProbe(QPoint screenPoint);
    ~PointerDelayProbe() override;

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Send() override;

    Display* m_display;
    QPoint m_point;
    bool m_shifted = false;
};
