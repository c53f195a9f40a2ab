#pragma once

#include <QObject>
#include <QTimer>

#include <vector>

class QWidget;

// Posts a mouse move to a widget every 50 ms and measures how long each waits in the event queue
// before the widget gets it.
class InputDelayProbe : public QObject {
public:
    explicit InputDelayProbe(QWidget* target);
    ~InputDelayProbe() override;

    bool eventFilter(QObject* watched, QEvent* event) override;
    // Delays of the events delivered so far, in milliseconds, in ascending order.
    std::vector<double> SortedDelaysMs() const;

private:
    void Post();

    QWidget* m_target;
    QTimer m_timer;
    double m_postedAt = -1.0;
    std::vector<double> m_delaysMs;
};
