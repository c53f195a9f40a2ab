#pragma once

#include <QObject>
#include <QPoint>
#include <QTimer>

#include <vector>

typedef struct _XDisplay Display;

// Moves the X server's pointer over a point of the screen every 50 ms, as a mouse would, and
// measures how long the program takes to receive each move from the window system: the X
// server's delivery and the wait in the program's loop together.
class PointerDelayProbe : public QObject {
public:
    explicit PointerDelayProbe(QPoint screenPoint);
    ~PointerDelayProbe() override;

    bool eventFilter(QObject* watched, QEvent* event) override;
    // Delays of the moves received so far, in milliseconds, in ascending order.
    std::vector<double> SortedDelaysMs() const;

private:
    void Move();

    Display* m_display;
    QPoint m_point;
    bool m_shifted = false;
    QTimer m_timer;
    double m_movedAt = -1.0;
    std::vector<double> m_delaysMs;
};
