#pragma once

#include <QObject>
#include <QTimer>

#include <vector>

// Sends one input event every 50 ms, never while the last one is still on its way, and keeps
// how long each took to arrive. Subclasses say how an event is sent and notice its arrival.
class DelayProbe : public QObject {
public:
    // Delays of the events that arrived so far, in milliseconds, in ascending order.
    std::vector<double> SortedDelaysMs() const;

protected:
    // Starts sending; called once the subclass is ready to send.
    void Start();
    // Called by Send at the moment the event leaves.
    void MarkSent();
    // Called when the event sent last arrives.
    void MarkArrived();

private:
    virtual void Send() = 0;
    void SendUnlessUnderway();

    QTimer m_timer;
    double m_sentAt = -1.0;
    std::vector<double> m_delaysMs;
};
