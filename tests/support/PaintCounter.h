#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <vector>

class QWidget;

// Counts the paint events that a widget receives while it lives.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget);
    ~PaintCounter() override;

    bool eventFilter(QObject* watched, QEvent* event) override;
    int Count() const { return m_count; }
    // Milliseconds between consecutive paints, in order.
    std::vector<qint64> Intervals() const;

private:
    QWidget* m_widget;
    int m_count = 0;
    QElapsedTimer m_clock;
    std::vector<qint64> m_times;
};
