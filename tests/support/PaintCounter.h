#pragma once

#include <QObject>

class QWidget;

// Counts the paint events that a widget receives while it lives.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget);
    ~PaintCounter() override;

    bool eventFilter(QObject* watched, QEvent* event) override;
    int Count() const { return m_count; }

private:
    QWidget* m_widget;
    int m_count = 0;
};
