#pragma once

#include <QWidget>

// The widget of a view. Once the OpenGL binding has made it a native surface that it paints on
// itself, Qt's painting must stay out of it.
class ViewWidget : public QWidget {
public:
    explicit ViewWidget(QWidget* parent);

    QPaintEngine* paintEngine() const override;

protected:
    // A view painting on its own surface paints within the pass's budget, or asks again.
    bool event(QEvent* event) override;
    // A view repaints when it is invalidated, not when it gains or loses the focus.
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};
