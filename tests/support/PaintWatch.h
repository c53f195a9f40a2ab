#pragma once

#include <QObject>
#include <unordered_set>

class QWidget;

// Watches every widget of the application while it lives, for the paint that a widget owes once
// it has been shown or resized: the first frame of a new view, the frame at a view's new size.
class PaintWatch : public QObject {
public:
    PaintWatch();
    ~PaintWatch() override;

    bool eventFilter(QObject* watched, QEvent* event) override;
    // Whether the widget owes no paint: it has painted since it was last shown or resized while
    // watched, or neither happened, or it is hidden or empty and so cannot paint.
    bool HasPainted(const QWidget* widget) const;

private:
    std::unordered_set<const QObject*> m_owing;
};
