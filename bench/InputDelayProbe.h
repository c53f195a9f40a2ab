#pragma once

#include "DelayProbe.h"

class QWidget;

// Posts a mouse move to a widget every 50 ms and measures how long each waits in the event queue
// before the widget gets it.
class InputDelayProbe : public DelayProbe {
public:
    explicit InputDelayProbe(QWidget* target);
    ~InputDelayProbe() override;

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Send() override;

    QWidget* m_target;
};
